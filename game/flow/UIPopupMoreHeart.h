#pragma once
// Refills the hearts for gold (five, clamped to the maximum) or gives one for a rewarded ad, with the
// countdown to the next heart refreshed every second.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

#include <functional>

class ButtonHeartHandle;

class UIPopupMoreHeart : public UIBase {
public:
    COMPONENT_TYPE(UIPopupMoreHeart)
    using Action = std::function<void()>;

    static constexpr int kHeartsByGold = 5;
    static constexpr int kHeartsByAd = 1;
    static constexpr const char* kPlacement = "rw_ads_refill_heart";

    Ref<ButtonHeartHandle> btnHeartInfo;
    Ref<Text> txtPriceCoinHeart;
    Ref<Text> txtCountDownHeart;
    Action doneBuy;
    Action closePopup;
    int cachePrice = 0;
    bool isInit = false; // listening to the hearts' tick

    void LoadData(Action callBack, Action callBackClosePopup);
    void InitUI();
    // Short of gold: the shop at gold, and the popup stays; otherwise pays the price and refills.
    void ClickBuyHertByCoin();
    void ClickBuyHertByAds();
    void OnRewarded(bool isByAds);
    void ClickClosePopup();

    void Visit(Archive& a) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopTick();
};
