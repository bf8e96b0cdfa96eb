#pragma once
// The second ad network as one ad source of the facade, for interstitial and rewarded ads when the
// higher providers have none. Calls the caller's own actions.
//
// Beyond the SDK's contract: load failures retry with the growing delay (a format is never left without
// an ad for the session), a show failure reloads, a rewarded ad closed before its reward still reports
// its revenue at the close, and revenue in another currency than US dollars is logged, not reported.
#include "game/Common.h"
#include "game/sdk/AdsConfig.h"
#include "platform/ads/IAdProvider.h"
#include "platform/ads/SecondNetworkSdk.h"

#include <memory>
#include <string>

namespace Kestro::Ads {

class PangleProvider : public Behaviour, public IAdProvider {
public:
    COMPONENT_TYPE(PangleProvider)

    AssetRef<Kestro::Monetization::AdsDatabase::AdsConfig> adsConfig;
    std::string pangleAppId = "YOUR_PANGLE_APP_ID";
    std::string pangleInterId = "YOUR_PANGLE_INTER_ID";
    std::string pangleRewardId = "YOUR_PANGLE_REWARD_ID";
    std::shared_ptr<platform::SecondNetworkAd> _interstitialAd, _rewardedAd;
    AdCallback _interstitialOnFinish, _rewardedOnFinish, _currentOnReward;
    std::string currentPlacement;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    void Visit(Archive& a) override {
        a("adsConfig", adsConfig);
        a("pangleAppId", pangleAppId);
        a("pangleInterId", pangleInterId);
        a("pangleRewardId", pangleRewardId);
    }

    std::string ProviderName() const override { return "pangle_mediation"; }
    int Priority() const override { return 40; }
    void Init() override;
    bool IsAdReady(AdsType type) override;
    void ShowFullscreenAd(AdsType type, const std::string& placement, AdCallback onStart, AdCallback onFinish,
                          AdCallback onReward) override;
    void ShowStickyAd(AdsType) override {}
    void HideStickyAd(AdsType) override {}

    void LoadInterstitial();
    void LoadRewardedAd();

    // A revenue text read in the invariant culture; 0 when there is none or it does not parse.
    static double ReadRevenue(const std::string& text);

protected:
    void OnDestroy() override;

private:
    Routine After(float seconds, void (PangleProvider::*load)());
    void SendImpression(const platform::SecondNetworkAd& ad, const std::string& unit, AdsType format);
    void OnSdkStarted(bool success, const std::string& message);

    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(const std::string& message);
    void OnInterstitialShowFailed(const std::string& message);
    void OnInterstitialDismissed();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(const std::string& message);
    void OnRewardedShowFailed(const std::string& message);
    void OnRewardEarned(const platform::SecondNetworkReward& reward);
    void OnRewardedDismissed();

    bool rewardedRevenueSent = false;
};

} // namespace Kestro::Ads
