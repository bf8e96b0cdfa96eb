/*
 * Imitates a native ad plugin that is driven by method names and answers by message. Call records
 * each name and dispatches it; loads and shows post delayed steps through Later, and Send delivers
 * the results to methods on the game object named as listener. All formats share one ad slot,
 * described by a few flags, so a load serves whichever show comes next. The listener object and
 * method names must be set before an answer is due, since one without a receiver is dropped.
 */
#include "platform/ads/NativeAdPlugin.h"

#include "engine/anim/Methods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "platform/ads/AdNetworkProfile.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Waits by posting itself again with one less: a count of 2 takes two hops, and a third post
// carries the action. Even a count of 0 goes through the queue.
void PostAfter(int frames, std::function<void()> action) {
    if (frames <= 0) {
        engine::MainThread::Post(std::move(action));
        return;
    }
    engine::MainThread::Post(
        [frames, action = std::move(action)]() mutable { PostAfter(frames - 1, std::move(action)); });
}

// A share of 0 or 1 draws nothing, so a run's random sequence does not depend on ads that always fill.
bool Fills(float fillRate) {
    if (fillRate >= 1) return true;
    if (fillRate <= 0) return false;
    return engine::Random::value() < fillRate;
}

// A missing argument and one of another type both give the fallback; nothing is converted.
template <class T> T Arg(const std::vector<NativeArg>& args, std::size_t i, T fallback) {
    if (i < args.size())
        if (const T* v = std::get_if<T>(&args[i])) return *v;
    return fallback;
}

} // namespace

std::shared_ptr<NativeAdPlugin> NativeAdPlugin::Create(const std::string& className) {
    if (className != kManagerClass) {
        engine::Log::Error("[NativeAdPlugin] no class " + className);
        return nullptr;
    }
    // A shared pointer must own the object, because Later calls weak_from_this.
    return std::shared_ptr<NativeAdPlugin>(new NativeAdPlugin());
}

template <class F> void NativeAdPlugin::Later(int frames, F action) {
    // Held weakly, so a pending step does not keep the plugin alive and is dropped once it is
    // gone.
    std::weak_ptr<NativeAdPlugin> weak = weak_from_this();
    PostAfter(frames, [weak, action = std::move(action)] {
        if (auto alive = weak.lock()) action(*alive);
    });
}

std::vector<NativeCall> NativeAdPlugin::CallsOf(const std::string& method) const {
    std::vector<NativeCall> out;
    for (const NativeCall& c : calls)
        if (c.method == method) out.push_back(c);
    return out;
}

int NativeAdPlugin::Call(const std::string& method, const std::vector<NativeArg>& args) {
    // Recorded before dispatch, so unknown methods show up in CallsOf too.
    calls.push_back({method, args});
    static const std::pair<const char*, const char*> kListenerSetters[] = {
        {"setAdLoadedListener", "loaded"},     {"setAdOpenedListener", "opened"},
        {"setAdLoadFailListener", "loadFail"}, {"setAdClosedListener", "closed"},
        {"setAdPaidListener", "paid"},         {"setAdClickListener", "click"},
    };
    for (const auto& [setter, kind] : kListenerSetters) {
        if (method != setter) continue;
        std::string name = Arg<std::string>(args, 0, "");
        // One method name per kind: setting it again replaces the old one.
        for (auto& l : listeners)
            if (l.first == kind) {
                l.second = name;
                return 0;
            }
        listeners.emplace_back(kind, name);
        return 0;
    }
    if (method == "init") return 0;
    if (method == "setListenerObject") {
        listenerObject = Arg<std::string>(args, 0, "");
    } else if (method == "loadNativeAd") {
        Load(Arg<std::string>(args, 0, ""));
    } else if (method == "showNativeAd" || method == "showNativeAdCollapsible") {
        Show(Arg<std::string>(args, 0, ""), Arg<int>(args, 1, 3));
    } else if (method == "showNativeAdDouble") {
        // The delay is the third argument here, not the second.
        Show(Arg<std::string>(args, 0, ""), Arg<int>(args, 2, 3));
    } else if (method == "showAppOpenAd") {
        Show(Arg<std::string>(args, 0, ""), 3);
    } else if (method == "showNativeAdBanner") {
        ShowBanner();
    } else if (method == "closeNativeAdBanner") {
        // Clears the flag but does not spend the ad, so while it stays loaded another
        // showNativeAdBanner reports paid again.
        bannerShown = false;
    } else if (method == "getBannerHeight") {
        return loaded ? kBannerHeight : 0;
    } else if (method != "closeCollapsibleAd") {
        engine::Log::Warning("[NativeAdPlugin] no method " + method);
    }
    return 0;
}

void NativeAdPlugin::Load(const std::string& unit) {
    // With an ad loaded or on its way the call is dropped without an answer, and adUnit keeps the
    // earlier unit.
    if (loaded || loading) return;
    adUnit = unit;
    loading = true;
    const AdNetworkProfile profile = AdNetworkProfile::For("native");
    Later(profile.loadLatencyFrames, [profile](NativeAdPlugin& self) {
        // Cleared before Send, so a loadFail handler can ask for a new load at once.
        self.loading = false;
        if (Fills(profile.fillRate)) {
            self.loaded = true;
            self.Send("loaded", "Ad loaded: " + self.adUnit);
        } else {
            self.Send("loadFail", "Error code: " + std::to_string(profile.failureCode) + " No fill");
        }
    });
}

void NativeAdPlugin::Show(const std::string& placement, int closeDelaySeconds) {
    if (showing) {
        engine::Log::Warning("[NativeAdPlugin] a show while one is on screen is ignored");
        return;
    }
    if (!loaded) {
        // The caller still gets a closed message, so a flow that waits for one can go on.
        Later(0, [](NativeAdPlugin& self) { self.Send("closed", "Ad not ready"); });
        return;
    }
    // Set now rather than in the posted step, so a second show before that step runs is refused.
    showing = true;
    const AdNetworkProfile profile = AdNetworkProfile::For("native");
    if (profile.showEnd == AdShowEnd::DisplayFailed) {
        Later(0, [](NativeAdPlugin& self) {
            self.showing = false;
            self.loaded = false;
            self.Send("closed", "Ad failed to show");
        });
        return;
    }
    // An early close with a delay of 3 comes at 180 frames, 60 per second; any other end left here
    // runs kShowFrames.
    const int length = profile.showEnd == AdShowEnd::ClosedEarly ? closeDelaySeconds * 60 : kShowFrames;
    Later(0, [placement](NativeAdPlugin& self) {
        self.Send("opened", "Ad opened");
        self.Send("paid", self.PaidMessage(placement, "Native"));
    });
    Later(length, [](NativeAdPlugin& self) {
        // The slot is freed before the message, so a closed handler can load the next ad.
        self.showing = false;
        self.loaded = false;
        self.Send("closed", "Ad closed");
    });
}

void NativeAdPlugin::ShowBanner() {
    // The banner uses the shared loaded ad without spending it, and pays once per showing.
    if (!loaded || bannerShown) return;
    bannerShown = true;
    Later(0, [](NativeAdPlugin& self) { self.Send("paid", self.PaidMessage("", "Banner")); });
}

std::string NativeAdPlugin::PaidMessage(const std::string& placement, const char* format) const {
    const AdNetworkProfile profile = AdNetworkProfile::For("native");
    nlohmann::ordered_json m = {{"AdFormat", format},     {"AdUnitIdentifier", adUnit},
                                {"CountryCode", "US"},    {"NetworkName", "admob"},
                                {"Placement", placement}, {"Revenue", profile.paidValue}};
    // An empty placement leaves the key out rather than sending an empty string.
    if (placement.empty()) m.erase("Placement");
    return m.dump();
}

void NativeAdPlugin::Send(const std::string& callback, const std::string& message) const {
    std::string method;
    for (const auto& l : listeners)
        if (l.first == callback) method = l.second;
    // A callback whose setter was not called, or was given an empty name, is skipped silently.
    if (method.empty()) return;
    // Looked up by name at each send, so the object may be created after setListenerObject.
    engine::GameObject* target = engine::GameObject::Find(listenerObject);
    if (!target) return;
    engine::AnimationEvent e;
    e.functionName = method;
    e.stringParameter = message;
    // A handler may add components: take the list first (destroys wait for the end of the frame).
    std::vector<engine::Behaviour*> receivers;
    for (const auto& c : target->AllComponents())
        if (auto* b = dynamic_cast<engine::Behaviour*>(c.get());
            b && engine::BehaviourMethods::Has(b, method))
            receivers.push_back(b);
    for (engine::Behaviour* b : receivers)
        engine::BehaviourMethods::Invoke(b, method, e);
}

} // namespace platform
