/*
 * Presents a lost level's revive offer and closes once it is paid for. LoadData must come first,
 * since it sets the two values the buttons rely on: cachePrice for the gold payment and cacheType
 * for the ad placement. Either successful payment ends in Hide, while a failed one leaves the
 * popup open for another try.
 */
#include "game/flow/UIPopupRevive.h"

#include "game/flow/CoinHolder.h"
#include "game/flow/GameManager.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/GameConfigManager.h"
#include "game/sdk/KestroSDKManager.h"

#include <fmt/format.h>

REGISTER_COMPONENT(UIPopupRevive);
INVOKABLE(UIPopupRevive, ClickReviveByCoin);
INVOKABLE(UIPopupRevive, ClickReviveByAds);

using Kestro::Manager::GameConfigManager;

void UIPopupRevive::Visit(Archive& a) {
    UIBase::Visit(a);
    a("coinHolder", coinHolder);
    a("txtTitleLevel", txtTitleLevel);
    a("txtDescRevive", txtDescRevive);
    a("txtReviveTime", txtReviveTime);
    a("txtPriceRevive", txtPriceRevive);
    a("btnReviveCoin", btnReviveCoin);
    a("btnReviveAds", btnReviveAds);
    a("objOutOfTime", objOutOfTime);
    a("objOutOfShield", objOutOfShield);
    a("objIconOutOfShield", objIconOutOfShield);
}

void UIPopupRevive::LoadData(ETypeLoseRevive type_lose) {
    cacheType = type_lose;
    if (CoinHolder* coins = coinHolder.get()) coins->LoadData();
    GameManager* game = GameManager::Instance();
    // Falls back to level 1 when there is no game manager to ask.
    if (Text* t = txtTitleLevel.get()) t->SetText(fmt::format("LEVEL {0}", game ? game->Level() : 1));
    const GameConfigManager& tuning = GameConfigManager::Instance();
    if (type_lose == ETypeLoseRevive::Out_Of_Shield) {
        if (Text* t = txtDescRevive.get()) t->SetText("Add shield to continue playing this leve");
    } else if (type_lose == ETypeLoseRevive::Out_Of_Time) {
        // One configured value feeds both texts, so they agree: 30 gives "+30 seconds to continue
        // playing this level" and "+30s".
        const int seconds = tuning.CONFIG_TIME_REVIVE();
        if (Text* t = txtDescRevive.get())
            t->SetText(fmt::format("+{0} seconds to continue playing this level", seconds));
        if (Text* t = txtReviveTime.get()) t->SetText(fmt::format("+{0}s", seconds));
    }
    // Both groups are set on every load, so a reused popup does not keep the previous cause's
    // picture. None and Give_Up hide both.
    if (GameObject* o = objOutOfTime.get()) o->SetActive(type_lose == ETypeLoseRevive::Out_Of_Time);
    const bool shield = type_lose == ETypeLoseRevive::Out_Of_Shield;
    if (GameObject* o = objOutOfShield.get()) o->SetActive(shield);
    for (const Ref<GameObject>& icon : objIconOutOfShield)
        if (GameObject* o = icon.get()) o->SetActive(shield);
    cachePrice = tuning.CONFIG_COIN_REVIVE();
    if (Text* t = txtPriceRevive.get()) t->SetText(std::to_string(cachePrice));
}

void UIPopupRevive::ClickReviveByCoin() {
    PlayerData* player = PlayerData::Instance();
    // Uses the price cached by LoadData, so the player is charged the figure on the label.
    if (player->gold() < cachePrice) {
        if (GameManager* game = GameManager::Instance()) game->OpenPopupShop(EItem::GOLD);
        return;
    }
    // A refused payment returns before Hide, leaving the popup open.
    if (!player->ConsumeItem(EItem::GOLD, cachePrice)) return;
    Hide();
}

void UIPopupRevive::ClickReviveByAds() {
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    auto* ads = sdk ? sdk->AdsManager() : nullptr;
    if (!ads) {
        Log::Error("UIPopupRevive: no ad facade");
        return;
    }
    Ref<UIPopupRevive> self = this;
    // The cause becomes part of the placement name: Out_Of_Time gives "rw_ads_revive_Out_Of_Time".
    // Changing an enum name therefore changes the placement that is requested.
    ads->ShowRewardedAds(kPlacementPrefix + EnumToString(cacheType),
                         [self] {
                             if (UIPopupRevive* popup = self.get()) popup->Hide();
                         },
                         {}, {});
}

void UIPopupRevive::OnRewarded(bool) {
    Hide();
}
