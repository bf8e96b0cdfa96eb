/*
 * Counts frames for ads painted into the scene and reports each one that fills. Placements enter a
 * shared list in Awake and leave it in OnDestroy, while the SDK's static switches decide whether
 * their counters run. Both components wait out the same profile's latency in Update, then make one
 * fill draw and park their counter at -1 until something sets it back to 0.
 */
#include "platform/ads/InGamePlacements.h"

#include "engine/core/Guard.h"
#include "platform/ads/AdNetworkProfile.h"

#include <algorithm>

namespace platform {

REGISTER_COMPONENT(InGamePlacement);
REGISTER_COMPONENT(NativeAdHolder);

namespace {

std::vector<engine::Ref<InGamePlacement>>& Live() {
    static std::vector<engine::Ref<InGamePlacement>> live;
    return live;
}

const engine::StaticReset resetSdk([] { InGamePlacementSdk::Reset(); });

bool Fills(float fillRate) {
    if (fillRate >= 1) return true;
    if (fillRate <= 0) return false;
    return engine::Random::value() < fillRate;
}

} // namespace

void InGamePlacementSdk::Start() {
    started = true;
}

void InGamePlacementSdk::Reset() {
    started = false;
    enabled = false;
    playerCamera = engine::Ref<engine::Camera>();
    OnImpression.Clear();
    Live().clear();
}

std::vector<InGamePlacement*> InGamePlacementSdk::Placements() {
    std::vector<InGamePlacement*> out;
    std::erase_if(Live(), [](const engine::Ref<InGamePlacement>& p) { return !p; });
    for (const auto& p : Live())
        out.push_back(p.get());
    return out;
}

void InGamePlacement::Awake() {
    Live().emplace_back(this);
}

void InGamePlacement::OnDestroy() {
    std::erase_if(Live(), [this](const engine::Ref<InGamePlacement>& p) { return !p || p.get() == this; });
}

void InGamePlacement::Update() {
    if (!InGamePlacementSdk::started || !InGamePlacementSdk::enabled) {
        // Holding the counter at 0 while off makes the next switch-on a new display with a full
        // wait.
        shownFrames = 0;
        return;
    }
    if (shownFrames < 0) return;
    const AdNetworkProfile profile = AdNetworkProfile::For("ingame");
    // With a latency of 3 the third update passes; 0 and 1 both pass on the first.
    if (++shownFrames < profile.loadLatencyFrames) return;
    // Parked before the draw, so a display that does not fill is not drawn again.
    shownFrames = -1;
    if (!Fills(profile.fillRate)) return;
    ++impressions;
    InGameImpression impression{"US", placementId, profile.paidValue, profile.paidCurrency};
    engine::RunGuarded("[InGamePlacement] impression",
                       [&] { InGamePlacementSdk::OnImpression.Invoke(impression); });
}

void NativeAdHolder::Update() {
    // Unlike a placement, a holder ignores the SDK's started and enabled switches.
    if (frames < 0) return;
    const AdNetworkProfile profile = AdNetworkProfile::For("ingame");
    if (++frames < profile.loadLatencyFrames) return;
    frames = -1;
    if (!Fills(profile.fillRate)) return;
    engine::RunGuarded("[NativeAdHolder] ad loaded", [&] { OnAdLoaded.Invoke(this, adTag); });
}

} // namespace platform
