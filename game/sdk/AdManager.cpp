/*
 * Chooses an ad provider for a banner, interstitial, rewarded or app-open ad and carries its
 * reports back to the caller. Init waits for consent, then providers are started and kept sorted
 * by priority. A fullscreen show asks the rules, creates a Request and offers it through HandOff
 * to the ready providers until one takes it. Reports arrive through the callbacks given to the
 * provider, through Report or through the Invoke methods, and end in Started, Rewarded and
 * Finished, whose flags keep a repeated report from running a callback twice. Provider calls and
 * callbacks run guarded, so one that throws is logged and the flow goes on.
 */
#include "game/sdk/AdManager.h"
#include "game/foundation/KestroEventManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/IAPController.h"
#include "platform/network/Reachability.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Kestro::Monetization::Ads {

REGISTER_COMPONENT(AdManager);

namespace {

// These events are static, so their listeners would otherwise outlive the AdManager that raised
// them.
const StaticReset resetHooks([] {
    AdManager::OnAdShown.Clear();
    AdManager::OnAdRewarded.Clear();
});

// Runs `f`, logging what it throws. False when it threw.
template <class F> bool Guarded(const std::string& what, F&& f) {
    return RunGuarded("[AdManager] " + what, std::forward<F>(f));
}

void Call(const Kestro::Ads::AdCallback& cb, const char* what) {
    if (cb) Guarded(what, cb);
}

// Returns an empty string when the provider throws, so a name can be used in logs without further
// checks.
std::string NameOf(Kestro::Ads::IAdProvider* p) {
    std::string name;
    Guarded("ProviderName", [&] { name = p->ProviderName(); });
    return name;
}

} // namespace

std::string AdTraceKind(AdsType type) {
    switch (type) {
    case AdsType::Interstitial: return "interstitial";
    case AdsType::Rewarded: return "rewarded";
    case AdsType::Banner: return "banner";
    case AdsType::AOA: return "app_open";
    default: break;
    }
    std::string s = AdsTypeName(type);
    // The unsigned char parameter matters: std::tolower has undefined behaviour for negative
    // values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// An empty placement becomes "-", which keeps the number of fields the same: a banner gives "ad
// banner - shown".
void TraceAd(AdsType type, const std::string& placement, const char* outcome) {
    Trace::Emit("ad " + AdTraceKind(type) + " " + (placement.empty() ? std::string("-") : placement) + " " + outcome);
}

// Can return null after logging the error; the show methods treat that as a refusal.
Controllers::AdRulesController* AdManager::Rules() {
    Controllers::AdRulesController* rules = adRulesController.get();
    if (!rules) Log::Error("[AdManager] AdRulesController is not set");
    return rules;
}

void AdManager::Init() {
    if (auto* rules = adRulesController.get()) Guarded("InitializeTracking", [rules] { rules->Init(); });
    if (GoogleMobileAdsConsentController* consent = consentController.get()) {
        Log::Info("[AdManager] Đăng ký luồng xin quyền Google UMP...");
        // Subscribes before GatherConsent, so a completion raised during that call is heard too.
        consentToken = consent->OnConsentGatheringComplete.Add(this, &AdManager::OnConsentComplete);
        consent->GatherConsent();
    } else {
        Log::Warning("[AdManager] Thiếu GoogleMobileAdsConsentController! Tự động Init Ads luôn.");
        StartInitializeProviders();
    }
    // The flag keeps a second Init from adding another no-ads listener.
    if (!listening) {
        noAdsListener = Action(this, &AdManager::CheckBanner);
        Kestro::SDK::KestroEventManager::StartListening(Kestro::SDK::EventName::EV_PURCHASED_NOADS, noAdsListener);
        listening = true;
    }
}

// Providers start whatever the result is; success only changes the log text.
void AdManager::OnConsentComplete(bool success, const std::string&) {
    Log::Info(std::string("[AdManager] UMP Complete (Success: ") + (success ? "True" : "False") +
              "). Tiến hành Init Ads Provider...");
    if (GoogleMobileAdsConsentController* consent = consentController.get())
        consent->OnConsentGatheringComplete.Remove(consentToken);
    StartInitializeProviders();
}

// Both subscriptions are bound to this object, so they have to go before it does.
void AdManager::OnDestroy() {
    if (listening)
        Kestro::SDK::KestroEventManager::StopListening(Kestro::SDK::EventName::EV_PURCHASED_NOADS, noAdsListener);
    listening = false;
    if (GoogleMobileAdsConsentController* consent = consentController.get())
        consent->OnConsentGatheringComplete.Remove(consentToken);
}

void AdManager::StartInitializeProviders() {
    // Consent completion and the path without a consent controller both lead here; the flag lets
    // the providers be initialised once.
    if (providersStarted) return;
    providersStarted = true;
    std::vector<std::pair<int, IAdProvider*>> ordered;
    for (IAdProvider* p : GetComponentsInChildren<IAdProvider>()) {
        auto* b = dynamic_cast<Behaviour*>(p);
        // A disabled provider component is left out for good, as the list is built once.
        if (b && !b->enabled()) continue;
        int priority = 0;
        // A provider whose Priority throws stays in the list with priority 0.
        Guarded("Priority", [&] { priority = p->Priority(); });
        ordered.emplace_back(priority, p);
    }
    // Highest priority first. The sort is stable, so equals keep their component order: 1, 5, 5
    // becomes 5, 5, 1 with the two fives in the order found.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    adProviders.clear();
    for (auto& [priority, p] : ordered) adProviders.emplace_back(p);
    for (const ProviderRef& ref : LiveProviders()) {
        IAdProvider* p = ref.get();
        if (!p) continue;
        Guarded("Init " + NameOf(p), [p] { p->Init(); });
        // Asks the reference again, because Init may have destroyed the provider.
        if (IAdProvider* alive = ref.get()) Log::Info("Init " + NameOf(alive));
    }
    StartRoutine(AfterStart());
}

// Prunes dead references and returns a copy. Callers loop over the copy, so a provider call that
// leads back here cannot invalidate their loop; they still test each entry, since a provider can
// vanish midway.
std::vector<AdManager::ProviderRef> AdManager::LiveProviders() {
    std::erase_if(adProviders, [](const ProviderRef& p) { return !p; });
    return adProviders;
}

// Runs after a real-time delay that gives the providers time to load. The app-open ad gets a
// single try here, while a banner with no ready provider is retried by ShowBanner.
Routine AdManager::AfterStart() {
    co_await WaitForSecondsRealtime{kStartDelaySeconds};
    CheckBanner();
    ShowAOA("game_open");
}

// A provider that throws counts as not ready.
bool AdManager::IsReady(IAdProvider* provider, AdsType type) {
    bool ready = false;
    Guarded("IsAdReady", [&] { ready = provider->IsAdReady(type); });
    return ready;
}

// Also the listener for the no-ads purchase. The pending retry is stopped first, or it could try
// to bring a banner back after HideBanner.
void AdManager::CheckBanner() {
    StopRoutine(reShowBanner);
    reShowBanner = {};
    if (KestroPlayerPrefs::GetBool("no_ads"))
        HideBanner();
    else
        ShowBanner();
}

// Shows the banner of the first ready provider and hides it on the rest. With A not ready and B
// and C ready, A is hidden, B shown and C hidden. A refusal by the rules ends the attempt without
// a retry; finding no provider schedules one.
bool AdManager::ShowBanner() {
    Controllers::AdRulesController* rules = Rules();
    if (!rules || !rules->CanShowBanner()) {
        TraceAd(AdsType::Banner, "", "refused");
        return false;
    }
    IAdProvider* shown = nullptr;
    for (const ProviderRef& ref : LiveProviders()) {
        IAdProvider* p = ref.get();
        if (!p) continue;
        std::string name = NameOf(p);
        // A provider that throws while showing falls to the else branch and is told to hide, so a
        // half-shown banner does not stay beside the next one.
        if (!shown && IsReady(p, AdsType::Banner) &&
            Guarded("ShowStickyAd " + name, [p] { p->ShowStickyAd(AdsType::Banner); })) {
            shown = p;
            Log::Info("Show Banner " + name);
        } else {
            Guarded("HideStickyAd " + name, [p] { p->HideStickyAd(AdsType::Banner); });
            Log::Info("Skip Banner " + name);
        }
    }
    if (shown) {
        TraceAd(AdsType::Banner, "", "shown");
        return true;
    }
    StopRoutine(reShowBanner);
    reShowBanner = StartRoutine(RetryBanner());
    TraceAd(AdsType::Banner, "", "refused");
    return false;
}

Routine AdManager::RetryBanner() {
    co_await WaitForSecondsRealtime{kBannerRetrySeconds};
    // The handle is cleared first because ShowBanner stops whatever it names, which would be this
    // running routine.
    reShowBanner = {};
    ShowBanner();
}

void AdManager::HideBanner() {
    for (const ProviderRef& ref : LiveProviders()) {
        IAdProvider* p = ref.get();
        if (!p) continue;
        std::string name = NameOf(p);
        Guarded("HideStickyAd " + name, [p] { p->HideStickyAd(AdsType::Banner); });
        Log::Info("Hide Banner " + name);
    }
}

// Makes a new Request instead of refilling the old one. Earlier requests live on in handedOff and
// in the providers' callbacks, so a late report still reaches the caller it belongs to.
void AdManager::RegisterCallback(AdCallback onStartAds, AdCallback onFinishAds, AdCallback onGetReward) {
    current = std::make_shared<Request>();
    current->onStart = std::move(onStartAds);
    current->onFinish = std::move(onFinishAds);
    current->onReward = std::move(onGetReward);
}

// Announces a request once. Owner 0 means no provider holds it, so nothing is announced.
void AdManager::Shown(const RequestPtr& r) {
    if (r->shown || r->owner == 0) return;
    r->shown = true;
    TraceAd(r->type, r->placement, "shown");
    Guarded("OnAdShown", [&r] { OnAdShown.Invoke(r->type, r->placement, r->provider); });
}

void AdManager::Started(const RequestPtr& r) {
    if (r->started || r->finished) return;
    // Shown goes first, so listeners of OnAdShown hear of the ad before onStart runs.
    Shown(r);
    r->started = true;
    Call(r->onStart, "onStart");
}

// Closes a request once and lowers the count of ads on screen. onFinish is moved out and onStart
// dropped, which frees what they captured; onReward is kept because a reward may arrive after the
// close.
void AdManager::Finished(const RequestPtr& r, const Counter& showing) {
    if (r->finished) return;
    Shown(r);
    // Set before onFinish runs, so a second close from inside the callback is ignored.
    r->finished = true;
    if (r->owner != 0 && *showing > 0) --*showing;
    TraceAd(r->type, r->placement, "finished");
    AdCallback onFinish = std::move(r->onFinish);
    r->onStart = nullptr;
    Call(onFinish, "onFinish");
}

void AdManager::Rewarded(const RequestPtr& r) {
    // Does not test finished, so a reward after the close still pays out, once. Other ad types
    // never do.
    if (r->rewarded || r->type != AdsType::Rewarded) return;
    Shown(r);
    r->rewarded = true;
    TraceAd(r->type, r->placement, "rewarded");
    Guarded("OnAdRewarded", [&r] { OnAdRewarded.Invoke(r->type, r->placement); });
    AdCallback onReward = std::move(r->onReward);
    Call(onReward, "onGetReward");
}

// The three Invoke methods act on the latest request and do nothing when there is none.
void AdManager::InvokeStartFullscreenAds() {
    if (current) Started(current);
}
void AdManager::InvokeFinishFullscreenAds() {
    if (current) Finished(current, showing);
}
void AdManager::InvokeGetRewardedAds() {
    if (current) Rewarded(current);
}

namespace {

const char* ReportName(AdManager::AdapterReport what) {
    switch (what) {
    case AdManager::AdapterReport::Shown: return "shown";
    case AdManager::AdapterReport::Rewarded: return "reward";
    case AdManager::AdapterReport::Closed: return "closed";
    case AdManager::AdapterReport::DisplayFailed: return "display failed";
    }
    return "?";
}

} // namespace

// Takes a report that names only the provider and ad type and finds the request it means. The
// oldest unfinished match is preferred; a reward with no such match goes to the newest closed
// request not yet rewarded. So when a rewarded ad closes first and reports its reward afterwards,
// onGetReward still runs.
void AdManager::Report(IAdProvider* from, AdsType type, AdapterReport what) {
    auto mine = [&](const HandedOff& h) { return h.provider == from && h.type == type && h.Holds(); };
    const bool reward = what == AdapterReport::Rewarded;
    RequestPtr target;
    for (const HandedOff& h : handedOff) {
        if (!mine(h) || h.request->finished || (reward && h.request->rewarded)) continue;
        // A repeated shown report looks further for a request that has not started. Failing that,
        // it settles on the started one, where Started returns at once and no warning is logged.
        if (what == AdapterReport::Shown && h.request->started) {
            if (!target) target = h.request; // already started: nothing more to do
            continue;
        }
        target = h.request;
        break;
    }
    if (!target && reward) {
        // A reward that comes after its ad closed.
        for (auto it = handedOff.rbegin(); it != handedOff.rend() && !target; ++it)
            if (mine(*it) && !it->request->rewarded) target = it->request;
    }
    // A reward reported for an ad type other than Rewarded is dropped even when a request matches.
    if (!target || (reward && type != AdsType::Rewarded)) {
        Log::Warning(std::string("[AdManager] ignored a ") + ReportName(what) + " report of " +
                     AdTraceKind(type) + " from " + (from ? NameOf(from) : std::string("nobody")) +
                     ": no request of it is waiting");
        return;
    }
    switch (what) {
    case AdapterReport::Shown: Started(target); break;
    case AdapterReport::Rewarded: Rewarded(target); break;
    case AdapterReport::Closed:
    case AdapterReport::DisplayFailed: Finished(target, showing); break;
    }
}

// Offers the request to one provider; false means it was not taken and the next may try. The
// attempt number ties callbacks to this offer: if the first provider throws, a late callback from
// it carries 1 while the owner is 0 or already 2, so it is ignored.
bool AdManager::HandOff(IAdProvider* provider, const std::string& name, const RequestPtr& r) {
    const int attempt = ++r->attempts;
    r->owner = attempt;
    r->provider = name;
    // Raised before the call, because a provider may report the close while ShowFullscreenAd is
    // still running, and Finished lowers it.
    ++*showing;
    // What this provider and kind held before and is over no longer hears its reports.
    std::erase_if(handedOff, [&](const HandedOff& h) {
        return !h.Holds() || (h.provider == provider && h.type == r->type && h.request->finished);
    });
    handedOff.push_back({provider, r->type, r, attempt});
    Counter counter = showing;
    // The callbacks capture the request and the counter but not this, so they use no AdManager
    // instance when they run later.
    bool ok = Guarded("ShowFullscreenAd " + name, [&] {
        provider->ShowFullscreenAd(
            r->type, r->placement,
            [r, attempt] {
                if (r->owner == attempt) Started(r);
            },
            [r, attempt, counter] {
                if (r->owner == attempt) Finished(r, counter);
            },
            [r, attempt] {
                if (r->owner == attempt) Rewarded(r);
            });
    });
    // Started, Finished and Rewarded mark the request shown before they run a callback, so a
    // request not shown here has run none and can go to another provider intact.
    if (!ok && !r->shown) {
        // Not shown: take the request back without running its callbacks; later reports are ignored.
        r->owner = 0;
        --*showing;
        std::erase_if(handedOff, [&r](const HandedOff& h) { return h.request == r; });
        return false;
    }
    // A provider that reported before it threw did take the request.
    Shown(r);
    return true;
}

// onFinish also runs when no ad is shown, whether the rules refuse or no provider takes it, so a
// caller can continue its flow from there in either case. onStart does not run then.
bool AdManager::ShowInterstitialAd(const std::string& placement, AdCallback onStart, AdCallback onFinish) {
    Controllers::AdRulesController* rules = Rules();
    if (!rules || !rules->CanShowInterstitial()) {
        Call(onFinish, "onFinish");
        Log::Info("Can not show inter");
        TraceAd(AdsType::Interstitial, placement, "refused");
        return false;
    }
    RegisterCallback(std::move(onStart), std::move(onFinish), nullptr);
    RequestPtr r = current;
    r->type = AdsType::Interstitial;
    r->placement = placement;
    for (const ProviderRef& ref : LiveProviders()) {
        IAdProvider* p = ref.get();
        if (!p) continue;
        std::string name = NameOf(p);
        if (!IsReady(p, AdsType::Interstitial)) {
            Log::Info("Skip inter" + name);
            continue;
        }
        Log::Info("[AdManager] Showing Interstitial from " + name);
        if (!HandOff(p, name, r)) continue;
        // Recorded after a provider took the ad, so failed offers do not count for the rules.
        rules->RecordInterstitialShown();
        Log::Info("Show inter " + name);
        // OnApplicationPause reads this to hold back the app-open ad.
        isShowNativeFullScreen = name == "native_ads";
        return true;
    }
    current = nullptr;
    TraceAd(AdsType::Interstitial, placement, "refused");
    Call(r->onFinish, "onFinish");
    return false;
}

// Unlike an interstitial, a refusal runs no callback; the status tells the caller. ShowVideoReward
// means a provider took the ad, not that the reward was earned, which onGetReward reports later.
RewardAdStatus AdManager::ShowRewardedAds(const std::string& placement, AdCallback onGetReward, AdCallback onStart,
                                          AdCallback onFinish) {
    Controllers::AdRulesController* rules = Rules();
    if (!rules || !rules->Config() || !rules->CanShowRewared()) {
        TraceAd(AdsType::Rewarded, placement, "refused");
        return RewardAdStatus::NoVideoNoInterstitialReward;
    }
    if (!platform::Reachability::IsReachable()) {
        TraceAd(AdsType::Rewarded, placement, "refused");
        return RewardAdStatus::NoInternet;
    }
    RegisterCallback(std::move(onStart), std::move(onFinish), std::move(onGetReward));
    RequestPtr r = current;
    r->type = AdsType::Rewarded;
    r->placement = placement;
    for (const ProviderRef& ref : LiveProviders()) {
        IAdProvider* p = ref.get();
        if (!p || !IsReady(p, AdsType::Rewarded)) continue;
        std::string name = NameOf(p);
        Log::Info("[AdManager] Showing Rewarded from " + name);
        if (!HandOff(p, name, r)) continue;
        return RewardAdStatus::ShowVideoReward;
    }
    current = nullptr;
    TraceAd(AdsType::Rewarded, placement, "refused");
    return RewardAdStatus::NoVideoNoInterstitialReward;
}

// Refused while another fullscreen ad is being watched, so the two do not stack.
void AdManager::ShowAOA(const std::string& placement) {
    Controllers::AdRulesController* rules = Rules();
    if (!rules || !rules->CanShowAOA() || IsWatchingFullscreenAds()) {
        TraceAd(AdsType::AOA, placement, "refused");
        return;
    }
    for (const ProviderRef& ref : LiveProviders()) {
        IAdProvider* p = ref.get();
        if (!p) continue;
        std::string name = NameOf(p);
        if (!IsReady(p, AdsType::AOA)) {
            Log::Info("Skip AOA " + name);
            continue;
        }
        // Registered only once a ready provider is found; a pass with none ready leaves the
        // current request untouched.
        RegisterCallback(nullptr, nullptr, nullptr);
        RequestPtr r = current;
        r->type = AdsType::AOA;
        r->placement = placement;
        if (!HandOff(p, name, r)) continue;
        Log::Info("Show AOA " + name);
        return;
    }
    TraceAd(AdsType::AOA, placement, "refused");
}

// Acts when the app goes to the background, not on return. No app-open ad is requested without an
// IAPController, during a purchase, or when the last interstitial taken came from "native_ads".
void AdManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    auto* iap = Kestro::Monetization::Iap::IAPController::Instance();
    if (!iap || iap->isPurchasing() || isShowNativeFullScreen) return;
    ShowAOA("game_pause");
}

} // namespace Kestro::Monetization::Ads
