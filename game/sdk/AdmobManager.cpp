/*
 * Runs the app-open ad and the banner as two separate load, show and retry cycles, both started
 * once the SDK reports that it is initialized. The app-open ad serves one showing: closing or
 * failing to present runs the stored finish action and loads the next one. The banner view stays
 * and is rebuilt only through LoadBanner. Paid events of both formats go through Report, which
 * turns them into one analytics record.
 */
#include "game/sdk/AdmobManager.h"

#include "game/sdk/AdRevenue.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/AnalyticsRevenueAds.h"
#include "platform/ads/AdNetworkProfile.h"

#include <fmt/format.h>

namespace Kestro::Monetization::Ads::Admob {

REGISTER_COMPONENT(AdmobManager);

namespace {

constexpr const char* kPlatform = "admob";
constexpr const char* kNetwork = "admob_mediation";

} // namespace

void AdmobManager::Init() {
    // The SDK may answer after this component is destroyed; the reference then reads null and the
    // callback does nothing.
    Ref<AdmobManager> self(this);
    platform::NetworkSdk::Instance().Initialize([self] {
        AdmobManager* m = self.get();
        if (!m) return;
        Log::Info("Admob Official SDK Initialized.");
        m->LoadAOA();
        m->LoadBanner();
    });
}

void AdmobManager::OnDestroy() {
    if (appOpenAd) appOpenAd->Destroy();
    if (bannerView) bannerView->Destroy();
}

// LoadBanner stops whatever bannerRetry names, which would be this very routine while it is still
// running, so the handle is emptied before the call.
Routine AdmobManager::RetryBanner(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    bannerRetry = {}; // this routine ends here; nothing to stop
    LoadBanner();
}

Routine AdmobManager::After(float seconds, void (AdmobManager::*load)()) {
    co_await WaitForSecondsRealtime{seconds};
    (this->*load)();
}

void AdmobManager::Report(const platform::NetworkAdValue& value, const std::string& unit,
                          const std::string& placement, AdsType format) {
    // Amounts arrive in micro-units: 12,500 in USD is reported as 0.0125. Any other currency ends
    // here with the warning, before a record is built.
    const auto usd = Kestro::Ads::RevenueInUsd(Kestro::Ads::FromMicros(value.Value), value.CurrencyCode,
                                               std::string("Admob ") + AdsTypeName(format));
    if (!usd) return;
    ImpressionData data;
    data.CountryCode = platform::AdNetworkProfile::Region();
    data.NetworkName = kNetwork;
    data.AdMediation = platform::MediationNetwork::AdMob;
    data.AdUnitIdentifier = unit;
    data.Placement = placement;
    data.Revenue = *usd;
    data.AdFormat = AdsTypeName(format);
    AnalyticsRevenueAds::SendEvent(data);
}

// App-open.

void AdmobManager::LoadAOA() {
    // The old ad is released before the request goes out, so IsAOALoaded is false until the new
    // one arrives.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    Ref<AdmobManager> self(this);
    platform::NetworkAppOpenAd::Load(
        aoaId, {},
        [self](std::shared_ptr<platform::NetworkAppOpenAd> ad, const platform::NetworkAdError* error) {
            AdmobManager* m = self.get();
            if (!m) return;
            if (ad && !error) {
                // The next failure starts again from the shortest delay.
                m->aoaRetryAttempt = 0;
                m->appOpenAd = ad;
                ad->OnAdFullScreenContentOpened.Add(m, &AdmobManager::OnAppOpenOpened);
                ad->OnAdFullScreenContentClosed.Add(m, &AdmobManager::OnAppOpenClosed);
                ad->OnAdFullScreenContentFailed.Add(m, &AdmobManager::OnAppOpenFailed);
                ad->OnAdPaid.Add(m, &AdmobManager::OnAppOpenPaid);
                return;
            }
            // Counted before the delay is computed, so the first failure waits 2 seconds, the
            // second 4, and from the sixth on 64.
            ++m->aoaRetryAttempt;
            const float delay = Kestro::Ads::RetryDelaySeconds(m->aoaRetryAttempt);
            Log::Warning(fmt::format("Admob AOA Load Failed: {0}. Retry in {1}s",
                                     error ? error->GetMessage() : "no ad", static_cast<int>(delay)));
            m->StartRoutine(m->After(delay, &AdmobManager::LoadAOA));
        });
}

void AdmobManager::ShowAOA(const std::string& placement, AdCallback onFinish) {
    if (!IsAOALoaded()) {
        // Nothing to show: the request still ends.
        if (onFinish) RunGuarded("[Admob] onFinish", onFinish);
        return;
    }
    // Placement, finish action and revenue are set before Show because the ad's event handlers
    // read them.
    currentAOAPlacement = placement;
    currentOnFinishAOA = std::move(onFinish);
    // Cleared so that an ad without a paid event completes with 0 and not with the previous ad's
    // revenue.
    currentAOARevenue = 0;
    appOpenAd->Show();
}

void AdmobManager::OnAppOpenOpened() {
    Analytic::LogAdShowStart(currentAOAPlacement, AdsTypeName(AdsType::AOA), kPlatform, kNetwork);
}

void AdmobManager::FinishAOA() {
    // Taken out of the member before it runs: a repeated close finds nothing to call, and a finish
    // action that requests another ad can store its own callback without losing it.
    AdCallback finish = std::move(currentOnFinishAOA);
    currentOnFinishAOA = nullptr;
    if (finish) RunGuarded("[Admob] onFinish", finish);
}

void AdmobManager::OnAppOpenClosed() {
    // Logged before the finish action, while placement and revenue still belong to this ad.
    Analytic::LogAdShowCompleted(currentAOAPlacement, AdsTypeName(AdsType::AOA), kPlatform, kNetwork,
                                 currentAOARevenue);
    FinishAOA();
    LoadAOA();
}

void AdmobManager::OnAppOpenFailed(const platform::NetworkAdError& error) {
    Log::Warning("Admob AOA failed to show: " + error.GetMessage());
    // An ad that never presented logs no completion, but its caller still gets the finish.
    FinishAOA();
    LoadAOA();
}

void AdmobManager::OnAppOpenPaid(const platform::NetworkAdValue& value) {
    currentAOARevenue = Kestro::Ads::FromMicros(value.Value);
    Report(value, aoaId, currentAOAPlacement, AdsType::AOA);
}

// Banner.

void AdmobManager::LoadBanner() {
    // Drops a pending retry, which would otherwise replace the view created here a little later.
    StopRoutine(bannerRetry);
    bannerRetry = {};
    if (bannerView) bannerView->Destroy();
    // The new view holds no ad yet; until one arrives, a failure takes the retry path in
    // OnBannerLoadFailed.
    bannerLoaded = false;
    bannerView = platform::NetworkBannerView::Create(bannerId, platform::kNetworkBannerSize,
                                                     platform::NetworkAdPosition::Bottom);
    // Handlers are attached before LoadAd so that an early result is not missed.
    bannerView->OnBannerAdLoadFailed.Add(this, &AdmobManager::OnBannerLoadFailed);
    bannerView->OnBannerAdLoaded.Add(this, &AdmobManager::OnBannerLoaded);
    bannerView->OnAdPaid.Add(this, &AdmobManager::OnBannerPaid);
    bannerView->LoadAd({});
    // Keeps the loading banner off screen until ShowBanner is called.
    bannerView->Hide();
}

void AdmobManager::OnBannerLoaded() {
    // The view's own refresh filled first: the new view due is not needed.
    StopRoutine(bannerRetry);
    bannerRetry = {};
    bannerRetryAttempt = 0;
    bannerLoaded = true;
}

void AdmobManager::OnBannerLoadFailed(const platform::NetworkAdError& error) {
    ++bannerRetryAttempt;
    if (bannerLoaded) {
        // A failed refresh: the view keeps its last ad and refreshes again by itself.
        Log::Warning("Admob Banner refresh failed: " + error.GetMessage() + ". Keeping the last ad");
        return;
    }
    const float delay = Kestro::Ads::RetryDelaySeconds(bannerRetryAttempt);
    Log::Warning(fmt::format("Admob Banner Load Failed: {0}. Retry in {1}s", error.GetMessage(),
                             static_cast<int>(delay)));
    // Leaves at most one retry due, even when failures come in quick succession.
    StopRoutine(bannerRetry);
    bannerRetry = StartRoutine(RetryBanner(delay));
}

void AdmobManager::OnBannerPaid(const platform::NetworkAdValue& value) {
    Report(value, bannerId, "banner", AdsType::Banner);
    // The banner has no opened handler here, so each paid event also counts as a show start,
    // including one whose currency Report turned down.
    Analytic::LogAdShowStart("banner", AdsTypeName(AdsType::Banner), kPlatform, kNetwork);
}

void AdmobManager::ShowBanner() {
    // Null until the first LoadBanner, which Init runs only after the SDK has initialized.
    if (!bannerView) {
        Log::Error(">>> ADMOB: bannerView LÀ NULL, KHÔNG THỂ SHOW!");
        return;
    }
    Log::Info(">>> ADMOB: ĐANG GỌI Show() CHO BANNER");
    bannerView->Show();
}

void AdmobManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

} // namespace Kestro::Monetization::Ads::Admob
