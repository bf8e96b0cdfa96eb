#pragma once
// The ad network's own client as one ad source of the facade: banner and app-open ads, unless the remote
// "skip_native_ads" hands them to the next provider.
#include "game/Common.h"
#include "game/sdk/AdmobManager.h"
#include "platform/ads/IAdProvider.h"

namespace Kestro::Monetization::Ads {

class AdmobProvider : public Behaviour, public Kestro::Ads::IAdProvider {
public:
    COMPONENT_TYPE(AdmobProvider)
    Ref<Admob::AdmobManager> mediation;

    void Visit(Archive& a) override { a("mediation", mediation); }

    std::string ProviderName() const override { return "Admob"; }
    int Priority() const override { return 80; }
    void Init() override;
    bool IsAdReady(AdsType type) override;
    void ShowFullscreenAd(AdsType type, const std::string& placement, Kestro::Ads::AdCallback onStart,
                          Kestro::Ads::AdCallback onFinish, Kestro::Ads::AdCallback onReward) override;
    void ShowStickyAd(AdsType type) override;
    void HideStickyAd(AdsType type) override;
};

} // namespace Kestro::Monetization::Ads
