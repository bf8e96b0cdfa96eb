#pragma once
// The offer to go on with a lost level, for gold or for a rewarded ad. It takes the payment and closes;
// going on is left to whoever opened it.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

#include <vector>

class CoinHolder;

enum class ETypeLoseRevive : int { None = 0, Out_Of_Time = 1, Out_Of_Shield = 2, Give_Up = 3 };

template <> struct engine::EnumNames<ETypeLoseRevive> {
    static constexpr std::pair<ETypeLoseRevive, const char*> table[] = {
        {ETypeLoseRevive::None, "None"},
        {ETypeLoseRevive::Out_Of_Time, "Out_Of_Time"},
        {ETypeLoseRevive::Out_Of_Shield, "Out_Of_Shield"},
        {ETypeLoseRevive::Give_Up, "Give_Up"}};
};

class UIPopupRevive : public UIBase {
public:
    COMPONENT_TYPE(UIPopupRevive)

    static constexpr const char* kPlacementPrefix = "rw_ads_revive_";

    Ref<CoinHolder> coinHolder;
    Ref<Text> txtTitleLevel;
    Ref<Text> txtDescRevive;
    Ref<Text> txtReviveTime;
    Ref<Text> txtPriceRevive;
    Ref<GameObject> btnReviveCoin;
    Ref<GameObject> btnReviveAds;
    Ref<GameObject> objOutOfTime;
    Ref<GameObject> objOutOfShield;
    std::vector<Ref<GameObject>> objIconOutOfShield;
    ETypeLoseRevive cacheType = ETypeLoseRevive::None;
    int cachePrice = 0;

    void LoadData(ETypeLoseRevive type_lose);
    // Short of gold: the shop at gold, and the popup stays. Otherwise pays the price and hides.
    void ClickReviveByCoin();
    // A rewarded ad straight from the ad facade; only its reward hides the popup.
    void ClickReviveByAds();
    void OnRewarded(bool isByAds);

    void Visit(Archive& a) override;
};
