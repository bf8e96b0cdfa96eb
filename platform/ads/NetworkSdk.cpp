/*
 * Imitates an ad client whose answers follow the device profile: a request is recorded, and its
 * answer reaches the listener on a later frame through the shared network object. The SDK
 * singleton keeps only weak references to ads and banners, so the code that asked for them owns
 * them, and one that nobody holds stops reporting. An app-open ad goes once from load to show,
 * while a banner circles through LoadAd, Answer and a timed LoadAd until it is destroyed, dropped
 * or the network is reset.
 */
#include "platform/ads/NetworkSdk.h"

#include "engine/core/Guard.h"
#include "engine/core/StaticReset.h"
#include "platform/profile/DeviceProfile.h"

#include <cmath>

namespace platform {

namespace {

const engine::StaticReset resetSdk([] { NetworkSdk::Instance().Reset(); });

void Guarded(const char* what, const std::function<void()>& f) {
    engine::RunGuarded(std::string("[Admob] ") + what, f);
}

// Rounds instead of truncating, since the product can land just under a whole number; a paid value
// of 0.0025 becomes 2500 micro-units.
NetworkAdValue PaidValue(const AdNetworkProfile& p) {
    return {static_cast<long long>(std::llround(p.paidValue * 1'000'000.0)), p.paidCurrency, 1};
}

std::string ConsentOutcome() {
    return DeviceProfile::Value<std::string>("consent", "obtained");
}

} // namespace

NetworkSdk& NetworkSdk::Instance() {
    static NetworkSdk sdk;
    return sdk;
}

NetworkSdk::NetworkSdk() {
    network.describe = [this] { return Describe(); };
}

void NetworkSdk::Reset() {
    // Banners go first: Destroy records a call, and network.Reset() then wipes that record along
    // with the answers still queued.
    for (auto& weak : banners)
        if (auto b = weak.lock()) b->Destroy();
    network.Reset();
    banners.clear();
    appOpenAds.clear();
    initialized = initializing = false;
    formAvailable = canRequestAds = false;
}

std::string NetworkSdk::Describe() const {
    std::string s = "admob: " + std::string(initialized    ? "initialised"
                                            : initializing ? "initialising"
                                                           : "not started");
    int ready = 0;
    for (const auto& weak : appOpenAds)
        if (auto ad = weak.lock(); ad && ad->CanShowAd()) ++ready;
    s += " | AppOpen " + std::string(ready ? "ready" : "none");
    for (const auto& weak : banners)
        if (auto b = weak.lock(); b && !b->IsDestroyed())
            s += " | Banner " + std::string(b->HasAd() ? "has ad" : "no ad") +
                 (b->IsVisible() ? ", shown" : ", hidden");
    s += std::string(" | consent ") + (canRequestAds ? "given" : "not given");
    return s;
}

void NetworkSdk::Initialize(std::function<void()> onComplete) {
    network.Record("Initialize");
    initializing = true;
    network.Later(kInitFrames, [this, onComplete = std::move(onComplete)] {
        initializing = false;
        initialized = true;
        if (onComplete) Guarded("initialisation listener", onComplete);
    });
}

void NetworkSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          ErrorCallback onUpdated) {
    network.Record(parameters.TagForUnderAgeOfConsent ? "ConsentUpdate under-age" : "ConsentUpdate");
    network.Later(kConsentFrames, [this, onUpdated = std::move(onUpdated)] {
        const std::string outcome = ConsentOutcome();
        // An error leaves both consent flags as they were. The error object lives on the stack, so
        // a listener must copy what it wants to keep.
        if (outcome == "error") {
            const NetworkAdError error{1, "The consent information could not be updated."};
            if (onUpdated) Guarded("consent update listener", [&] { onUpdated(&error); });
            return;
        }
        // "form_error" also counts as a form being available: its failure shows up only in the
        // form step. Without a form, as with "obtained", ads are allowed right here.
        formAvailable = outcome == "form" || outcome == "form_error";
        if (!formAvailable) canRequestAds = true;
        if (onUpdated) Guarded("consent update listener", [&] { onUpdated(nullptr); });
    });
}

void NetworkSdk::LoadAndShowConsentFormIfRequired(ErrorCallback onDismissed) {
    network.Record("ConsentForm");
    network.Later(kFormFrames, [this, onDismissed = std::move(onDismissed)] {
        if (ConsentOutcome() == "form_error") {
            const NetworkAdError error{2, "The consent form could not be shown."};
            if (onDismissed) Guarded("consent form listener", [&] { onDismissed(&error); });
            return;
        }
        canRequestAds = true;
        if (onDismissed) Guarded("consent form listener", [&] { onDismissed(nullptr); });
    });
}

void NetworkSdk::ResetConsent() {
    network.Record("ResetConsent");
    formAvailable = canRequestAds = false;
}

void NetworkAppOpenAd::Load(const std::string& unitId, const NetworkAdRequest&, LoadCallback callback) {
    NetworkSdk& sdk = NetworkSdk::Instance();
    sdk.network.Record("LoadAppOpen", unitId);
    // Fill and profile are fixed when the load is asked for, not when it answers, so a profile
    // changed during the wait affects only later loads.
    const bool fills = sdk.network.Fills();
    const AdNetworkProfile p = sdk.network.Profile();
    sdk.network.Later(
        p.loadLatencyFrames, [unitId, fills, code = p.failureCode, callback = std::move(callback)] {
            if (!callback) return;
            if (!fills) {
                const NetworkAdError error{code, "No fill."};
                Guarded("app-open load listener", [&] { callback(nullptr, &error); });
                return;
            }
            auto ad = std::make_shared<NetworkAppOpenAd>(unitId);
            // Show builds its callbacks from this weak pointer; an ad without it would open the
            // panel but report nothing.
            ad->self = ad;
            NetworkSdk::Instance().appOpenAds.push_back(ad);
            // The new entry survives the sweep because the local pointer still holds it. After the
            // callback that hold ends, so the listener must store the ad to keep it.
            std::erase_if(NetworkSdk::Instance().appOpenAds, [](const auto& w) { return w.expired(); });
            Guarded("app-open load listener", [&] { callback(ad, nullptr); });
        });
}

void NetworkAppOpenAd::Show() {
    StandInNetwork& network = NetworkSdk::Instance().network;
    network.Record("ShowAppOpen", unit);
    if (!CanShowAd()) return;
    // Set before the outcome is known: an ad is used up by its first show, even one that fails to
    // present.
    shown = true;
    const AdNetworkProfile p = network.Profile();
    std::weak_ptr<NetworkAppOpenAd> weak = self;
    if (p.showEnd == AdShowEnd::DisplayFailed) {
        network.Later(1, [weak] {
            const NetworkAdError error{NetworkSdk::kPresentFailed, "The ad failed to present."};
            if (auto ad = weak.lock())
                Guarded("present failed listener", [&] { ad->OnAdFullScreenContentFailed.Invoke(error); });
        });
        return;
    }
    FullscreenAdScript script;
    script.title = network.Name() + " AppOpen";
    script.end = p.showEnd;
    script.frames = p.showFrames;
    script.onDisplayed = network.Bind([weak, value = PaidValue(p)] {
        // The lock holds the ad through both events, so the paid one still goes out if the opened
        // listener drops the last outside reference.
        auto ad = weak.lock();
        if (!ad) return;
        Guarded("opened listener", [&] { ad->OnAdFullScreenContentOpened.Invoke(); });
        Guarded("paid listener", [&] { ad->OnAdPaid.Invoke(value); });
    });
    script.onClosed = network.Bind([weak] {
        if (auto ad = weak.lock())
            Guarded("closed listener", [&] { ad->OnAdFullScreenContentClosed.Invoke(); });
    });
    FullscreenAdOverlay::Present(std::move(script));
}

void NetworkAppOpenAd::Destroy() {
    NetworkSdk::Instance().network.Record("DestroyAppOpen", unit);
    destroyed = true;
}

std::shared_ptr<NetworkBannerView> NetworkBannerView::Create(const std::string& unitId, NetworkAdSize,
                                                             NetworkAdPosition) {
    NetworkSdk& sdk = NetworkSdk::Instance();
    sdk.network.Record("CreateBanner", unitId);
    auto view = std::make_shared<NetworkBannerView>(unitId);
    view->self = view;
    view->strip = BannerStrip::Create(sdk.network.Name() + " Banner");
    std::erase_if(sdk.banners, [](const auto& w) { return w.expired(); });
    sdk.banners.push_back(view);
    return view;
}

void NetworkBannerView::LoadAd(const NetworkAdRequest&) {
    StandInNetwork& network = NetworkSdk::Instance().network;
    network.Record("LoadBanner", unit);
    // One load at a time: a call during a pending load is recorded but takes no fill draw and
    // gives no extra answer.
    if (destroyed || loading) return;
    loading = true;
    const bool fills = network.Fills();
    const AdNetworkProfile p = network.Profile();
    std::weak_ptr<NetworkBannerView> weak = self;
    network.Later(p.loadLatencyFrames, [weak, fills, code = p.failureCode] {
        if (auto view = weak.lock()) view->Answer(fills, code);
    });
}

void NetworkBannerView::Answer(bool fills, int code) {
    loading = false;
    if (destroyed) return;
    if (fills) {
        hasAd = true;
        impressed = false;
        Guarded("banner loaded listener", [this] { OnBannerAdLoaded.Invoke(); });
        // The visible flag is read after the listener, which may have hidden or destroyed the
        // banner.
        if (BannerStrip* s = strip.get(); s && visible) s->SetVisible(true);
        Impression();
    } else {
        // The ad on screen stays.
        const NetworkAdError error{code, "No fill."};
        Guarded("banner load failed listener", [&] { OnBannerAdLoadFailed.Invoke(error); });
    }
    if (destroyed) return;
    StandInNetwork& network = NetworkSdk::Instance().network;
    std::weak_ptr<NetworkBannerView> weak = self;
    // Scheduled after failures too, so an unfilled banner tries again after the same delay. Hidden
    // banners refresh as well.
    network.Later(network.Profile().refreshFrames, [weak] {
        if (auto view = weak.lock(); view && !view->destroyed) view->LoadAd({});
    });
}

// Pays once per fill, when the ad is both present and visible, whichever comes last. A fill while
// hidden pays nothing and the next Show pays; another Hide and Show pay nothing; the next fill
// clears the flag and can pay again.
void NetworkBannerView::Impression() {
    if (!hasAd || impressed || !visible) return;
    impressed = true;
    const NetworkAdValue value = PaidValue(NetworkSdk::Instance().network.Profile());
    Guarded("banner paid listener", [&] { OnAdPaid.Invoke(value); });
}

void NetworkBannerView::Show() {
    NetworkSdk::Instance().network.Record("ShowBanner", unit);
    if (destroyed) return;
    visible = true;
    // Before the first fill the strip stays hidden and only the wish is kept; Answer opens it once
    // an ad arrives.
    if (BannerStrip* s = strip.get()) s->SetVisible(hasAd);
    Impression();
}

void NetworkBannerView::Hide() {
    NetworkSdk::Instance().network.Record("HideBanner", unit);
    visible = false;
    if (BannerStrip* s = strip.get()) s->SetVisible(false);
}

void NetworkBannerView::Destroy() {
    // A second call does nothing and isn't recorded, so Reset can call this on banners their owner
    // has already destroyed.
    if (destroyed) return;
    NetworkSdk::Instance().network.Record("DestroyBanner", unit);
    destroyed = true;
    visible = false;
    DestroyBannerStrip(strip);
}

} // namespace platform
