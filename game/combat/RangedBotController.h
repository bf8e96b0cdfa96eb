#pragma once
// A ranged bot: at once it turns to face the player, aims for 1.5 s, lets the player go on, and from
// then on is engaged only from closer by (3 units).
#include "game/combat/BotController.h"

class RangedBotController : public BotController {
public:
    COMPONENT_TYPE(RangedBotController)

    static constexpr float kAimTime = 1.5f;
    static constexpr float kEngageDistanceAfterAim = 3;

protected:
    void ExecuteEngage() override;

private:
    Routine AimRoutine();
};
