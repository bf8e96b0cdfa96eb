/*
 * Passes the facade's ad calls on to the mediation controller that Init finds on the same object,
 * choosing the controller method by ad format. Init has to run first: until it has found a
 * controller, queries answer false and show or hide calls do nothing.
 */
#include "game/sdk/MaxProvider.h"

namespace Kestro::Monetization::Ads {

REGISTER_COMPONENT(MaxProvider);

void MaxProvider::Init() {
    mediation = GetComponent<Kestro::Ads::IMediationController>();
    if (!mediation) {
        Log::Error("[MaxProvider] no mediation controller on " + gameObject()->name());
        return;
    }
    mediation->Init();
}

bool MaxProvider::IsAdReady(AdsType type) {
    if (!mediation) return false;
    switch (type) {
    case AdsType::Interstitial:
        return mediation->IsInterstitialLoaded();
    case AdsType::Rewarded:
        return mediation->IsRewardedAdLoaded();
    case AdsType::Banner:
        return mediation->IsBannerAdLoaded();
    case AdsType::AOA:
        return mediation->IsAOALoaded();
    // A format without a case above is never ready.
    default:
        return false;
    }
}

void MaxProvider::ShowFullscreenAd(AdsType type, const std::string& placement, Kestro::Ads::AdCallback,
                                   Kestro::Ads::AdCallback, Kestro::Ads::AdCallback) {
    if (!mediation) return;
    // Comes before the show call, so whatever the show itself reports follows the start.
    mediation->OnStartWatchFullscreenAds();
    switch (type) {
    case AdsType::Interstitial:
        mediation->ShowInterstitial(placement);
        break;
    case AdsType::Rewarded:
        mediation->ShowRewardedAd(placement);
        break;
    case AdsType::AOA:
        mediation->ShowAOA(placement);
        break;
    default:
        break;
    }
}

// Formats other than the banner are ignored, here and in HideStickyAd.
void MaxProvider::ShowStickyAd(AdsType type) {
    if (mediation && type == AdsType::Banner) mediation->ShowBanner();
}

void MaxProvider::HideStickyAd(AdsType type) {
    if (mediation && type == AdsType::Banner) mediation->HideBanner();
}

} // namespace Kestro::Monetization::Ads
