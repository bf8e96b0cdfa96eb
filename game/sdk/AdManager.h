#pragma once
// The one entry point through which the game shows ads: gathers consent, collects the ad providers on
// its object and children, orders them by priority and lets the first ready one serve each request.
//
// Each full-screen request keeps its own callbacks: start and finish run at most once, the request ends
// at its finish, and a reward is delivered once, even when it arrives after the finish. An adapter that
// reports through the facade names itself and the kind, and reaches the request of that kind the facade
// handed to it, so requests open at once on several providers or kinds each get their own finish. A
// request is "shown" (trace and OnAdShown) once, when a provider took it: at its first report or when its
// show call returned. A provider that throws before reporting is skipped for the next one, and what it
// reports later is ignored. Providers are held weakly: a destroyed one is skipped. Trace: "ad KIND
// PLACEMENT shown|refused|finished|rewarded".
#include "game/Common.h"
#include "game/sdk/AdRulesController.h"
#include "game/sdk/GoogleMobileAdsConsentController.h"
#include "platform/ads/IAdProvider.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kestro::Monetization::Ads {

enum class RewardAdStatus { NoInternet = 0, ShowVideoReward = 1, ShowInterstitialReward = 2, NoVideoNoInterstitialReward = 3 };
enum class AdFormat { interstitial = 0, video_rewarded = 1, banner = 2 };

class AdManager : public Behaviour {
public:
    COMPONENT_TYPE(AdManager)
    using AdCallback = Kestro::Ads::AdCallback;
    using IAdProvider = Kestro::Ads::IAdProvider;

    // A provider held through its component: reads null once the component is destroyed (or when the
    // provider is not a component).
    class ProviderRef {
    public:
        ProviderRef() = default;
        ProviderRef(IAdProvider* p) : component(dynamic_cast<Component*>(p)), provider(p) {}
        IAdProvider* get() const { return component ? provider : nullptr; }
        explicit operator bool() const { return get() != nullptr; }

    private:
        Ref<Component> component;
        IAdProvider* provider = nullptr;
    };

    static constexpr float kBannerRetrySeconds = 10;
    static constexpr float kStartDelaySeconds = 1;

    // Analytics hooks: (kind, placement, provider name) at hand-off; (kind, placement) at the reward.
    static inline Event<AdsType, const std::string&, const std::string&> OnAdShown;
    static inline Event<AdsType, const std::string&> OnAdRewarded;

    Ref<Controllers::AdRulesController> adRulesController;
    Ref<GoogleMobileAdsConsentController> consentController;
    std::vector<ProviderRef> adProviders; // by priority, highest first
    bool isShowNativeFullScreen = false;
    RoutineHandle reShowBanner;

    void Visit(Archive& a) override {
        a("adRulesController", adRulesController);
        a("consentController", consentController);
    }

    void Init();
    void StartInitializeProviders();
    bool ShowInterstitialAd(const std::string& placement, AdCallback onStart, AdCallback onFinish);
    RewardAdStatus ShowRewardedAds(const std::string& placement, AdCallback onGetReward, AdCallback onStart,
                                   AdCallback onFinish);
    bool ShowBanner();
    void HideBanner();
    void CheckBanner();
    void ShowAOA(const std::string& placement);
    // Opens a new request with these callbacks; the previous one no longer hears the facade.
    void RegisterCallback(AdCallback onStartAds, AdCallback onFinishAds, AdCallback onGetReward);

    // What an adapter that reports through the facade tells of an ad it was handed.
    enum class AdapterReport { Shown, Rewarded, Closed, DisplayFailed };
    // Reaches the oldest open request of `type` handed to `from` (a reward may also reach the last one
    // closed, when it comes after the close). A report no such request is waiting for, stale or a
    // duplicate, is logged and changes nothing.
    void Report(IAdProvider* from, AdsType type, AdapterReport what);

    // Reports that name no provider: reach the newest request, each at most once.
    void InvokeStartFullscreenAds();
    void InvokeFinishFullscreenAds();
    void InvokeGetRewardedAds();

    // A full-screen ad was handed to a provider and has not finished.
    bool IsWatchingFullscreenAds() const { return *showing > 0; }
    bool ProvidersStarted() const { return providersStarted; }

protected:
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Request {
        AdsType type = AdsType::None;
        std::string placement;
        std::string provider; // the name of the provider it was handed to
        AdCallback onStart, onFinish, onReward;
        int attempts = 0; // hand-offs tried
        int owner = 0;    // the hand-off whose provider holds it; 0: none
        bool shown = false, started = false, finished = false, rewarded = false;
    };
    using RequestPtr = std::shared_ptr<Request>;
    using Counter = std::shared_ptr<int>;
    // One hand-off, kept for the provider's reports: the open ones and, per provider and kind, the last
    // closed one. The provider is only compared, never called.
    struct HandedOff {
        const IAdProvider* provider = nullptr;
        AdsType type = AdsType::None;
        RequestPtr request;
        int attempt = 0;
        bool Holds() const { return request->owner == attempt; }
    };

    static void Shown(const RequestPtr& r);
    static void Started(const RequestPtr& r);
    static void Finished(const RequestPtr& r, const Counter& showing);
    static void Rewarded(const RequestPtr& r);
    // Hands the request to `provider`; false (logged) when it threw before reporting anything.
    bool HandOff(IAdProvider* provider, const std::string& name, const RequestPtr& r);
    // The live providers, in order; destroyed ones are dropped from adProviders.
    std::vector<ProviderRef> LiveProviders();
    bool IsReady(IAdProvider* provider, AdsType type);
    Controllers::AdRulesController* Rules();
    void OnConsentComplete(bool success, const std::string& message);
    Routine AfterStart();
    Routine RetryBanner();

    RequestPtr current;
    std::vector<HandedOff> handedOff; // oldest first
    Counter showing = std::make_shared<int>(0);
    Action noAdsListener;
    EventToken consentToken = 0;
    bool providersStarted = false;
    bool listening = false;
};

// "interstitial", "rewarded", "banner", "app_open" (the trace's kind names); others lower-case.
std::string AdTraceKind(AdsType type);
// The trace line "ad KIND PLACEMENT OUTCOME" (an empty placement prints "-").
void TraceAd(AdsType type, const std::string& placement, const char* outcome);

} // namespace Kestro::Monetization::Ads
