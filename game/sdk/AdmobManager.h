#pragma once
// The ad network's own client, for two formats: the app-open ad and a bottom banner. Loads and reloads
// both with a growing delay after failures and reports their paid events as ad revenue.
//
// Beyond the SDK's contract: the banner counts as loaded only once an ad arrived, and a failed refresh
// keeps the view with its last ad (a new view is made only while none ever loaded); an app-open ad that
// fails to present still runs its finish action and reloads; paid events in another currency than US
// dollars are logged, not reported.
#include "game/Common.h"
#include "platform/ads/IAdProvider.h"
#include "platform/ads/NetworkSdk.h"

#include <memory>
#include <string>

namespace Kestro::Monetization::Ads::Admob {

class AdmobManager : public Behaviour {
public:
    COMPONENT_TYPE(AdmobManager)
    using AdCallback = std::function<void()>;

    std::shared_ptr<platform::NetworkAppOpenAd> appOpenAd;
    std::shared_ptr<platform::NetworkBannerView> bannerView;
    std::string aoaId = "stand-in-app-open";
    std::string bannerId = "stand-in-banner";
    std::string currentAOAPlacement = "game_open";
    double currentAOARevenue = 0;
    AdCallback currentOnFinishAOA;
    int aoaRetryAttempt = 0;
    int bannerRetryAttempt = 0;

    void Visit(Archive& a) override {
        a("aoaId", aoaId);
        a("bannerId", bannerId);
    }

    void Init();
    bool IsAOALoaded() const { return appOpenAd && appOpenAd->CanShowAd(); }
    // A banner view holds an ad.
    bool IsBannerAdLoaded() const { return bannerView && bannerLoaded; }
    void ShowAOA(const std::string& placement, AdCallback onFinish);
    void ShowBanner();
    void HideBanner();
    void LoadAOA();
    void LoadBanner();

protected:
    void OnDestroy() override;

private:
    Routine After(float seconds, void (AdmobManager::*load)());
    Routine RetryBanner(float seconds);
    void OnAppOpenPaid(const platform::NetworkAdValue& value);
    void OnAppOpenOpened();
    void OnAppOpenClosed();
    void OnAppOpenFailed(const platform::NetworkAdError& error);
    void OnBannerLoaded();
    void OnBannerLoadFailed(const platform::NetworkAdError& error);
    void OnBannerPaid(const platform::NetworkAdValue& value);
    void FinishAOA();
    void Report(const platform::NetworkAdValue& value, const std::string& unit, const std::string& placement,
                AdsType format);

    bool bannerLoaded = false;
    RoutineHandle bannerRetry;
};

} // namespace Kestro::Monetization::Ads::Admob
