#pragma once
// The mediation network as one ad source of the facade; it forwards to the mediation adapter on its own
// object. The start is reported at once, while the facade's newest request is the one being handed
// over; the adapter reports the rest through the facade as this provider's.
#include "game/Common.h"
#include "game/sdk/IMediationController.h"
#include "platform/ads/IAdProvider.h"

namespace Kestro::Monetization::Ads {

class MaxProvider : public Behaviour, public Kestro::Ads::IAdProvider {
public:
    COMPONENT_TYPE(MaxProvider)
    Kestro::Ads::IMediationController* mediation = nullptr;

    void Visit(Archive&) override {}

    std::string ProviderName() const override { return "AppLovin_MAX"; }
    int Priority() const override { return 50; }
    void Init() override;
    bool IsAdReady(AdsType type) override;
    void ShowFullscreenAd(AdsType type, const std::string& placement, Kestro::Ads::AdCallback onStart,
                          Kestro::Ads::AdCallback onFinish, Kestro::Ads::AdCallback onReward) override;
    void ShowStickyAd(AdsType type) override;
    void HideStickyAd(AdsType type) override;
};

} // namespace Kestro::Monetization::Ads
