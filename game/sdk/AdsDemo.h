#pragma once
// Test-screen buttons that exercise the ad facade and the resource inventory.
#include "game/Common.h"
#include "game/sdk/Resources.h"

namespace Kestro::Monetization::Ads {

class Demo : public Behaviour {
public:
    // Spelled out: the purchase test screen's Demo has the same name.
    static constexpr const char* kTypeName = "Kestro::Monetization::Ads::Demo";
    const char* TypeName() const override { return kTypeName; }
    static constexpr const char* kPlacement = "DemoPlacement";

    void Visit(Archive&) override {}

    void ShowInterstitialAd();
    void ShowRewardedAds();
    void ShowBanner();
    void HideBanner();
    void AddResource(int id, float value);
    void AddResource(ResourceDefinitionSO& so, float value);
};

} // namespace Kestro::Monetization::Ads
