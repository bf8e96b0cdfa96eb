/*
 * Opens the shop at the area the caller asks for, then refreshes the heart and gold displays. The
 * coin and booster loaders each load the shop before snapping to their area.
 */
#include "game/flow/UIPopupShopInGame.h"

#include "game/flow/ButtonHeartHandle.h"
#include "game/flow/CoinHolder.h"
#include "game/meta/UIShop.h"

REGISTER_COMPONENT(UIPopupShopInGame);
INVOKABLE(UIPopupShopInGame, ScrollToCoin);

void UIPopupShopInGame::Visit(Archive& a) {
    UIBase::Visit(a);
    a("buttonHeartHandle", buttonHeartHandle);
    a("goldHolder", goldHolder);
    a("uiShop", uiShop);
}

void UIPopupShopInGame::LoadData(ETypeArea type) {
    // An unlisted type moves the shop nowhere, but the heart and gold displays are still loaded.
    switch (type) {
    case ETypeArea::coin:
        LoadDataCoin();
        break;
    case ETypeArea::booster:
        LoadDataBooster();
        break;
    case ETypeArea::heart:
        LoadDataHeart();
        break;
    }
    if (ButtonHeartHandle* hearts = buttonHeartHandle.get()) hearts->LoadData();
    if (CoinHolder* gold = goldHolder.get()) gold->LoadData();
}

void UIPopupShopInGame::LoadDataCoin() {
    if (UIShop* shop = uiShop.get()) {
        shop->LoadData();
        shop->SnapTo(shop->CoinArea.get(), true);
    }
}

void UIPopupShopInGame::LoadDataBooster() {
    if (UIShop* shop = uiShop.get()) {
        shop->LoadData();
        shop->SnapTo(shop->BoosterArea.get(), true);
    }
}

void UIPopupShopInGame::LoadDataHeart() {
    // Hearts have no area of their own here, so a heart request lands on the boosters.
    LoadDataBooster();
}

void UIPopupShopInGame::ScrollToCoin() {
    // Only scrolls; the shop's data is not loaded again.
    if (UIShop* shop = uiShop.get()) shop->SnapTo(shop->CoinArea.get(), true);
}
