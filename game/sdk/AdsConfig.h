#pragma once
// The ad rules' numbers (catalogue key "AdsConfig"), three of them overridable by remote values.
#include "game/Common.h"
#include "platform/ads/IAdProvider.h"
#include <string>
#include <vector>

namespace Kestro::Monetization::AdsDatabase {

class AdsConfig : public DataAsset {
public:
    DATA_ASSET_TYPE(AdsConfig)
    static constexpr const char* kKey = "AdsConfig";

    AdsType activeAds = AdsType::None;
    std::vector<std::string> TestDevices;
    float interstitialFirstStartDelay = 40;
    float interstitialStartDelay = 40;
    float interstitialShowingDelay = 30;
    float interstitialDayActive = 0;
    float interstitialLevelActive = 1;

    void Visit(Archive& a) override {
        a("activeAds", activeAds);
        a("TestDevices", TestDevices);
        a("interstitialFirstStartDelay", interstitialFirstStartDelay);
        a("interstitialStartDelay", interstitialStartDelay);
        a("interstitialShowingDelay", interstitialShowingDelay);
        a("interstitialDayActive", interstitialDayActive);
        a("interstitialLevelActive", interstitialLevelActive);
    }

    float InterstitialFirstStartDelay() const { return interstitialFirstStartDelay; }
    float InterstitialStartDelay() const { return interstitialStartDelay; }
    // Remote "inter_ads_capping", "inter_ads_day_start", "inter_ads_level_start", read anew each time.
    float InterstitialShowingDelay() const;
    float InterstitialDayActive() const;
    float InterstitialLevelActive() const;

    // True for a null or empty list, or one without empty or blank entries.
    static bool AreTestDeviceIDsValid(const std::vector<std::string>* list);
};

} // namespace Kestro::Monetization::AdsDatabase
