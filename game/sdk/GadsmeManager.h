#pragma once
// Starts the in-game placement SDK, hands it the player camera on every lobby arrival and reports its
// impressions as ad revenue (US dollars only: an impression in another currency is logged, not reported).
#include "game/Common.h"
#include "platform/ads/InGamePlacements.h"

#include <functional>

namespace Kestro::Ads {

class GadsmeManager : public Behaviour {
public:
    COMPONENT_TYPE(GadsmeManager)

    // The current level's player camera; installed by the level's side, null while empty.
    static inline std::function<Camera*()> PlayerCamera;

    void Visit(Archive&) override {}

    void Init();
    void OnLoadLevelDone();
    void OnGamePhaseChange(Camera* newCamera);
    void OnAdImpression(const platform::InGameImpression& impression);

protected:
    void OnDestroy() override;

private:
    EventToken lobbyToken = 0, impressionToken = 0;
};

} // namespace Kestro::Ads
