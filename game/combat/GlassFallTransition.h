#pragma once
// The player walks onto a glass pane, the glass breaks and the player drops in a straight line to the
// floor below.
#include "engine/content/Registry.h"
#include "game/combat/LevelTransition.h"

class GlassFallTransition : public LevelTransition {
public:
    COMPONENT_TYPE(GlassFallTransition)

    static constexpr float kArrived = 0.5f;

    Ref<Transform> glassWaypoint;   // where the player walks before the glass breaks
    Ref<Transform> landingWaypoint; // where the player lands
    Ref<GameObject> glassIntact;
    Ref<GameObject> glassBroken;
    float fallDuration = 0.8f;

    Routine ExecuteTransition(UnitController* player, std::function<void()> onComplete) override;

    void Visit(Archive& a) override;
};
