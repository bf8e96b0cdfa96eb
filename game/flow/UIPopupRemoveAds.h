#pragma once
// Three store offers that switch ads off: no interstitials, no ads, and no ads with the VIP flag and a
// reward bundle. An offer shows only while its goods are not owned; with the VIP flag the popup closes.
#include "game/Common.h"
#include "game/foundation/UIBase.h"
#include "game/meta/DataConfigShop.h"

#include <vector>

class UIResourceItem;

class UIPopupRemoveAds : public UIBase {
public:
    COMPONENT_TYPE(UIPopupRemoveAds)

    static constexpr const char* KEY_SAVE_ADS = "key_save_ads";
    static constexpr const char* KEY_SAVE_ADS_PACK = "key_save_ads_pack";
    static constexpr const char* KEY_SAVE_ADS_VIP = "key_save_ads_vip";

    Ref<Text> txtPriceNoAds;
    Ref<GameObject> objPackNoAds;
    Ref<Text> txtPriceNoAdsBanner;
    Ref<GameObject> objPackNoAdsBanner;
    Ref<Text> txtPriceNoAdsVIP;
    Ref<GameObject> objPackNoAdsVIP;
    std::vector<Ref<UIResourceItem>> lstRewardsBooster;
    std::vector<Ref<UIResourceItem>> rwCurrency;
    PackInappInShop removeAds;
    PackInappInShop removeAdsPack;
    PackInappInShop removeAdsBundle;
    bool isInit = false;

    void LoadData();
    void InitUI();
    void InitRewards();
    void InitPrice();
    void ClickBuyNoAds();
    void ClickBuyNoAdsBanner();
    void ClickBuyNoAdsVIP();

    void Visit(Archive& a) override;

protected:
    void OnDestroy() override;

private:
    Action noAdsListener;
    EventToken priceToken = 0;
};
