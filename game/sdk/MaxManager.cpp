/*
 * Adapts the MAX mediation SDK to the game's ad facade. Init() copies the unit ids and starts the
 * SDK; once that reports ready, each format enabled in the ads config subscribes its handlers and
 * requests or creates its first ad. Full-screen formats then run in a loop: a load resets the
 * retry counter, a failed load schedules another, and a hidden or failed show is reported to the
 * facade and followed by a new load. Paid impressions from the interstitial, rewarded, banner and
 * app-open formats go to revenue analytics in US dollars.
 */
#include "game/sdk/MaxManager.h"

#include "game/sdk/AdManager.h"
#include "game/sdk/AdRevenue.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/AnalyticsRevenueAds.h"
#include "game/sdk/KestroSDKManager.h"

REGISTER_COMPONENT(MaxManager);

namespace {

using Kestro::Monetization::Ads::AdManager;

// Platform name attached to every ad show and reward event logged from here.
constexpr const char* kPlatform = "applovin";

platform::MediationSdk& Sdk() {
    return platform::MediationSdk::Instance();
}

} // namespace

// The SDK root's facade, else the one above this object.
AdManager* MaxManager::Facade() const {
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    // A root that exists but has no ad manager set also falls through to the parent lookup, so the
    // result is null only when both routes fail.
    if (AdManager* ads = sdk ? sdk->AdsManager() : nullptr) return ads;
    return GetComponentInParent<AdManager>();
}

void MaxManager::Init() {
    // The ids are copied before the SDK starts because the first loads, made from the ready
    // handler, already use them.
    interstitialAdUnitId = maxConfig.AndroidInterstitialID();
    rewardedAdUnitId = maxConfig.AndroidRewardedVideoID();
    bannerAdUnitId = maxConfig.AndroidBannerID();
    appOpenAdUnitId = maxConfig.AndroidAppOpenAdID();
    // Subscribed before InitializeSdk() so that a ready event raised during the call still
    // arrives.
    Sdk().OnSdkInitializedEvent.Add(this, &MaxManager::OnSdkInitialized);
    Sdk().InitializeSdk();
}

void MaxManager::OnDestroy() {
    // The SDK is a shared instance whose events hold handlers bound to this object, so all of them
    // must go before it is destroyed. RemoveAll() is used for every format, whether or not the
    // config enabled it.
    platform::MediationSdk& sdk = Sdk();
    sdk.OnSdkInitializedEvent.RemoveAll(this);
    for (auto* e : {&sdk.Interstitial, &sdk.Rewarded, &sdk.AppOpen}) {
        e->OnAdLoadedEvent.RemoveAll(this);
        e->OnAdLoadFailedEvent.RemoveAll(this);
        e->OnAdDisplayFailedEvent.RemoveAll(this);
        e->OnAdDisplayedEvent.RemoveAll(this);
        e->OnAdClickedEvent.RemoveAll(this);
        e->OnAdHiddenEvent.RemoveAll(this);
        e->OnAdRevenuePaidEvent.RemoveAll(this);
        e->OnAdReceivedRewardEvent.RemoveAll(this);
    }
    // Sticky formats are handled apart because they subscribe to only these four events. A handler
    // added in one of the Initialize methods needs its removal in the matching loop.
    for (auto* e : {&sdk.Banner, &sdk.MRec}) {
        e->OnAdLoadedEvent.RemoveAll(this);
        e->OnAdLoadFailedEvent.RemoveAll(this);
        e->OnAdClickedEvent.RemoveAll(this);
        e->OnAdRevenuePaidEvent.RemoveAll(this);
    }
}

void MaxManager::OnSdkInitialized() {
    // Runs once: a repeated ready event would otherwise subscribe every handler again and double
    // each report.
    Sdk().OnSdkInitializedEvent.Remove(this, &MaxManager::OnSdkInitialized);
    Log::Info("Max SDK initialized");
    const auto* config = adsConfig.get();
    // activeAds can combine several kinds, and each is tested separately. With interstitial and
    // banner set, those two start and the other three stay without handlers or loads. A missing
    // config counts as None.
    const AdsType active = config ? config->activeAds : AdsType::None;
    if (!config) Log::Error("[Max] AdsConfig is not set; no ad format starts");
    if (HasAdsType(active, AdsType::Interstitial)) InitializeInterstitialAds();
    if (HasAdsType(active, AdsType::Rewarded)) InitializeRewardedAds();
    if (HasAdsType(active, AdsType::Banner)) InitializeBannerAds();
    if (HasAdsType(active, AdsType::MRec)) InitializeMRecAds();
    if (HasAdsType(active, AdsType::AOA)) InitializeAppOpenAds();
}

void MaxManager::Report(AdsType format, AdManager::AdapterReport what) {
    AdManager* ads = Facade();
    // The provider component sits on this same object. It is passed along so the facade knows
    // which ad source the report comes from; without it, or without a facade, the report is
    // dropped with a warning.
    auto* provider = GetComponent<Kestro::Ads::IAdProvider>();
    if (!ads || !provider) {
        Log::Warning(std::string("[Max] no facade or provider to report ") + AdsTypeName(format) + " to");
        return;
    }
    ads->Report(provider, format, what);
}

// Facade callbacks that name no format.

void MaxManager::OnStartWatchFullscreenAds() {
    Log::Info("Max OnStartWatchFullscreenAds");
    // This and the two methods below call the facade directly, with no provider or format. The SDK
    // handlers further down go through Report() instead.
    if (AdManager* ads = Facade()) ads->InvokeStartFullscreenAds();
}

void MaxManager::OnFinishWatchFullscreenAds() {
    Log::Info("Max OnFinishWatchFullscreenAds");
    if (AdManager* ads = Facade()) ads->InvokeFinishFullscreenAds();
}

void MaxManager::OnGetReward() {
    if (AdManager* ads = Facade()) ads->InvokeGetRewardedAds();
}

// Loads and shows.

bool MaxManager::IsInterstitialLoaded() {
    // The wrappers from here to HideBanner() pass the unit ids copied in Init(), so Init() has to
    // come first.
    return Sdk().IsInterstitialReady(interstitialAdUnitId);
}
void MaxManager::LoadInterstitial() {
    // Called for the first load, after each hidden or failed show, and by LoadAfter() when a retry
    // is due.
    Sdk().LoadInterstitial(interstitialAdUnitId);
}
void MaxManager::ShowInterstitial(const std::string& placement) {
    Sdk().ShowInterstitial(interstitialAdUnitId, placement);
}
bool MaxManager::IsRewardedAdLoaded() {
    return Sdk().IsRewardedAdReady(rewardedAdUnitId);
}
void MaxManager::LoadRewardedAd() {
    Sdk().LoadRewardedAd(rewardedAdUnitId);
}
void MaxManager::ShowRewardedAd(const std::string& placement) {
    Sdk().ShowRewardedAd(rewardedAdUnitId, placement);
}
bool MaxManager::IsAOALoaded() {
    return Sdk().IsAppOpenAdReady(appOpenAdUnitId);
}
void MaxManager::LoadAOA() {
    Sdk().LoadAppOpenAd(appOpenAdUnitId);
}
void MaxManager::ShowAOA(const std::string& placement) {
    Sdk().ShowAppOpenAd(appOpenAdUnitId, placement);
}
void MaxManager::ShowBanner() {
    Sdk().ShowBanner(bannerAdUnitId);
}
void MaxManager::HideBanner() {
    Sdk().HideBanner(bannerAdUnitId);
}

// Takes the format by value because the routine resumes long after RetryLater() has returned.
Routine MaxManager::LoadAfter(Format format, float seconds) {
    // Waits in real time, so a game paused through its time scale still retries.
    co_await WaitForSecondsRealtime{seconds};
    switch (format) {
    case Format::Interstitial:
        LoadInterstitial();
        break;
    case Format::Rewarded:
        LoadRewardedAd();
        break;
    case Format::AOA:
        LoadAOA();
        break;
    }
}

// Shared by the three full-screen formats, each passing its own counter by reference. Two failures
// in a row make it 1 and then 2; a successful load sets it back to 0, so the next failure starts
// again from 1.
void MaxManager::RetryLater(Format format, int& attempt, const char* what, Error error) {
    // Raised before the delay is computed, so the first failure asks for the delay of attempt 1,
    // not 0.
    ++attempt;
    const float delay = Kestro::Ads::RetryDelaySeconds(attempt);
    // The log drops the fraction: a delay of 2.5 seconds prints as 2s, while the routine waits the
    // full time.
    Log::Info(std::string(what) + " failed to load with error code: " + error.CodeName() + ". Retry in " +
              std::to_string(static_cast<int>(delay)) + "s");
    StartRoutine(LoadAfter(format, delay));
}

void MaxManager::ReportRevenue(Info info, AdsType format) {
    const auto usd =
        Kestro::Ads::RevenueInUsd(info.Revenue, info.Currency, std::string("Max ") + AdsTypeName(format));
    // No dollar amount means no event at all, rather than an impression recorded with a wrong or
    // zero revenue.
    if (!usd) return;
    ImpressionData data;
    data.CountryCode = Sdk().CountryCode();
    data.NetworkName = info.NetworkName;
    data.AdMediation = platform::MediationNetwork::Max;
    data.AdUnitIdentifier = info.AdUnitIdentifier;
    data.Placement = info.Placement;
    data.Revenue = *usd;
    data.AdFormat = AdsTypeName(format);
    // The same record goes out twice, once to each analytics route, so both receive the same
    // converted amount.
    AnalyticsRevenueAds::SendEventRealtime(data);
    AnalyticsRevenueAds::SendEventRevenueAF(data);
}

// Interstitial.

void MaxManager::InitializeInterstitialAds() {
    auto& e = Sdk().Interstitial;
    e.OnAdLoadedEvent.Add(this, &MaxManager::OnInterstitialLoaded);
    e.OnAdLoadFailedEvent.Add(this, &MaxManager::OnInterstitialLoadFailed);
    e.OnAdDisplayFailedEvent.Add(this, &MaxManager::OnInterstitialDisplayFailed);
    e.OnAdHiddenEvent.Add(this, &MaxManager::OnInterstitialHidden);
    e.OnAdRevenuePaidEvent.Add(this, &MaxManager::OnInterstitialRevenuePaid);
    e.OnAdDisplayedEvent.Add(this, &MaxManager::OnInterstitialDisplayed);
    // Loading comes after all subscriptions, so that a result delivered at once still finds its
    // handler.
    LoadInterstitial();
}

void MaxManager::OnInterstitialLoaded(Unit, Info) {
    Log::Info("Max Interstitial loaded");
    // Ends the failure streak, so the next failed load starts from the first delay again.
    interstitialRetryAttempt = 0;
}

void MaxManager::OnInterstitialLoadFailed(Unit, Error error) {
    RetryLater(Format::Interstitial, interstitialRetryAttempt, "Max Interstitial", error);
}

void MaxManager::OnInterstitialDisplayFailed(Unit, Error error, Info) {
    Log::Info("Max Interstitial failed to display with error code: " + error.CodeName());
    Report(AdsType::Interstitial, AdManager::AdapterReport::DisplayFailed); // the caller's request ends here
    // Requests a replacement immediately; the retry delay applies only if this new load fails too.
    LoadInterstitial();
}

void MaxManager::OnInterstitialDisplayed(Unit, Info info) {
    Log::Info("Max Interstitial displayed");
    // Tells the facade that the ad is really on screen. Asking the SDK to show does not prove
    // that, since the show can still end in the display-failed handler.
    Report(AdsType::Interstitial, AdManager::AdapterReport::Shown);
    Analytic::LogAdShowStart(info.Placement, AdsTypeName(AdsType::Interstitial), kPlatform, info.NetworkName);
}

void MaxManager::OnInterstitialHidden(Unit, Info info) {
    Log::Info("Max Interstitial hidden");
    // The close is reported before the next load starts, so the facade deals with the finished ad
    // first.
    Report(AdsType::Interstitial, AdManager::AdapterReport::Closed);
    LoadInterstitial();
    Analytic::LogAdShowCompleted(info.Placement, AdsTypeName(AdsType::Interstitial), kPlatform,
                                 info.NetworkName, info.Revenue);
}

void MaxManager::OnInterstitialRevenuePaid(Unit, Info info) {
    Log::Info("Max Interstitial revenue paid");
    ReportRevenue(info, AdsType::Interstitial);
}

// Rewarded.

void MaxManager::InitializeRewardedAds() {
    auto& e = Sdk().Rewarded;
    e.OnAdLoadedEvent.Add(this, &MaxManager::OnRewardedLoaded);
    e.OnAdLoadFailedEvent.Add(this, &MaxManager::OnRewardedLoadFailed);
    e.OnAdDisplayFailedEvent.Add(this, &MaxManager::OnRewardedDisplayFailed);
    e.OnAdDisplayedEvent.Add(this, &MaxManager::OnRewardedDisplayed);
    e.OnAdClickedEvent.Add(this, &MaxManager::OnRewardedClicked);
    e.OnAdHiddenEvent.Add(this, &MaxManager::OnRewardedHidden);
    e.OnAdReceivedRewardEvent.Add(this, &MaxManager::OnRewardedReceivedReward);
    e.OnAdRevenuePaidEvent.Add(this, &MaxManager::OnRewardedRevenuePaid);
    // Same order as for interstitials: handlers first, then the first load.
    LoadRewardedAd();
}

void MaxManager::OnRewardedLoaded(Unit, Info) {
    Log::Info("Max Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void MaxManager::OnRewardedLoadFailed(Unit, Error error) {
    RetryLater(Format::Rewarded, rewardedRetryAttempt, "Max Rewarded ad", error);
}

void MaxManager::OnRewardedDisplayFailed(Unit, Error error, Info) {
    Log::Info("Max Rewarded ad failed to display with error code: " + error.CodeName());
    // Ends the request without a Rewarded report, so a failed show earns the player nothing.
    Report(AdsType::Rewarded, AdManager::AdapterReport::DisplayFailed);
    LoadRewardedAd();
}

void MaxManager::OnRewardedDisplayed(Unit, Info info) {
    Log::Info("Max Rewarded ad displayed");
    Report(AdsType::Rewarded, AdManager::AdapterReport::Shown);
    Analytic::LogAdShowStart(info.Placement, AdsTypeName(AdsType::Rewarded), kPlatform, info.NetworkName);
}

void MaxManager::OnRewardedClicked(Unit, Info) {
    Log::Info("Max Rewarded ad clicked");
}

void MaxManager::OnRewardedHidden(Unit, Info info) {
    Log::Info("Max Rewarded ad hidden");
    // Closing says nothing about the reward. A player who leaves early produces this report alone,
    // because Rewarded is sent only by the handler for the SDK's reward event.
    Report(AdsType::Rewarded, AdManager::AdapterReport::Closed);
    LoadRewardedAd();
    Analytic::LogAdShowCompleted(info.Placement, AdsTypeName(AdsType::Rewarded), kPlatform, info.NetworkName,
                                 info.Revenue);
}

void MaxManager::OnRewardedReceivedReward(Unit, const platform::MediationReward&, Info info) {
    Log::Info("Max Rewarded ad received reward");
    Report(AdsType::Rewarded, AdManager::AdapterReport::Rewarded);
    Analytic::LogAdRewardReceived(info.Placement, AdsTypeName(AdsType::Rewarded), kPlatform,
                                  info.NetworkName);
}

void MaxManager::OnRewardedRevenuePaid(Unit, Info info) {
    Log::Info("Max Rewarded ad revenue paid");
    ReportRevenue(info, AdsType::Rewarded);
}

// Banner and medium rectangle.

void MaxManager::InitializeBannerAds() {
    auto& e = Sdk().Banner;
    e.OnAdLoadedEvent.Add(this, &MaxManager::OnBannerLoaded);
    e.OnAdLoadFailedEvent.Add(this, &MaxManager::OnBannerLoadFailed);
    e.OnAdClickedEvent.Add(this, &MaxManager::OnBannerClicked);
    e.OnAdRevenuePaidEvent.Add(this, &MaxManager::OnBannerRevenuePaid);
    // The banner must exist before its background colour is set, as both calls address it by the
    // same unit id.
    Sdk().CreateBanner(bannerAdUnitId, platform::MediationBannerPosition::BottomCenter);
    Sdk().SetBannerBackgroundColor(bannerAdUnitId, maxConfig.BannerBgColor);
}

void MaxManager::OnBannerLoaded(Unit, Info) {
    Log::Info("Banner ad loaded");
    // Stays true after a later failed refresh, because the failure handler leaves it alone; the
    // last ad remains usable.
    _isBannerLoaded = true;
}

void MaxManager::OnBannerLoadFailed(Unit, Error error) {
    // The SDK refreshes on its own and keeps the last ad it had on screen.
    Log::Info("Banner ad failed to load with error code: " + error.CodeName());
}

void MaxManager::OnBannerClicked(Unit, Info) {
    Log::Info("Banner ad clicked");
}

void MaxManager::OnBannerRevenuePaid(Unit, Info info) {
    Log::Info("Banner ad revenue paid");
    ReportRevenue(info, AdsType::Banner);
    // Banners have no displayed handler, so a paid impression stands in for the start of a show:
    // three paid refreshes log three starts. This happens even when ReportRevenue() sends nothing
    // for lack of a dollar amount.
    Analytic::LogAdShowStart(info.Placement, AdsTypeName(AdsType::Banner), kPlatform, info.NetworkName);
}

void MaxManager::InitializeMRecAds() {
    // Like the banner, this format has no displayed or hidden handlers and sends no reports to the
    // facade.
    auto& e = Sdk().MRec;
    e.OnAdLoadedEvent.Add(this, &MaxManager::OnMRecLoaded);
    e.OnAdLoadFailedEvent.Add(this, &MaxManager::OnMRecLoadFailed);
    e.OnAdClickedEvent.Add(this, &MaxManager::OnMRecClicked);
    e.OnAdRevenuePaidEvent.Add(this, &MaxManager::OnMRecRevenuePaid);
    Sdk().CreateMRec(mRecAdUnitId, platform::MediationBannerPosition::BottomCenter);
}

void MaxManager::OnMRecLoaded(Unit, Info) {
    Log::Info("MRec ad loaded");
}
void MaxManager::OnMRecLoadFailed(Unit, Error error) {
    Log::Info("MRec ad failed to load with error code: " + error.CodeName());
}
void MaxManager::OnMRecClicked(Unit, Info) {
    Log::Info("MRec ad clicked");
}
void MaxManager::OnMRecRevenuePaid(Unit, Info) {
    Log::Info("MRec ad revenue paid");
}

// App-open.

void MaxManager::InitializeAppOpenAds() {
    auto& e = Sdk().AppOpen;
    e.OnAdLoadedEvent.Add(this, &MaxManager::OnAppOpenLoaded);
    e.OnAdLoadFailedEvent.Add(this, &MaxManager::OnAppOpenLoadFailed);
    e.OnAdDisplayFailedEvent.Add(this, &MaxManager::OnAppOpenDisplayFailed);
    e.OnAdHiddenEvent.Add(this, &MaxManager::OnAppOpenHidden);
    e.OnAdRevenuePaidEvent.Add(this, &MaxManager::OnAppOpenRevenuePaid);
    e.OnAdDisplayedEvent.Add(this, &MaxManager::OnAppOpenDisplayed);
    // The first app-open ad is requested as soon as the handlers are in place, so one can be ready
    // before the facade asks for it.
    LoadAOA();
}

void MaxManager::OnAppOpenLoaded(Unit, Info) {
    Log::Info("Max AppOpen loaded");
    // App-open keeps its own counter, so failures of other formats do not lengthen its delay.
    aoaRetryAttempt = 0;
}

void MaxManager::OnAppOpenLoadFailed(Unit, Error error) {
    RetryLater(Format::AOA, aoaRetryAttempt, "Max AppOpen", error);
}

void MaxManager::OnAppOpenDisplayFailed(Unit, Error error, Info) {
    Log::Info("Max AppOpen failed to display with error code: " + error.CodeName());
    // Reported before reloading, as with the other full-screen formats, so the facade is not left
    // waiting for a close that will not come.
    Report(AdsType::AOA, AdManager::AdapterReport::DisplayFailed);
    LoadAOA();
}

void MaxManager::OnAppOpenDisplayed(Unit, Info info) {
    Log::Info("Max AppOpen displayed");
    Report(AdsType::AOA, AdManager::AdapterReport::Shown);
    Analytic::LogAdShowStart(info.Placement, AdsTypeName(AdsType::AOA), kPlatform, info.NetworkName);
}

void MaxManager::OnAppOpenHidden(Unit, Info) {
    Log::Info("Max AppOpen hidden");
    Report(AdsType::AOA, AdManager::AdapterReport::Closed); // app-open requests carry no caller callbacks
    // A shown ad is used up, so the next one is requested right away to be ready for the following
    // show.
    LoadAOA();
}

void MaxManager::OnAppOpenRevenuePaid(Unit, Info info) {
    Log::Info("Max AppOpen revenue paid");
    ReportRevenue(info, AdsType::AOA);
}
