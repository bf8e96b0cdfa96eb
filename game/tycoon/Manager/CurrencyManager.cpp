/*
 * Adds kKeyMoney to the balance on each Space press and registers a reset of the static instance.
 */
#include "game/tycoon/Manager/CurrencyManager.h"

#include "engine/input/KeyCode.h"

REGISTER_COMPONENT(Manager::CurrencyManager);

namespace {
StaticReset resetCurrency([] { Manager::CurrencyManager::ResetStatics(); });
}

namespace Manager {

void CurrencyManager::Update() {
    if (Input::GetKeyDown(engine::KeyCode::Space)) CurrentMoney += kKeyMoney;
}

} // namespace Manager
