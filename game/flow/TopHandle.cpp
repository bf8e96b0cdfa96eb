/*
 * Hands the set-up on to the hearts button and gold counter, and the clicks on to the home
 * manager. Each reference is checked first, so a bar without one of its parts still loads the
 * others.
 */
#include "game/flow/TopHandle.h"

#include "game/flow/ButtonHeartHandle.h"
#include "game/flow/CoinHolder.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIHomeManager.h"

REGISTER_COMPONENT(TopHandle);
INVOKABLE(TopHandle, ClickCheat);
INVOKABLE(TopHandle, ClickButtonSetting);

void TopHandle::Visit(Archive& a) {
    a("buttonHeartHandle", buttonHeartHandle);
    a("goldHolder", goldHolder);
    a("btnCheat", btnCheat);
}

void TopHandle::LoadData() {
    if (ButtonHeartHandle* hearts = buttonHeartHandle.get()) hearts->LoadData();
    if (CoinHolder* gold = goldHolder.get()) gold->LoadData();
    // Set either way, so the state saved in the scene does not matter.
    if (GameObject* cheat = btnCheat.get()) cheat->SetActive(GameManager::isTester());
}

void TopHandle::ClickCheat() {
    if (UIHomeManager* home = UIHomeManager::Instance()) home->OpenPopupCheat();
}

void TopHandle::ClickButtonSetting() {
    if (UIHomeManager* home = UIHomeManager::Instance()) home->OpenUIPopupSetting();
}
