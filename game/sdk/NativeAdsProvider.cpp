/*
 * Routes ad requests to the native slot configured for the requested kind. Init hands each slot
 * its ad id, and every later call finds its slot again through ConfigOf, so adConfigs is the only
 * state. Full-screen shows report back through the caller's callbacks, while the sticky calls
 * report nothing.
 */
#include "game/sdk/NativeAdsProvider.h"

#include "game/foundation/DebugCustom.h"
#include "game/sdk/FireBaseRemoteConfig.h"

namespace Kestro::Ads {

REGISTER_COMPONENT(NativeAdsProvider);

// Matches the kind exactly. With two entries for one kind the first wins. The pointer goes into
// adConfigs, so don't keep it across a change to that vector.
NativeAdConfig* NativeAdsProvider::ConfigOf(AdsType type) {
    for (NativeAdConfig& c : adConfigs)
        if (c.adType == type) return &c;
    return nullptr;
}

void NativeAdsProvider::Init() {
    for (NativeAdConfig& c : adConfigs) {
        NativeAdObject* slot = c.nativeAdObject.get();
        if (!slot) continue;
        slot->Init(c.adId);
        DebugCustom::Log(ProviderName() + " Init " + AdsTypeName(c.adType) + " with ID: " + c.adId);
    }
}

bool NativeAdsProvider::IsAdReady(AdsType type) {
    // Read on every query, so a changed remote value takes effect without another Init. When the
    // key has no value the default, false, leaves native ads on.
    if (Kestro::SDK::FireBaseRemoteConfig::GetBoolConfig("skip_native_ads", false)) return false;
    NativeAdConfig* c = ConfigOf(type);
    NativeAdObject* slot = c ? c->nativeAdObject.get() : nullptr;
    return slot && slot->IsAdLoaded();
}

void NativeAdsProvider::ShowFullscreenAd(AdsType type, const std::string& placement, AdCallback onStart,
                                         AdCallback onFinish, AdCallback /*onReward*/) {
    NativeAdConfig* c = ConfigOf(type);
    if (!c) return;
    if (onStart) onStart();
    NativeAdObject* slot = c->nativeAdObject.get();
    // A show the slot refuses still ends the request.
    if (!slot || !slot->ShowAd(placement, false, nullptr, onFinish)) {
        if (onFinish) onFinish();
    }
}

void NativeAdsProvider::ShowStickyAd(AdsType type) {
    NativeAdConfig* c = ConfigOf(type);
    // Banner is the only sticky kind; other kinds are ignored even if a slot is configured for
    // them.
    if (!c || type != AdsType::Banner) return;
    if (NativeAdObject* slot = c->nativeAdObject.get())
        slot->ShowAdBanner(kBannerRefreshSeconds, nullptr, nullptr, NativeBannerPosition::Bottom);
}

void NativeAdsProvider::HideStickyAd(AdsType type) {
    NativeAdConfig* c = ConfigOf(type);
    if (!c || type != AdsType::Banner) return;
    if (NativeAdObject* slot = c->nativeAdObject.get()) slot->CloseAdBanner();
}

} // namespace Kestro::Ads
