/*
 * Runs one native ad through load, show, close and reload. Init creates the bridge, registers the
 * callback names and starts the first load; the plugin's messages then drive the state flags. The
 * full-screen shows pass through BeginShow, which admits one at a time and keeps its actions for
 * the opened and closed messages. A failed load, a close or a show without a loaded ad leads to
 * DelayLoadAd, which spaces the reloads out. Paid messages go to the revenue reports separately
 * from this cycle.
 */
#include "game/sdk/NativeAdObject.h"

#include "game/foundation/DebugCustom.h"
#include "game/sdk/AdmobImpressionData.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/AnalyticsRevenueAds.h"
#include "platform/ads/IAdProvider.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(NativeAdObject);
// The plugin reaches these methods by name, so the strings registered in Init must match them
// exactly; the compiler won't catch a rename on one side only.
INVOKABLE(NativeAdObject, OnNativeAdLoaded);
INVOKABLE(NativeAdObject, OnNativeAdOpened);
INVOKABLE(NativeAdObject, OnNativeAdLoadFail);
INVOKABLE(NativeAdObject, OnNativeAdClosed);
INVOKABLE(NativeAdObject, OnNativeAdPaid);
INVOKABLE(NativeAdObject, OnNativeAdClick);

void NativeAdObject::Init(const std::string& adId) {
    _adId = adId;
    _bridge = std::make_unique<NativeAdBridge>(gameObject());
    _bridge->SetAdLoadedListener("OnNativeAdLoaded");
    _bridge->SetAdOpenedListener("OnNativeAdOpened");
    _bridge->SetAdLoadFailListener("OnNativeAdLoadFail");
    _bridge->SetAdClosedListener("OnNativeAdClosed");
    _bridge->SetAdPaidListener("OnNativeAdPaid");
    _bridge->SetAdClickListener("OnNativeAdClick");
    // Last, so that the listeners are in place before the load can report its result.
    LoadAd();
}

void NativeAdObject::LoadAd() {
    // A reload timer that ends after an ad has already arrived stops here, and so does a call
    // before Init.
    if (isAdLoaded || !_bridge) return;
    _bridge->LoadNativeAd(_adId);
}

// On false the given actions are dropped and never run; a caller that waits for its closed action
// has to check the result.
bool NativeAdObject::BeginShow(AdAction onAdOpened, AdAction onAdClosed) {
    if (!_bridge) return false;
    if (!isAdLoaded) {
        // A show that comes too early also gets the next load going, if none is waiting.
        DelayLoadAd();
        return false;
    }
    // Refusing here keeps a second request from replacing the actions of the show under way.
    if (showPending || isShowingAd) return false;
    showPending = true;
    _onAdOpened = std::move(onAdOpened);
    _onAdClosed = std::move(onAdClosed);
    return true;
}

bool NativeAdObject::ShowAd(const std::string& placement, bool randomizeCloseButtonPosition,
                            AdAction onAdOpened, AdAction onAdClosed) {
    if (!BeginShow(std::move(onAdOpened), std::move(onAdClosed))) return false;
    _bridge->ShowNativeAd(placement, kCloseDelay, randomizeCloseButtonPosition);
    return true;
}

bool NativeAdObject::ShowAdDouble(const std::string& placement, const std::string& extraAdId,
                                  bool randomizeCloseButtonPosition, AdAction onAdOpened,
                                  AdAction onAdClosed) {
    if (!BeginShow(std::move(onAdOpened), std::move(onAdClosed))) return false;
    _bridge->ShowNativeAdDouble(placement, extraAdId, kCloseDelay, randomizeCloseButtonPosition);
    return true;
}

bool NativeAdObject::ShowAdCollapsible(const std::string& placement, int closeDelay, int clickDelay,
                                       bool randomizeCloseButtonPosition, AdAction onAdOpened,
                                       AdAction onAdClosed) {
    if (!BeginShow(std::move(onAdOpened), std::move(onAdClosed))) return false;
    _bridge->ShowNativeAdCollapsible(placement, closeDelay, clickDelay, randomizeCloseButtonPosition);
    return true;
}

void NativeAdObject::CloseAdCollapsible() {
    if (_bridge) _bridge->CloseNativeAdCollapsible();
}

void NativeAdObject::ShowAdBanner(int refreshInterval, AdAction onAdOpened, AdAction onAdClosed,
                                  NativeBannerPosition bannerPosition) {
    // Unlike the full-screen shows, a banner request without a loaded ad schedules no reload and
    // returns nothing to tell the caller.
    if (!isAdLoaded || !_bridge) return;
    _onAdOpened = std::move(onAdOpened);
    _onAdClosed = std::move(onAdClosed);
    bannerShown = true;
    _bridge->ShowNativeAdBanner(refreshInterval, bannerPosition);
}

void NativeAdObject::CloseAdBanner() {
    bannerShown = false;
    if (_bridge) _bridge->CloseNativeAdBanner();
}

int NativeAdObject::GetBannerHeight() {
    return isAdLoaded && _bridge ? _bridge->GetNativeBannerHeight() : 0;
}

void NativeAdObject::DelayLoadAd() {
    if (reloadPending) return;
    // With 3 earlier retries the wait is 2^3 = 8 s; with 9 the exponent is held at 6, giving 64 s.
    const float seconds = std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, _retryAttempt)));
    reloadPending = true;
    reload = StartRoutine(ReloadAfter(seconds));
    // Counted only when a reload is really scheduled, so repeated show attempts during one wait
    // don't lengthen the next.
    ++_retryAttempt;
}

Routine NativeAdObject::ReloadAfter(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    // Cleared before the load, so that a failure it reports can schedule the next reload.
    reloadPending = false;
    LoadAd();
}

void NativeAdObject::DebugLine(const std::string& message) const {
    DebugCustom::Log("[NativeAd] [" + _adId + "] " + message);
}

void NativeAdObject::OnNativeAdLoaded(const std::string& message) {
    DebugLine(message);
    isAdLoaded = true;
    // The next wait starts again from 2^0 = 1 s.
    _retryAttempt = 0;
}

void NativeAdObject::OnNativeAdOpened(const std::string& message) {
    DebugLine(message);
    showPending = false;
    if (_onAdOpened) RunGuarded("[NativeAd] opened action", _onAdOpened);
    isShowingAd = true;
}

void NativeAdObject::OnNativeAdLoadFail(const std::string& message) {
    DebugLine(message);
    // LoadAd skips while this is set, so it has to be cleared for the scheduled reload to do
    // anything.
    isAdLoaded = false;
    DelayLoadAd();
}

void NativeAdObject::OnNativeAdClosed(const std::string& message) {
    DebugLine(message);
    showPending = false;
    // Taken out first: a second close message finds nothing to run.
    AdAction closed = std::move(_onAdClosed);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _onAdClosed = nullptr;
    _onAdOpened = nullptr;
    // Runs before the flags below are cleared: after an opened show, isShowingAd is still true
    // here, so BeginShow refuses a new show started from inside the action.
    if (closed) RunGuarded("[NativeAd] closed action", closed);
    isAdLoaded = false;
    isShowingAd = false;
    bannerShown = false;
    DelayLoadAd();
}

void NativeAdObject::OnNativeAdClick(const std::string& message) {
    DebugLine(message);
}

void NativeAdObject::OnNativeAdPaid(const std::string& message) {
    DebugCustom::Log("[NativeAd] [" + _adId + "] AdPaid " + message);
    AdmobImpressionData data;
    std::string error;
    if (!AdmobImpressionData::FromJson(message, data, &error)) {
        Log::Warning("[NativeAd] [" + _adId + "] paid message not read, reported as 0: " + error);
        // Discards whatever the failed parse may have filled in.
        data = AdmobImpressionData{};
    }
    // A paid message while only the banner is up is the banner's.
    const bool banner = bannerShown && !showPending && !isShowingAd;
    ImpressionData impression;
    impression.AdUnitIdentifier = data.AdUnitIdentifier;
    impression.CountryCode = data.CountryCode;
    impression.Revenue = data.Revenue;
    // Empty network and placement names get fixed fallbacks, so none of the three reports below
    // receives a blank one.
    impression.NetworkName = data.NetworkName.empty() ? "admob" : data.NetworkName;
    impression.Placement = data.Placement.empty() ? "native_fullscreen" : data.Placement;
    impression.AdFormat = AdsTypeName(banner ? AdsType::Banner : AdsType::Interstitial);
    impression.AdMediation = platform::MediationNetwork::AdMob;
    DebugCustom::Log("[NativeAd] [" + _adId + "] AdMediation " +
                     platform::MediationNetworkName(impression.AdMediation));
    AnalyticsRevenueAds::SendEventRealtime(impression);
    AnalyticsRevenueAds::SendEventRevenueAF(impression);
    Analytic::LogAdShowCompleted(impression.Placement, impression.AdFormat, "native", "admob",
                                 impression.Revenue);
}
