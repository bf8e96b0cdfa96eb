#pragma once
// What the stand-in ad SDKs put on screen. A full-screen ad is a panel over everything with a countdown
// and a close button: it reports itself displayed on its first frame, reaches its end after the
// profile's frames (the reward moment of a rewarded ad) and closes at the close button, or by itself on
// the next frame when no window is open. A banner is a strip along the bottom of the screen. Both are
// ordinary UI objects kept across scene loads.
#include "engine/Engine.h"
#include "platform/ads/AdNetworkProfile.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace platform {

struct FullscreenAdScript {
    std::string title; // "max Rewarded" ...
    bool rewarded = false;
    AdShowEnd end = AdShowEnd::Watched; // Watched or ClosedEarly (half way, before any reward)
    int frames = 120;
    std::function<void()> onDisplayed, onReward, onClosed;
};

class FullscreenAdOverlay : public engine::Behaviour {
public:
    COMPONENT_TYPE(FullscreenAdOverlay)
    static constexpr int kSortingOrder = 30000;

    static FullscreenAdOverlay* Present(FullscreenAdScript script);
    // The close button: ends the ad now (before its end, without the reward).
    void Close();
    int FramesLeft() const { return script.frames - elapsed; }
    bool Closed() const { return closed; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    FullscreenAdScript script;
    engine::Ref<engine::Text> countdown;
    int elapsed = 0;
    bool displayed = false, ended = false, closed = false;
};

class BannerStrip : public engine::Behaviour {
public:
    COMPONENT_TYPE(BannerStrip)
    static constexpr float kHeight = 100;
    static constexpr int kSortingOrder = 29000;

    // A hidden strip labelled `label`.
    static BannerStrip* Create(const std::string& label);
    void SetVisible(bool visible);
    bool Visible() const;
    void SetColor(const engine::Color& color);
};

// Destroys a strip made by BannerStrip::Create (null or dead is fine).
void DestroyBannerStrip(engine::Ref<BannerStrip>& strip);

} // namespace platform
