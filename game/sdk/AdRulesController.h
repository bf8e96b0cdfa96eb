#pragma once
// Whether an ad kind may be shown now: no-ads purchase, enabled kinds, level and day thresholds,
// start-up delay and interstitial capping.
#include "game/Common.h"
#include "game/sdk/AdsConfig.h"
#include <functional>

namespace Kestro::Monetization::Controllers {

class AdRulesController : public Behaviour {
public:
    COMPONENT_TYPE(AdRulesController)
    static constexpr const char* PREF_FIRST_OPEN_DATE = "FirstOpenDate";
    static constexpr const char* PREF_IS_FIRST_SESSION = "IsFirstSession";
    static constexpr const char* PREF_CURRENT_LEVEL = "PREF_SAVE_LEVEL_PLAYER";
    static constexpr const char* kMissingConfig =
        "[AdRules] Thiếu file AdsConfig! Vui lòng gán vào AdRulesController.";

    // The player's level; empty (the default) reads the saved "PREF_SAVE_LEVEL_PLAYER" (default 1).
    static inline std::function<int()> CurrentLevelHook;

    AssetRef<AdsDatabase::AdsConfig> adsConfig;
    float lastInterstitialTime = -9999;

    void Visit(Archive& a) override { a("adsConfig", adsConfig); }

    void Init();
    void InitializeTracking();
    bool CanShowInterstitial();
    bool CanShowBanner();
    bool CanShowRewared();
    bool CanShowAOA();
    bool CanShowMRec();
    void RecordInterstitialShown();

    // The config, or null (with the error line logged).
    AdsDatabase::AdsConfig* Config();
    static bool IsNoAds();
    static int CurrentLevel();

private:
    bool KindActive(AdsType type);
};

} // namespace Kestro::Monetization::Controllers
