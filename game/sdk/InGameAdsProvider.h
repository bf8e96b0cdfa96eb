#pragma once
// The in-game placement ads as an ad source of the facade, asked last. They live in the game world, so
// they serve only the sticky kinds, and only once their SDK is started: a full-screen request (an
// interstitial, a rewarded or an app-open ad) is never answered ready, so it goes to another provider or
// is refused. Its sticky ad is the SDK's switch.
#include "game/Common.h"
#include "game/sdk/AdsConfig.h"
#include "game/sdk/GadsmeManager.h"
#include "platform/ads/IAdProvider.h"

#include <string>

namespace Kestro::Ads {

class InGameAdsProvider : public Behaviour, public IAdProvider {
public:
    COMPONENT_TYPE(InGameAdsProvider)

    AssetRef<Kestro::Monetization::AdsDatabase::AdsConfig> adsConfig; // read by nothing
    Ref<GadsmeManager> gadsmeManager;
    bool isNoAdsPurchased = false;

    void Visit(Archive& a) override {
        a("adsConfig", adsConfig);
        a("gadsmeManager", gadsmeManager);
    }

    std::string ProviderName() const override { return "ingame_ads"; }
    int Priority() const override { return 30; }
    void Init() override {}
    bool IsAdReady(AdsType type) override;
    // Shows nothing and finishes at once.
    void ShowFullscreenAd(AdsType type, const std::string& placement, AdCallback onStart, AdCallback onFinish,
                          AdCallback onReward) override;
    void ShowStickyAd(AdsType type) override;
    void HideStickyAd(AdsType type) override;

    void OnNoAdsPurchased();
    // Switches the SDK off and every placement object with it.
    void DisableAllInGameAds();
    bool CheckNoAdsStatus() const { return false; }
    // Starts the SDK; called once.
    void OnLoadLevelDone();

    static bool IsFullscreen(AdsType type);
};

} // namespace Kestro::Ads
