#pragma once
// The ad network's own client stand-in (network "admob" of the profile): app-open ads, banner views and
// the network's consent SDK. An app-open load answers after the profile's latency with an ad or an
// error; a shown ad puts the full-screen panel up and reports opened, paid (in micro-units of the
// profile's currency) and closed, or failed to present when the profile says so. A banner view loads
// when asked and then refreshes on its own; a failed refresh keeps the ad it had. Consent follows the
// profile's "consent": "obtained" (no form), "error" (the update fails), "form" (a form the user
// accepts), "form_error" (the form fails).
#include "engine/Engine.h"
#include "platform/ads/AdScreens.h"
#include "platform/ads/StandInNetwork.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct NetworkAdValue {
    long long Value = 0; // micro-units of CurrencyCode
    std::string CurrencyCode;
    int Precision = 0;
};

struct NetworkAdError {
    int Code = 0;
    std::string Message;
    const std::string& GetMessage() const { return Message; }
};

struct NetworkAdRequest {};
enum class NetworkAdPosition { Top, Bottom };
struct NetworkAdSize {
    int Width = 320, Height = 50;
};
inline constexpr NetworkAdSize kNetworkBannerSize{};

class NetworkAppOpenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<NetworkAppOpenAd>, const NetworkAdError*)>;
    // Answers after the profile's latency: an ad, or null with an error.
    static void Load(const std::string& unitId, const NetworkAdRequest& request, LoadCallback callback);

    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<const NetworkAdError&> OnAdFullScreenContentFailed;
    engine::Event<const NetworkAdValue&> OnAdPaid;

    // Loaded, not shown yet and not destroyed.
    bool CanShowAd() const { return !shown && !destroyed; }
    void Show();
    void Destroy();
    const std::string& UnitId() const { return unit; }

    explicit NetworkAppOpenAd(std::string unitId) : unit(std::move(unitId)) {}

private:
    std::weak_ptr<NetworkAppOpenAd> self;
    std::string unit;
    bool shown = false, destroyed = false;
};

class NetworkBannerView {
public:
    static std::shared_ptr<NetworkBannerView> Create(const std::string& unitId, NetworkAdSize size,
                                                     NetworkAdPosition position);

    engine::Event<> OnBannerAdLoaded;
    engine::Event<const NetworkAdError&> OnBannerAdLoadFailed;
    engine::Event<const NetworkAdValue&> OnAdPaid;

    void LoadAd(const NetworkAdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsVisible() const { return visible; }
    bool HasAd() const { return hasAd; }
    bool IsDestroyed() const { return destroyed; }
    const std::string& UnitId() const { return unit; }

    NetworkBannerView(std::string unitId) : unit(std::move(unitId)) {}

private:
    void Answer(bool fills, int code);
    void Impression();
    std::weak_ptr<NetworkBannerView> self;
    std::string unit;
    engine::Ref<BannerStrip> strip;
    bool visible = false, hasAd = false, impressed = false, loading = false, destroyed = false;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

class NetworkSdk {
public:
    static constexpr int kInitFrames = 2;
    static constexpr int kConsentFrames = 1;
    static constexpr int kFormFrames = 30;
    static constexpr int kNoFill = 3;
    static constexpr int kPresentFailed = 4;

    using ErrorCallback = std::function<void(const NetworkAdError*)>;

    static NetworkSdk& Instance();

    // The SDK start; `onComplete` runs on a later frame.
    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const { return initialized; }

    // Consent.
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ErrorCallback onUpdated);
    bool IsConsentFormAvailable() const { return formAvailable; }
    void LoadAndShowConsentFormIfRequired(ErrorCallback onDismissed);
    bool CanRequestAds() const { return canRequestAds; }
    void ResetConsent();

    StandInNetwork& Network() { return network; }
    std::string Describe() const;
    void Reset();

private:
    friend class NetworkAppOpenAd;
    friend class NetworkBannerView;
    NetworkSdk();
    StandInNetwork network{"admob"};
    bool initialized = false, initializing = false;
    bool formAvailable = false, canRequestAds = false;
    std::vector<std::weak_ptr<NetworkAppOpenAd>> appOpenAds;
    std::vector<std::weak_ptr<NetworkBannerView>> banners;
};

} // namespace platform
