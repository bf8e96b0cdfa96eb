/*
 * Keeps a booster button in step with the player's stock and the unlock level. InitBooster sets
 * the lock and subscribes, UpdateUI redraws the marks on a booster change, and Release undoes the
 * subscriptions on disable or destroy, so a re-enabled button reacts again only after another
 * InitBooster.
 */
#include "game/meta/ButtonBaseBooster.h"

#include "game/foundation/FlowEvents.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/PlayerData.h"

REGISTER_COMPONENT(ButtonBaseBooster);
REGISTER_COMPONENT(ButtonBooster1);
REGISTER_COMPONENT(ButtonBooster2);
REGISTER_COMPONENT(ButtonBooster3);

namespace {
// Without the game manager's rules every booster counts as open, as with the built-in defaults.
bool IsOpen(EItem booster) {
    BoosterManager* rules = BoosterManager::FromGameManager();
    return !rules || rules->IsOpenBooster(booster);
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.get()) go->SetActive(shown);
}
} // namespace

void ButtonBaseBooster::Visit(Archive& a) {
    a("eBooster", eBooster);
    a("ObjIcon", ObjIcon);
    a("ObjQuantity", ObjQuantity);
    a("ObjAdd", ObjAdd);
    a("ObjLock", ObjLock);
    a("boosterButton", boosterButton);
    a("TxtQuantity", TxtQuantity);
}

void ButtonBaseBooster::InitBooster() {
    const bool open = IsOpen(eBooster);
    // A button without a lock object keeps its interactable state as it was.
    if (ObjLock) {
        Show(ObjLock, !open);
        if (Button* b = boosterButton.get()) b->SetInteractable(open);
    }
    if (!checkInit) {
        checkInit = true;
        // UpdateUI is virtual, so a subclass's override is what the event calls.
        FlowEvents::EV_ADD_BOOSTER.Add(this, &ButtonBaseBooster::UpdateUI);
        click.Bind(boosterButton, &Button::onClick, [this] { UseBooster(); });
    }
    UpdateUI();
}

void ButtonBaseBooster::UpdateUI() {
    const std::int64_t quantity = PlayerData::Instance()->GetItem(eBooster).quantity();
    if (Text* t = TxtQuantity.get()) t->SetText(std::to_string(quantity));
    Show(ObjQuantity, quantity > 0);
    Show(ObjAdd, quantity < 1);
    // Last, because a locked booster hides both marks whatever the count set above.
    if (!IsOpen(eBooster)) {
        Show(ObjAdd, false);
        Show(ObjQuantity, false);
    }
}

void ButtonBaseBooster::Release() {
    // Disable followed by destroy calls this twice; the second call stops here.
    if (!checkInit) return;
    FlowEvents::EV_ADD_BOOSTER.Remove(this, &ButtonBaseBooster::UpdateUI);
    click.Reset();
    checkInit = false;
}
