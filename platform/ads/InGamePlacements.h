#pragma once
// Stand-ins of the two SDKs that paint ads into the game world, driven by the device profile's
// "ads/ingame" member (fill rate, load latency, paid value and currency).
//
// The placement SDK: a start call, a static camera, a static switch that turns its ads on and off, and
// placement components in the scenes. Once started and switched on, each active placement fills after
// the load latency (or not, by the fill rate) and reports one impression per display: it is displayed
// again when its object is re-activated or the switch goes off and on.
//
// The immersive SDK: an ad holder component that, once active, paints an ad after the load latency (or
// not, by the fill rate) and raises its ad-loaded event.
#include "engine/Engine.h"

#include <string>
#include <vector>

namespace platform {

struct InGameImpression {
    std::string countryCode;
    std::string placementId;
    double netRevenue = 0;
    std::string currency = "USD";
};

class InGamePlacement;

class InGamePlacementSdk {
public:
    static void Start();
    static bool IsStarted() { return started; }
    static inline engine::Event<const InGameImpression&> OnImpression;

    static void SetCamera(engine::Camera* camera) { playerCamera = engine::Ref<engine::Camera>(camera); }
    static engine::Camera* GetCamera() { return playerCamera.get(); }

    static void SetEnabled(bool on) { enabled = on; }
    static bool IsEnabled() { return enabled; }

    // The live placements, in creation order.
    static std::vector<InGamePlacement*> Placements();
    // Not started, switched off, no camera, no listeners (static reset).
    static void Reset();

private:
    friend class InGamePlacement;
    static inline bool started = false;
    static inline bool enabled = false;
    static inline engine::Ref<engine::Camera> playerCamera;
};

class InGamePlacement : public engine::Behaviour {
public:
    COMPONENT_TYPE(InGamePlacement)
    std::string placementId;

    void Visit(engine::Archive& a) override { a("placementId", placementId); }
    int Impressions() const { return impressions; }

protected:
    void Awake() override;
    void OnEnable() override { shownFrames = 0; }
    void Update() override;
    void OnDestroy() override;

private:
    int shownFrames = 0; // frames displayed since the last display began; -1 once this display is done
    int impressions = 0;
};

// The immersive SDK's ad holder.
class NativeAdHolder : public engine::Behaviour {
public:
    COMPONENT_TYPE(NativeAdHolder)
    std::string adTag;
    // Raised when an ad is painted: the holder and its ad tag.
    engine::Event<NativeAdHolder*, const std::string&> OnAdLoaded;

    void Visit(engine::Archive& a) override { a("adTag", adTag); }

protected:
    void OnEnable() override { frames = 0; }
    void Update() override;

private:
    int frames = 0; // -1 once this activation painted (or did not fill)
};

} // namespace platform
