/*
 * Plays a second ad client in which one object per slot is loaded, shown and loaded again. Load
 * and Show record the call, settle the outcome from the profile, and report through the object's
 * events on a later frame or from the full-screen panel. The callbacks hold the ad weakly, so an
 * ad its owner has dropped goes silent, and a network reset cancels those still outstanding. The
 * loaded, loading and showing flags decide which calls are accepted.
 */
#include "platform/ads/SecondNetworkSdk.h"

#include "engine/core/Guard.h"
#include "engine/core/StaticReset.h"
#include "platform/ads/AdScreens.h"

#include <charconv>

namespace platform {

namespace {

const engine::StaticReset resetSdk([] { SecondNetworkSdk::Instance().Reset(); });

void Guarded(const char* what, const std::function<void()>& f) {
    engine::RunGuarded(std::string("[Pangle] ") + what, f);
}

const char* KindName(SecondNetworkAd::Kind kind) {
    return kind == SecondNetworkAd::Kind::Rewarded ? "Rewarded" : "Interstitial";
}

} // namespace

// The conversion ignores the locale and picks the shorter notation, so 0.0125 stays "0.0125" while
// 0.00001 becomes "1e-05"; whoever parses the text must accept an exponent. A failed conversion
// gives an empty string.
std::string RevenueText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

SecondNetworkSdk& SecondNetworkSdk::Instance() {
    static SecondNetworkSdk sdk;
    return sdk;
}

SecondNetworkSdk::SecondNetworkSdk() {
    network.describe = [this] { return Describe(); };
}

void SecondNetworkSdk::Reset() {
    network.Reset();
    ads.clear();
    started = starting = false;
}

std::string SecondNetworkSdk::Describe() const {
    std::string s = "pangle: " + std::string(started ? "started" : starting ? "starting" : "not started");
    for (const auto& weak : ads)
        if (auto ad = weak.lock())
            s += " | " + std::string(KindName(ad->AdKind())) + " " +
                 (ad->IsLoaded() ? "loaded" : "not loaded");
    return s;
}

void SecondNetworkSdk::Start(const SecondNetworkConfig& config,
                             std::function<void(bool, const std::string&)> onStarted) {
    network.Record("Start", config.AppId);
    starting = true;
    network.Later(kStartFrames, [this, onStarted = std::move(onStarted)] {
        starting = false;
        started = true;
        // Runs after the flags change, so the listener sees IsStarted() as true; the result it
        // gets is always success.
        if (onStarted) Guarded("start listener", [&] { onStarted(true, "ok"); });
    });
}

std::shared_ptr<SecondNetworkAd> SecondNetworkAd::Create(Kind kind, const std::string& slotId) {
    SecondNetworkSdk& sdk = SecondNetworkSdk::Instance();
    sdk.network.Record(std::string("Create") + KindName(kind), slotId);
    auto ad = std::make_shared<SecondNetworkAd>(kind, slotId);
    ad->self = ad;
    std::erase_if(sdk.ads, [](const auto& w) { return w.expired(); });
    sdk.ads.push_back(ad);
    return ad;
}

void SecondNetworkAd::Load(const SecondNetworkRequest&) {
    StandInNetwork& network = SecondNetworkSdk::Instance().network;
    network.Record(std::string("Load") + KindName(kind), slot);
    // A call while loading, loaded or destroyed ends here, before the fill draw, so it doesn't
    // shift the network's random sequence.
    if (destroyed || loading || loaded) return;
    loading = true;
    const bool fills = network.Fills();
    const AdNetworkProfile p = network.Profile();
    std::weak_ptr<SecondNetworkAd> weak = self;
    network.Later(p.loadLatencyFrames, [weak, fills, p] {
        auto ad = weak.lock();
        if (!ad || ad->destroyed) return;
        // Cleared before either listener, so a load-failed listener can ask again at once.
        ad->loading = false;
        if (!fills) {
            const std::string message = "no fill (" + std::to_string(p.failureCode) + ")";
            Guarded("load failed listener", [&] { ad->OnAdLoadFailed.Invoke(message); });
            return;
        }
        ad->loaded = true;
        // Revenue is in place before the loaded listener, which may read it. The values come from
        // the profile copied at the request.
        ad->revenueText = RevenueText(p.paidValue);
        ad->revenueCurrency = p.paidCurrency;
        Guarded("loaded listener", [&] { ad->OnAdLoaded.Invoke(); });
    });
}

void SecondNetworkAd::Show() {
    StandInNetwork& network = SecondNetworkSdk::Instance().network;
    network.Record(std::string("Show") + KindName(kind), slot);
    std::weak_ptr<SecondNetworkAd> weak = self;
    const AdNetworkProfile p = network.Profile();
    if (!IsLoaded() || showing || p.showEnd == AdShowEnd::DisplayFailed) {
        // Worked out before loaded is cleared, since IsLoaded() depends on it. A filled ad is used
        // up even when the display fails or its earlier show is still open.
        const std::string message = IsLoaded() ? "failed to show" : "not loaded";
        loaded = false;
        network.Later(1, [weak, message] {
            if (auto ad = weak.lock())
                Guarded("show failed listener", [&] { ad->OnAdShowFailed.Invoke(message); });
        });
        return;
    }
    // Frees the object for its next Load while this ad is still on screen.
    loaded = false;
    showing = true;
    FullscreenAdScript script;
    script.title = network.Name() + " " + KindName(kind);
    script.rewarded = kind == Kind::Rewarded;
    script.end = p.showEnd;
    script.frames = p.showFrames;
    script.onDisplayed = network.Bind([weak] {
        if (auto ad = weak.lock()) Guarded("shown listener", [&] { ad->OnAdShown.Invoke(); });
    });
    script.onReward = network.Bind([weak] {
        if (auto ad = weak.lock())
            Guarded("reward listener", [&] { ad->OnRewardEarned.Invoke(SecondNetworkReward{"coins", 1}); });
    });
    script.onClosed = network.Bind([weak] {
        auto ad = weak.lock();
        if (!ad) return;
        // Cleared first, so the dismissed listener can show an ad loaded in the meantime.
        ad->showing = false;
        Guarded("dismissed listener", [&] { ad->OnAdDismissed.Invoke(); });
    });
    FullscreenAdOverlay::Present(std::move(script));
}

void SecondNetworkAd::Destroy() {
    SecondNetworkSdk::Instance().network.Record(std::string("Destroy") + KindName(kind), slot);
    // A load still pending ends silently at the destroyed check in its answer.
    destroyed = true;
    loaded = false;
}

} // namespace platform
