#pragma once
// The second ad network's SDK stand-in (network "pangle" of the profile): an interstitial or rewarded ad
// object per slot. A load answers loaded or load failed after the profile's latency; a show of a loaded
// ad puts the full-screen panel up and reports shown, the reward (rewarded ads) and dismissed, or show
// failed when the profile says so. Revenue is not pushed: the ad answers its winning bid's revenue as
// text, with its currency.
#include "engine/Engine.h"
#include "platform/ads/StandInNetwork.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SecondNetworkConfig {
    std::string AppId;
    bool DebugLog = false;
};

struct SecondNetworkReward {
    std::string Name;
    int Amount = 0;
};

struct SecondNetworkRequest {};

class SecondNetworkAd {
public:
    enum class Kind { Interstitial, Rewarded };

    static std::shared_ptr<SecondNetworkAd> Create(Kind kind, const std::string& slotId);

    engine::Event<> OnAdLoaded;
    engine::Event<const std::string&> OnAdLoadFailed;
    engine::Event<> OnAdShown;
    engine::Event<const std::string&> OnAdShowFailed;
    engine::Event<const SecondNetworkReward&> OnRewardEarned; // rewarded ads only
    engine::Event<> OnAdDismissed;

    void Load(const SecondNetworkRequest& request);
    bool IsLoaded() const { return loaded && !destroyed; }
    void Show();
    void Destroy();
    // The winning bid's revenue as text ("" before a fill), and its currency.
    const std::string& GetRevenueInfo() const { return revenueText; }
    const std::string& GetRevenueCurrency() const { return revenueCurrency; }
    Kind AdKind() const { return kind; }
    const std::string& SlotId() const { return slot; }

    SecondNetworkAd(Kind adKind, std::string slotId) : kind(adKind), slot(std::move(slotId)) {}

private:
    std::weak_ptr<SecondNetworkAd> self;
    Kind kind;
    std::string slot;
    std::string revenueText, revenueCurrency;
    bool loaded = false, loading = false, destroyed = false, showing = false;
};

class SecondNetworkSdk {
public:
    static constexpr int kStartFrames = 2;

    static SecondNetworkSdk& Instance();

    // Starts the SDK; `onStarted(success, message)` on a later frame.
    void Start(const SecondNetworkConfig& config, std::function<void(bool, const std::string&)> onStarted);
    bool IsStarted() const { return started; }

    StandInNetwork& Network() { return network; }
    std::string Describe() const;
    void Reset();

private:
    friend class SecondNetworkAd;
    SecondNetworkSdk();
    StandInNetwork network{"pangle"};
    bool started = false, starting = false;
    std::vector<std::weak_ptr<SecondNetworkAd>> ads;
};

// A revenue as the network writes it: the shortest text that reads back as the same number.
std::string RevenueText(double value);

} // namespace platform
