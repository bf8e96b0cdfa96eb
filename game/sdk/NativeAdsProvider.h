#pragma once
// The native-ad source of the ad facade, asked first: each configured slot serves the one ad kind it
// names, full-screen or as a banner. A native ad grants no reward. Not ready for any kind while the
// remote "skip_native_ads" is true, so the next provider serves.
#include "game/Common.h"
#include "game/sdk/NativeAdObject.h"
#include "platform/ads/IAdProvider.h"

#include <string>
#include <vector>

namespace Kestro::Ads {

struct NativeAdConfig {
    AdsType adType = AdsType::None; // the exact kind of request this slot serves
    std::string adId;
    Ref<NativeAdObject> nativeAdObject;

    void Visit(Archive& a) {
        a("adType", adType);
        a("adId", adId);
        a("nativeAdObject", nativeAdObject);
    }
};

class NativeAdsProvider : public Behaviour, public IAdProvider {
public:
    COMPONENT_TYPE(NativeAdsProvider)
    static constexpr int kBannerRefreshSeconds = 30;

    std::vector<NativeAdConfig> adConfigs;

    void Visit(Archive& a) override { a("adConfigs", adConfigs); }

    std::string ProviderName() const override { return "native_ads"; }
    int Priority() const override { return 100; }
    void Init() override;
    bool IsAdReady(AdsType type) override;
    void ShowFullscreenAd(AdsType type, const std::string& placement, AdCallback onStart, AdCallback onFinish,
                          AdCallback onReward) override;
    void ShowStickyAd(AdsType type) override;
    void HideStickyAd(AdsType type) override;

private:
    NativeAdConfig* ConfigOf(AdsType type);
};

} // namespace Kestro::Ads
