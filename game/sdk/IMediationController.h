/*
 * Abstract interface for driving one ad provider. Interstitial, rewarded and AOA ads each go
 * through a load, loaded-check and show sequence, while the banner has no load call and is
 * switched with show and hide.
 */
#pragma once
// The mediation adapter behind one ad provider.
#include <string>

namespace Kestro::Ads {

class IMediationController {
public:
    // Virtual so that deleting an adapter through this interface runs the derived destructor.
    virtual ~IMediationController() = default;
    virtual void Init() = 0;
    virtual void OnStartWatchFullscreenAds() = 0;
    virtual void OnFinishWatchFullscreenAds() = 0;
    virtual void OnGetReward() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsRewardedAdLoaded() = 0;
    virtual void LoadRewardedAd() = 0;
    virtual void ShowRewardedAd(const std::string& placement) = 0;
    virtual bool IsBannerAdLoaded() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsAOALoaded() = 0;
    virtual void LoadAOA() = 0;
    virtual void ShowAOA(const std::string& placement) = 0;
};

} // namespace Kestro::Ads
