/*
 * Passes banner and app-open ad requests on to the AdmobManager held in mediation; other ad types
 * are reported as not ready. Each method fetches the client anew and makes no client call when it
 * is null. Banners go through the sticky pair, app-open ads through the fullscreen method.
 */
#include "game/sdk/AdmobProvider.h"

#include "game/sdk/FireBaseRemoteConfig.h"

namespace Kestro::Monetization::Ads {

REGISTER_COMPONENT(AdmobProvider);

void AdmobProvider::Init() {
    if (Admob::AdmobManager* m = mediation.get())
        m->Init();
    else
        Log::Error("[AdmobProvider] the client is not set");
}

bool AdmobProvider::IsAdReady(AdsType type) {
    // Read on each call and checked before the client, so a remote change takes effect at the next
    // query; the Show methods do not repeat it.
    if (Kestro::SDK::FireBaseRemoteConfig::GetBoolConfig("skip_native_ads", false)) return false;
    Admob::AdmobManager* m = mediation.get();
    if (!m) return false;
    if (type == AdsType::Banner) {
        const bool loaded = m->IsBannerAdLoaded();
        Log::Info(std::string("Admob Mediation Banner ") + (loaded ? "True" : "False"));
        return loaded;
    }
    if (type == AdsType::AOA) {
        const bool ready = m->IsAOALoaded();
        Log::Info(std::string("Admob Mediation AOA ") + (ready ? "True" : "False"));
        return ready;
    }
    return false;
}

void AdmobProvider::ShowFullscreenAd(AdsType type, const std::string& placement,
                                     Kestro::Ads::AdCallback onStart, Kestro::Ads::AdCallback onFinish,
                                     Kestro::Ads::AdCallback) {
    Admob::AdmobManager* m = mediation.get();
    if (type != AdsType::AOA || !m) {
        // A request that cannot be served still finishes: onFinish runs at once and onStart is not
        // called, so a caller waiting to resume is not left hanging.
        if (onFinish) onFinish();
        return;
    }
    if (onStart) onStart();
    m->ShowAOA(placement, std::move(onFinish));
    Log::Info("Admob Mediation AOA show");
}

void AdmobProvider::ShowStickyAd(AdsType type) {
    if (type == AdsType::Banner)
        if (Admob::AdmobManager* m = mediation.get()) m->ShowBanner();
    Log::Info("Admob Mediation Banner show");
}

void AdmobProvider::HideStickyAd(AdsType type) {
    if (type == AdsType::Banner)
        if (Admob::AdmobManager* m = mediation.get()) m->HideBanner();
}

} // namespace Kestro::Monetization::Ads
