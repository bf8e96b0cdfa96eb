#pragma once
// Ad kinds and the interface of one ad source behind the ad facade.
#include <functional>
#include <string>

// Ad kinds, as flags.
enum class AdsType : int {
    None = 0,
    Interstitial = 1,
    Rewarded = 2,
    Banner = 4,
    AOA = 8,
    MRec = 16,
    NativeFullscreen = 32,
    NativeBanner = 64,
    NativeUI = 128,
};

constexpr AdsType operator|(AdsType a, AdsType b) { return static_cast<AdsType>(static_cast<int>(a) | static_cast<int>(b)); }
constexpr AdsType operator&(AdsType a, AdsType b) { return static_cast<AdsType>(static_cast<int>(a) & static_cast<int>(b)); }
// Whether every flag of `flag` is set in `set` (None is never held).
constexpr bool HasAdsType(AdsType set, AdsType flag) {
    return flag != AdsType::None && (set & flag) == flag;
}
// The enumeration's name ("Interstitial", "AOA" ...); "None" for a value that is not one kind.
const char* AdsTypeName(AdsType type);

namespace Kestro::Ads {

using AdCallback = std::function<void()>;

class IAdProvider {
public:
    virtual ~IAdProvider() = default;
    virtual std::string ProviderName() const = 0;
    // Higher is asked first.
    virtual int Priority() const = 0;
    virtual void Init() = 0;
    virtual bool IsAdReady(AdsType type) = 0;
    // onStart when it opens, onFinish when it closes (or fails to show), onReward when a rewarded ad
    // earned its reward. Any may be empty.
    virtual void ShowFullscreenAd(AdsType type, const std::string& placement, AdCallback onStart,
                                  AdCallback onFinish, AdCallback onReward) = 0;
    virtual void ShowStickyAd(AdsType type) = 0;
    virtual void HideStickyAd(AdsType type) = 0;
};

} // namespace Kestro::Ads
