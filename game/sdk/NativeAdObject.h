#pragma once
// One native ad slot: owns the bridge to the plugin, loads and reloads its ad, shows it full-screen or
// as a banner, and takes the plugin's callbacks, which arrive as messages to this object's methods by
// name. Reloads wait 1, 2, 4 ... s (at most 64), counted from the last successful load; one reload is
// pending at a time. A paid message is reported as ad revenue; one that does not read reports 0.
#include "game/Common.h"
#include "game/sdk/NativeAdBridge.h"

#include <functional>
#include <memory>
#include <string>

class NativeAdObject : public Behaviour {
public:
    COMPONENT_TYPE(NativeAdObject)
    using AdAction = std::function<void()>;

    static constexpr int kCloseDelay = 3;
    static constexpr int kMaxRetryExponent = 6;

    void Visit(Archive&) override {}

    bool IsAdLoaded() const { return isAdLoaded; }
    bool IsShowingAd() const { return isShowingAd; }

    void Init(const std::string& adId);
    void LoadAd();
    bool ShowAd(const std::string& placement, bool randomizeCloseButtonPosition, AdAction onAdOpened,
                AdAction onAdClosed);
    bool ShowAdDouble(const std::string& placement, const std::string& extraAdId,
                      bool randomizeCloseButtonPosition, AdAction onAdOpened, AdAction onAdClosed);
    bool ShowAdCollapsible(const std::string& placement, int closeDelay, int clickDelay,
                           bool randomizeCloseButtonPosition, AdAction onAdOpened, AdAction onAdClosed);
    void CloseAdCollapsible();
    void ShowAdBanner(int refreshInterval, AdAction onAdOpened, AdAction onAdClosed,
                      NativeBannerPosition bannerPosition);
    void CloseAdBanner();
    int GetBannerHeight();
    // Schedules LoadAd after 2^min(6, retries) s of real time, unless a reload is already pending.
    void DelayLoadAd();

    // The plugin's callbacks.
    void OnNativeAdLoaded(const std::string& message);
    void OnNativeAdOpened(const std::string& message);
    void OnNativeAdLoadFail(const std::string& message);
    void OnNativeAdClosed(const std::string& message);
    void OnNativeAdPaid(const std::string& message);
    void OnNativeAdClick(const std::string& message);

    int RetryAttempt() const { return _retryAttempt; }
    const std::string& AdId() const { return _adId; }
    NativeAdBridge* Bridge() const { return _bridge.get(); }

private:
    // Keeps the actions of a show handed to the plugin; false while another show is under way.
    bool BeginShow(AdAction onAdOpened, AdAction onAdClosed);
    Routine ReloadAfter(float seconds);
    void DebugLine(const std::string& message) const;

    bool isAdLoaded = false;
    bool isShowingAd = false;
    bool showPending = false; // handed to the plugin, not yet opened or closed
    bool bannerShown = false;
    std::string _adId;
    std::unique_ptr<NativeAdBridge> _bridge;
    AdAction _onAdOpened, _onAdClosed;
    int _retryAttempt = 0;
    RoutineHandle reload;
    bool reloadPending = false;
};
