#pragma once
// The thin call layer to the native-ad plugin: one operation per plugin method, called by name on the
// plugin's manager object. Where the plugin is missing every call does nothing (and the banner height
// is 0).
#include "game/Common.h"
#include "platform/ads/NativeAdPlugin.h"

#include <memory>
#include <string>

// Passed to the plugin as an int.
enum class NativeBannerPosition {
    Bottom = 0,
    BottomLeft = 1,
    BottomRight = 2,
    Top = 3,
    TopLeft = 4,
    TopRight = 5
};

class NativeAdBridge {
public:
    // Creates the manager object, starts it and names `listener` as the object its callbacks reach.
    explicit NativeAdBridge(GameObject* listener);

    void SetAdLoadedListener(const std::string& method);
    void SetAdOpenedListener(const std::string& method);
    void SetAdLoadFailListener(const std::string& method);
    void SetAdClosedListener(const std::string& method);
    void SetAdPaidListener(const std::string& method);
    void SetAdClickListener(const std::string& method);

    void LoadNativeAd(const std::string& adId);
    void ShowNativeAd(const std::string& placement, int closeDelay, bool randomizeCloseButtonPosition);
    void ShowNativeAdDouble(const std::string& placement, const std::string& extraAdId, int closeDelay,
                            bool randomizeCloseButtonPosition);
    void ShowNativeAdCollapsible(const std::string& placement, int closeDelay, int clickDelay,
                                 bool randomizeCloseButtonPosition);
    void CloseNativeAdCollapsible();
    void ShowNativeAdBanner(int refreshInterval, NativeBannerPosition position);
    int GetNativeBannerHeight();
    void CloseNativeAdBanner();
    void ShowNativeAOA(const std::string& placement);

    // The manager object (null where the plugin is missing).
    platform::NativeAdPlugin* Plugin() const { return _adManager.get(); }

private:
    int Call(const std::string& method, const std::vector<platform::NativeArg>& args = {});
    std::shared_ptr<platform::NativeAdPlugin> _adManager;
};
