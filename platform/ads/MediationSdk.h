#pragma once
// The ad mediation SDK stand-in (network "max" of the profile). Ads live by unit id: a load answers
// loaded or load failed after the profile's latency; a show of a ready ad puts the full-screen panel up,
// reports displayed and a paid impression, then the reward (rewarded units) and hidden; a show that the
// profile makes fail, or of an ad that is not ready, reports display failed on the next frame. A banner
// loads when created and refreshes on its own; a failed refresh keeps the ad it had. Events carry the
// unit id first, as the SDK's do. The debugger is a panel listing every stand-in network and its state.
#include "engine/Engine.h"
#include "platform/ads/AdScreens.h"
#include "platform/ads/StandInNetwork.h"

#include <map>
#include <string>

namespace platform {

struct MediationAdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0;   // in Currency
    std::string Currency; // ISO 4217; the SDK promises US dollars
};

struct MediationErrorInfo {
    int Code = 0;
    std::string Message;
    // The code's name ("NoFill", "AdNotReady" ...).
    std::string CodeName() const;
};

struct MediationReward {
    std::string Label;
    int Amount = 0;
};

enum class MediationBannerPosition { TopCenter, BottomCenter };

class MediationSdk {
public:
    static constexpr int kNoFill = 204;
    static constexpr int kAdNotReady = -24;
    static constexpr int kDisplayFailed = -23;
    static constexpr int kInitFrames = 2;

    using Unit = const std::string&;
    using Info = const MediationAdInfo&;
    using Error = const MediationErrorInfo&;

    struct FullscreenEvents {
        engine::Event<Unit, Info> OnAdLoadedEvent;
        engine::Event<Unit, Error> OnAdLoadFailedEvent;
        engine::Event<Unit, Error, Info> OnAdDisplayFailedEvent;
        engine::Event<Unit, Info> OnAdDisplayedEvent;
        engine::Event<Unit, Info> OnAdClickedEvent;
        engine::Event<Unit, Info> OnAdHiddenEvent;
        engine::Event<Unit, Info> OnAdRevenuePaidEvent;
        engine::Event<Unit, const MediationReward&, Info> OnAdReceivedRewardEvent; // rewarded units only
    };
    struct ViewEvents {
        engine::Event<Unit, Info> OnAdLoadedEvent;
        engine::Event<Unit, Error> OnAdLoadFailedEvent;
        engine::Event<Unit, Info> OnAdClickedEvent;
        engine::Event<Unit, Info> OnAdRevenuePaidEvent;
    };

    static MediationSdk& Instance();

    engine::Event<> OnSdkInitializedEvent;
    FullscreenEvents Interstitial, Rewarded, AppOpen;
    ViewEvents Banner, MRec;

    void InitializeSdk();
    bool IsInitialized() const { return initialized; }
    // The country of the SDK's configuration (the device's region).
    std::string CountryCode() const;

    void LoadInterstitial(Unit unit) { Load(Kind::Interstitial, unit); }
    bool IsInterstitialReady(Unit unit) const { return IsReady(unit); }
    void ShowInterstitial(Unit unit, const std::string& placement, const std::string& customData = {}) {
        Show(Kind::Interstitial, unit, placement, customData);
    }
    void LoadRewardedAd(Unit unit) { Load(Kind::Rewarded, unit); }
    bool IsRewardedAdReady(Unit unit) const { return IsReady(unit); }
    void ShowRewardedAd(Unit unit, const std::string& placement, const std::string& customData = {}) {
        Show(Kind::Rewarded, unit, placement, customData);
    }
    void LoadAppOpenAd(Unit unit) { Load(Kind::AppOpen, unit); }
    bool IsAppOpenAdReady(Unit unit) const { return IsReady(unit); }
    void ShowAppOpenAd(Unit unit, const std::string& placement, const std::string& customData = {}) {
        Show(Kind::AppOpen, unit, placement, customData);
    }

    void CreateBanner(Unit unit, MediationBannerPosition position);
    void SetBannerBackgroundColor(Unit unit, const engine::Color& color);
    void ShowBanner(Unit unit);
    void HideBanner(Unit unit);
    bool IsBannerVisible(Unit unit) const;
    void CreateMRec(Unit unit, MediationBannerPosition position);

    void ShowMediationDebugger();
    void HideMediationDebugger();
    bool IsMediationDebuggerShown() const { return debugger.get() != nullptr; }

    StandInNetwork& Network() { return network; }
    // The debugger's line for this network.
    std::string Describe() const;
    void Reset();

private:
    enum class Kind { Interstitial, Rewarded, AppOpen, Banner, MRec };
    enum class State { None, Loading, Ready, Failed, Showing };
    struct UnitState {
        Kind kind = Kind::Interstitial;
        State state = State::None;
        int lastError = 0;
        // Views.
        bool created = false, visible = false, hasAd = false, impressed = false;
        engine::Ref<BannerStrip> strip;
    };

    MediationSdk();
    void Load(Kind kind, Unit unit);
    bool IsReady(Unit unit) const;
    void Show(Kind kind, Unit unit, const std::string& placement, const std::string& customData);
    FullscreenEvents& EventsOf(Kind kind);
    ViewEvents& ViewEventsOf(Kind kind);
    MediationAdInfo InfoFor(Unit unit, const std::string& placement) const;
    void CreateView(Kind kind, Unit unit);
    void LoadView(const std::string& unit);
    void ViewImpression(const std::string& unit);

    StandInNetwork network{"max"};
    std::map<std::string, UnitState> units;
    bool initialized = false, initializing = false;
    engine::Ref<engine::GameObject> debugger;
};

} // namespace platform
