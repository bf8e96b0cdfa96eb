#pragma once
// What the stand-in ad SDKs share: one network's profile, its own random stream (seeded from the game's
// source when first used, so a run is the same for the same seed), answers on a later frame through the
// main-thread queue, and a record of every call. A reset drops every answer still on its way.
#include "engine/core/Random.h"
#include "platform/ads/AdNetworkProfile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AdSdkCall {
    std::string op;        // "Load", "Show", "ShowBanner" ...
    std::string unit;      // ad unit or slot id
    std::string placement; // the show's placement, else empty
    bool operator==(const AdSdkCall&) const = default;
};

class StandInNetwork {
public:
    explicit StandInNetwork(std::string name);
    ~StandInNetwork();
    StandInNetwork(const StandInNetwork&) = delete;
    StandInNetwork& operator=(const StandInNetwork&) = delete;

    const std::string& Name() const { return name; }
    // Read anew at each use, so a test's profile overlay takes effect at the next call.
    AdNetworkProfile Profile() const { return AdNetworkProfile::For(name); }
    // Whether one load fills, by the profile's fill rate.
    bool Fills();
    // Runs `action` on the main thread `frames` frames from now (at least the next frame), unless the
    // network was reset in between.
    void Later(int frames, std::function<void()> action);
    // `action`, made to do nothing once the network was reset.
    std::function<void()> Bind(std::function<void()> action);

    void Record(std::string op, std::string unit = {}, std::string placement = {});
    const std::vector<AdSdkCall>& Calls() const { return calls; }
    std::vector<AdSdkCall> CallsOf(const std::string& op) const;
    // Forgets calls, pending answers and the random stream.
    void Reset();

    // The debugger's line for this network, given by its SDK.
    std::function<std::string()> describe;
    // Every stand-in network, in creation order.
    static const std::vector<StandInNetwork*>& All();

private:
    std::string name;
    engine::RandomSource random;
    bool seeded = false;
    std::shared_ptr<int> life = std::make_shared<int>(0);
    std::vector<AdSdkCall> calls;
};

} // namespace platform
