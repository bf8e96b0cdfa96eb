/*
 * Keeps one interstitial and one rewarded ad loaded and turns their events into the caller's
 * callbacks, analytics and revenue reports. Init starts the SDK, whose start callback requests the
 * formats enabled in adsConfig. ShowFullscreenAd stores the callbacks and the placement, and the
 * event handlers later consume them. After a dismissal or a failed show the handler finishes the
 * request and loads a fresh ad, while a failed load is tried again after a delay. The stored
 * callbacks, currentPlacement and rewardedRevenueSent belong to the show in progress, so they must
 * be set before Show.
 */
#include "game/sdk/PangleProvider.h"

#include "game/sdk/AdRevenue.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/AnalyticsRevenueAds.h"
#include "platform/ads/AdNetworkProfile.h"

#include <fmt/format.h>

namespace Kestro::Ads {

REGISTER_COMPONENT(PangleProvider);

namespace {

using platform::SecondNetworkAd;

void Run(const AdCallback& f, const char* what) {
    if (f) RunGuarded(std::string("[Pangle] ") + what, f);
}

// Takes the action out before it runs, so it runs once.
void RunOnce(AdCallback& f, const char* what) {
    // The member is emptied before the call, not after it. A callback that starts another show may
    // store a new action in the same member, and clearing it afterwards would lose that action.
    // The explicit null is needed because a moved-from object is not guaranteed to be empty.
    AdCallback taken = std::move(f);
    f = nullptr;
    Run(taken, what);
}

} // namespace

double PangleProvider::ReadRevenue(const std::string& text) {
    return ParseRevenueText(text);
}

void PangleProvider::Init() {
    // Without an app id the SDK is not started, so no load is requested from here and IsAdReady
    // stays false.
    if (pangleAppId.empty()) return;
    Ref<PangleProvider> self(this);
    platform::SecondNetworkSdk::Instance().Start({pangleAppId, false},
                                                 [self](bool success, const std::string& message) {
                                                     // The start result arrives through a callback, so
                                                     // the provider is looked up again and the result is
                                                     // dropped if it no longer resolves.
                                                     if (PangleProvider* p = self.get())
                                                         p->OnSdkStarted(success, message);
                                                 });
    Log::Info("[Pangle] SDK Initialized");
}

void PangleProvider::OnDestroy() {
    // An ad object exists only after the first load of its format, so either pointer can be null
    // here.
    if (_interstitialAd) _interstitialAd->Destroy();
    if (_rewardedAd) _rewardedAd->Destroy();
}

// Loading begins whatever the start result was. With no adsConfig the active set is None. A format
// that is not enabled gets no ad object, and IsAdReady reports false for it.
void PangleProvider::OnSdkStarted(bool, const std::string&) {
    const auto* config = adsConfig.get();
    const AdsType active = config ? config->activeAds : AdsType::None;
    if (HasAdsType(active, AdsType::Interstitial)) LoadInterstitial();
    if (HasAdsType(active, AdsType::Rewarded)) LoadRewardedAd();
}

bool PangleProvider::IsAdReady(AdsType type) {
    if (type == AdsType::Rewarded) return _rewardedAd && _rewardedAd->IsLoaded();
    if (type == AdsType::Interstitial) return _interstitialAd && _interstitialAd->IsLoaded();
    return false;
}

// Once onStart has run, each path leads to onFinish: directly when the kind is unsupported or not
// loaded, otherwise from the dismissed or show-failed handler. The reward callback is kept for
// rewarded ads only; an interstitial request drops it.
void PangleProvider::ShowFullscreenAd(AdsType type, const std::string& placement, AdCallback onStart,
                                      AdCallback onFinish, AdCallback onReward) {
    // The handlers read the placement after this method has returned, so it is kept in a member.
    currentPlacement = placement;
    Run(onStart, "onStart");
    if (type == AdsType::Rewarded && IsAdReady(type)) {
        // Callbacks are stored and the revenue flag is cleared ahead of Show, so an event raised
        // during Show already finds the state of this request.
        _rewardedOnFinish = std::move(onFinish);
        _currentOnReward = std::move(onReward);
        rewardedRevenueSent = false;
        Log::Info("[Pangle] Showing Rewarded");
        _rewardedAd->Show();
        Analytic::LogAdShowStart(placement, AdsTypeName(AdsType::Rewarded), "pangle_mediation", "pangle");
    } else if (type == AdsType::Interstitial && IsAdReady(type)) {
        _interstitialOnFinish = std::move(onFinish);
        Log::Info("[Pangle] Showing Interstitial");
        _interstitialAd->Show();
        Analytic::LogAdShowStart(placement, AdsTypeName(AdsType::Interstitial), "pangle_mediation", "pangle");
    } else {
        Run(onFinish, "onFinish");
    }
}

// Delays a load by real seconds. The member pointer lets both formats share one routine, for
// example After(delay, &PangleProvider::LoadRewardedAd).
Routine PangleProvider::After(float seconds, void (PangleProvider::*load)()) {
    co_await WaitForSecondsRealtime{seconds};
    (this->*load)();
}

// Reads revenue from the ad object itself, so it must run before a reload destroys and replaces
// that ad. An unreadable amount counts as 0, and an empty currency is taken as USD. When
// RevenueInUsd gives no value, no event is sent.
void PangleProvider::SendImpression(const SecondNetworkAd& ad, const std::string& unit, AdsType format) {
    const double revenue = ReadRevenue(ad.GetRevenueInfo());
    const auto usd = RevenueInUsd(revenue, ad.GetRevenueCurrency().empty() ? "USD" : ad.GetRevenueCurrency(),
                                  std::string("[Pangle] ") + AdsTypeName(format));
    if (!usd) return;
    ImpressionData data;
    data.CountryCode = platform::AdNetworkProfile::Region();
    data.NetworkName = "pangle";
    data.AdMediation = platform::MediationNetwork::Custom;
    data.AdUnitIdentifier = unit;
    data.Placement = currentPlacement;
    data.Revenue = *usd;
    data.AdFormat = AdsTypeName(format);
    AnalyticsRevenueAds::SendEvent(data);
}

// Interstitial.

void PangleProvider::LoadInterstitial() {
    // The old ad is destroyed before its pointer is replaced. The handlers are attached before
    // Load, so even an immediate result reaches them.
    if (_interstitialAd) _interstitialAd->Destroy();
    _interstitialAd = SecondNetworkAd::Create(SecondNetworkAd::Kind::Interstitial, pangleInterId);
    _interstitialAd->OnAdLoaded.Add(this, &PangleProvider::OnInterstitialLoaded);
    _interstitialAd->OnAdLoadFailed.Add(this, &PangleProvider::OnInterstitialLoadFailed);
    _interstitialAd->OnAdShowFailed.Add(this, &PangleProvider::OnInterstitialShowFailed);
    _interstitialAd->OnAdDismissed.Add(this, &PangleProvider::OnInterstitialDismissed);
    _interstitialAd->Load({});
}

void PangleProvider::OnInterstitialLoaded() {
    Log::Info("[Pangle Interstitial] Loaded");
    // A success starts the count over, so the next failure is again attempt 1 and not a
    // continuation of the earlier series.
    interstitialRetryAttempt = 0;
}

void PangleProvider::OnInterstitialLoadFailed(const std::string& message) {
    Log::Info("[Pangle Interstitial] Load Fail: " + message);
    // The counter is raised first: the first failure asks for the delay of attempt 1, the second
    // for that of attempt 2. The two formats count separately, so trouble with one does not slow
    // the other.
    const float delay = RetryDelaySeconds(++interstitialRetryAttempt);
    StartRoutine(After(delay, &PangleProvider::LoadInterstitial));
}

void PangleProvider::OnInterstitialShowFailed(const std::string& message) {
    Log::Info("[Pangle Interstitial] Show Fail: " + message);
    // A failed show still ends the request for the caller. The ad is then replaced, without any
    // revenue report.
    RunOnce(_interstitialOnFinish, "onFinish");
    LoadInterstitial();
}

void PangleProvider::OnInterstitialDismissed() {
    Log::Info("[Pangle Interstitial] Dismissed");
    // Revenue and analytics come before onFinish because that callback may start another show,
    // which would overwrite currentPlacement. The reload comes last because it destroys the ad
    // whose revenue is read here.
    if (_interstitialAd) SendImpression(*_interstitialAd, pangleInterId, AdsType::Interstitial);
    Analytic::LogAdShowCompleted(currentPlacement, AdsTypeName(AdsType::Interstitial), "pangle", "pangle", 0);
    RunOnce(_interstitialOnFinish, "onFinish");
    LoadInterstitial();
}

// Rewarded.

void PangleProvider::LoadRewardedAd() {
    if (_rewardedAd) _rewardedAd->Destroy();
    _rewardedAd = SecondNetworkAd::Create(SecondNetworkAd::Kind::Rewarded, pangleRewardId);
    _rewardedAd->OnAdLoaded.Add(this, &PangleProvider::OnRewardedLoaded);
    _rewardedAd->OnAdLoadFailed.Add(this, &PangleProvider::OnRewardedLoadFailed);
    _rewardedAd->OnAdShowFailed.Add(this, &PangleProvider::OnRewardedShowFailed);
    _rewardedAd->OnRewardEarned.Add(this, &PangleProvider::OnRewardEarned);
    _rewardedAd->OnAdDismissed.Add(this, &PangleProvider::OnRewardedDismissed);
    _rewardedAd->Load({});
}

void PangleProvider::OnRewardedLoaded() {
    Log::Info("[Pangle Rewarded] Loaded");
    rewardedRetryAttempt = 0;
}

void PangleProvider::OnRewardedLoadFailed(const std::string& message) {
    Log::Info("[Pangle Rewarded] Load Fail: " + message);
    const float delay = RetryDelaySeconds(++rewardedRetryAttempt);
    StartRoutine(After(delay, &PangleProvider::LoadRewardedAd));
}

void PangleProvider::OnRewardedShowFailed(const std::string& message) {
    Log::Info("[Pangle Rewarded] Show Fail: " + message);
    // No reward is due for an ad that failed to show. Dropping the action also keeps it from being
    // paid out by a later show.
    _currentOnReward = nullptr;
    RunOnce(_rewardedOnFinish, "onFinish");
    LoadRewardedAd();
}

void PangleProvider::OnRewardEarned(const platform::SecondNetworkReward& reward) {
    Log::Info(fmt::format("[Pangle Rewarded] Reward Earned: {0}", reward.Amount));
    // The impression is reported at the reward, and the flag stops the dismissal from reporting it
    // again. Reward then close sends one event, from here; close without reward also sends one,
    // from OnRewardedDismissed.
    if (_rewardedAd && !rewardedRevenueSent) SendImpression(*_rewardedAd, pangleRewardId, AdsType::Rewarded);
    rewardedRevenueSent = true;
    Analytic::LogAdRewardReceived(currentPlacement, AdsTypeName(AdsType::Rewarded), "pangle", "pangle");
    // Runs once per show, even if the reward event is repeated. onFinish is left for the
    // dismissal, so the caller gets the reward first and the end of the request second.
    RunOnce(_currentOnReward, "onReward");
}

void PangleProvider::OnRewardedDismissed() {
    Log::Info("[Pangle Rewarded] Dismissed");
    // Closed before the reward: the impression was still paid.
    if (_rewardedAd && !rewardedRevenueSent) SendImpression(*_rewardedAd, pangleRewardId, AdsType::Rewarded);
    rewardedRevenueSent = true;
    Analytic::LogAdShowCompleted(currentPlacement, AdsTypeName(AdsType::Rewarded), "pangle", "pangle", 0);
    // An action still present here means that no reward was earned, so it is discarded. A reward
    // event has to come before the dismissal to be paid.
    _currentOnReward = nullptr;
    RunOnce(_rewardedOnFinish, "onFinish");
    LoadRewardedAd();
}

} // namespace Kestro::Ads
