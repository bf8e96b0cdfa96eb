#pragma once
// How the player reaches the next floor: a timed routine the level controller runs, which calls
// onComplete when the player stands on the next floor.
#include "game/Common.h"

#include <functional>

class UnitController;

class LevelTransition : public Behaviour {
public:
    virtual Routine ExecuteTransition(UnitController* player, std::function<void()> onComplete) = 0;
};
