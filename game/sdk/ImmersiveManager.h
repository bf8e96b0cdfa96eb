#pragma once
// Reports each ad the immersive SDK paints into the scene as an impression (revenue 0).
#include "game/Common.h"
#include "platform/ads/InGamePlacements.h"

#include <string>

namespace Kestro::Ads {

class ImmersiveManager : public Behaviour {
public:
    COMPONENT_TYPE(ImmersiveManager)
    static constexpr const char* kUnknownPlacement = "unknown_immersive_placement";

    Ref<platform::NativeAdHolder> nativeAdHolder;

    void Visit(Archive& a) override { a("nativeAdHolder", nativeAdHolder); }

    void OnAdPainted(platform::NativeAdHolder* sender, const std::string& args);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    EventToken paintedToken = 0;
};

} // namespace Kestro::Ads
