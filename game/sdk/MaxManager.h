#pragma once
// The mediation adapter: starts the mediation SDK, loads each enabled format, reloads after failures
// with a growing delay, reports shows, rewards and paid revenue, and reports each format's open, reward,
// close and display failure to the ad facade as its provider's, so each reaches the request of that
// format the facade handed to this provider, even while another full-screen ad is up.
//
// Beyond the SDK's own contract: a display failure ends the facade's request (its finish runs once);
// app-open load failures retry like the other formats, and an app-open close ends its request; a banner
// counts as loaded from its first fill on, since a failed refresh leaves the last ad on screen; paid
// events in another currency than US dollars are logged, not reported.
#include "game/Common.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/AdsConfig.h"
#include "game/sdk/IMediationController.h"
#include "game/sdk/MaxConfig.h"
#include "platform/ads/MediationSdk.h"

#include <string>

class MaxManager : public Behaviour, public Kestro::Ads::IMediationController {
public:
    COMPONENT_TYPE(MaxManager)

    Kestro::Monetization::AdsDatabase::MaxConfig maxConfig;
    AssetRef<Kestro::Monetization::AdsDatabase::AdsConfig> adsConfig;
    std::string interstitialAdUnitId, rewardedAdUnitId, bannerAdUnitId, appOpenAdUnitId;
    std::string mRecAdUnitId;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int aoaRetryAttempt = 0;

    void Visit(Archive& a) override {
        a("maxConfig", maxConfig);
        a("adsConfig", adsConfig);
        a("mRecAdUnitId", mRecAdUnitId);
    }

    void Init() override;
    void OnStartWatchFullscreenAds() override;
    void OnFinishWatchFullscreenAds() override;
    void OnGetReward() override;
    bool IsInterstitialLoaded() override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsRewardedAdLoaded() override;
    void LoadRewardedAd() override;
    void ShowRewardedAd(const std::string& placement) override;
    bool IsBannerAdLoaded() override { return _isBannerLoaded; }
    void ShowBanner() override;
    void HideBanner() override;
    bool IsAOALoaded() override;
    void LoadAOA() override;
    void ShowAOA(const std::string& placement) override;

protected:
    void OnDestroy() override;

private:
    using Unit = const std::string&;
    using Info = const platform::MediationAdInfo&;
    using Error = const platform::MediationErrorInfo&;
    enum class Format { Interstitial, Rewarded, AOA };

    Kestro::Monetization::Ads::AdManager* Facade() const;
    // Tells the facade what happened to this provider's ad of `format`.
    void Report(AdsType format, Kestro::Monetization::Ads::AdManager::AdapterReport what);
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void InitializeAppOpenAds();
    Routine LoadAfter(Format format, float seconds);
    void RetryLater(Format format, int& attempt, const char* what, Error error);
    void ReportRevenue(Info info, AdsType format);

    void OnInterstitialLoaded(Unit unit, Info info);
    void OnInterstitialLoadFailed(Unit unit, Error error);
    void OnInterstitialDisplayFailed(Unit unit, Error error, Info info);
    void OnInterstitialDisplayed(Unit unit, Info info);
    void OnInterstitialHidden(Unit unit, Info info);
    void OnInterstitialRevenuePaid(Unit unit, Info info);
    void OnRewardedLoaded(Unit unit, Info info);
    void OnRewardedLoadFailed(Unit unit, Error error);
    void OnRewardedDisplayFailed(Unit unit, Error error, Info info);
    void OnRewardedDisplayed(Unit unit, Info info);
    void OnRewardedClicked(Unit unit, Info info);
    void OnRewardedHidden(Unit unit, Info info);
    void OnRewardedReceivedReward(Unit unit, const platform::MediationReward& reward, Info info);
    void OnRewardedRevenuePaid(Unit unit, Info info);
    void OnBannerLoaded(Unit unit, Info info);
    void OnBannerLoadFailed(Unit unit, Error error);
    void OnBannerClicked(Unit unit, Info info);
    void OnBannerRevenuePaid(Unit unit, Info info);
    void OnMRecLoaded(Unit unit, Info info);
    void OnMRecLoadFailed(Unit unit, Error error);
    void OnMRecClicked(Unit unit, Info info);
    void OnMRecRevenuePaid(Unit unit, Info info);
    void OnAppOpenLoaded(Unit unit, Info info);
    void OnAppOpenLoadFailed(Unit unit, Error error);
    void OnAppOpenDisplayFailed(Unit unit, Error error, Info info);
    void OnAppOpenDisplayed(Unit unit, Info info);
    void OnAppOpenHidden(Unit unit, Info info);
    void OnAppOpenRevenuePaid(Unit unit, Info info);

    bool _isBannerLoaded = false;
    bool bannerCreated = false;
};
