/*
 * LoadData has to run first: it stores both callbacks, shows the refill price and subscribes
 * InitUI to the hearts' tick, which keeps the countdown text current until StopTick. Paying with
 * gold and finishing an ad both end in OnRewarded, which adds the hearts, calls doneBuy and hides.
 * Closing by hand calls closePopup instead.
 */
#include "game/flow/UIPopupMoreHeart.h"

#include "game/flow/ButtonHeartHandle.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/HeartController.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/GameConfigManager.h"
#include "game/sdk/KestroSDKManager.h"

REGISTER_COMPONENT(UIPopupMoreHeart);
INVOKABLE(UIPopupMoreHeart, ClickBuyHertByCoin);
INVOKABLE(UIPopupMoreHeart, ClickBuyHertByAds);
INVOKABLE(UIPopupMoreHeart, ClickClosePopup);

namespace {
int RefillPrice() {
    return Kestro::Manager::GameConfigManager::Instance().CONFIG_COIN_REFILL_HEART();
}
} // namespace

void UIPopupMoreHeart::Visit(Archive& a) {
    UIBase::Visit(a);
    a("btnHeartInfo", btnHeartInfo);
    a("txtPriceCoinHeart", txtPriceCoinHeart);
    a("txtCountDownHeart", txtCountDownHeart);
}

void UIPopupMoreHeart::LoadData(Action callBack, Action callBackClosePopup) {
    if (ButtonHeartHandle* info = btnHeartInfo.get(); info && info->gameObject()->activeInHierarchy())
        info->LoadData();
    doneBuy = std::move(callBack);
    closePopup = std::move(callBackClosePopup);
    cachePrice = RefillPrice();
    if (Text* t = txtPriceCoinHeart.get()) t->SetText(std::to_string(cachePrice));
    // The flag keeps a second LoadData on an open popup from subscribing InitUI twice. StopTick
    // clears it, so the next opening subscribes again.
    if (!isInit) {
        HeartController::EV_TICK.Add(this, &UIPopupMoreHeart::InitUI);
        isInit = true;
    }
    InitUI();
}

void UIPopupMoreHeart::InitUI() {
    HeartController* hearts = HeartController::Instance();
    if (Text* t = txtCountDownHeart.get(); t && hearts) t->SetText(hearts->GetHeartCurrentCount());
}

void UIPopupMoreHeart::ClickBuyHertByCoin() {
    // Read afresh so that the check and the payment use one current figure. At a price of 100, 99
    // gold opens the shop and 100 pays.
    cachePrice = RefillPrice();
    PlayerData* player = PlayerData::Instance();
    if (player->gold() < cachePrice) {
        BoosterManager::OpenShop(EItem::GOLD); // the game manager's shop opener
        return;
    }
    if (!player->ConsumeItem(EItem::GOLD, cachePrice)) return; // nothing spent: nothing granted
    OnRewarded(false);
}

void UIPopupMoreHeart::ClickBuyHertByAds() {
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    auto* ads = sdk ? sdk->AdsManager() : nullptr;
    if (!ads) return;
    // The reward arrives later, so the callback goes through a Ref and checks it instead of
    // keeping a bare this.
    Ref<UIPopupMoreHeart> self = this;
    ads->ShowRewardedAds(
        kPlacement,
        [self] {
            if (UIPopupMoreHeart* popup = self.get()) popup->OnRewarded(true);
        },
        nullptr, nullptr);
}

void UIPopupMoreHeart::OnRewarded(bool isByAds) {
    if (HeartController* hearts = HeartController::Instance()) hearts->AddHeart(isByAds ? kHeartsByAd : kHeartsByGold);
    if (doneBuy) doneBuy();
    Hide();
}

void UIPopupMoreHeart::ClickClosePopup() {
    if (closePopup) closePopup();
    Hide();
}

// Runs from both OnDisable and OnDestroy; the flag turns the second call into a no-op.
void UIPopupMoreHeart::StopTick() {
    if (!isInit) return;
    isInit = false;
    HeartController::EV_TICK.Remove(this, &UIPopupMoreHeart::InitUI);
}

void UIPopupMoreHeart::OnDisable() {
    StopTick();
    UIBase::OnDisable();
}

void UIPopupMoreHeart::OnDestroy() {
    StopTick();
    UIBase::OnDestroy();
}
