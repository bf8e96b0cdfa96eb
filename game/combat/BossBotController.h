#pragma once
// A boss bot: its engage action is the boss's 3 s intro (2 s, then 1 s) before the player goes on.
#include "game/combat/BotController.h"

class BossBotController : public BotController {
public:
    COMPONENT_TYPE(BossBotController)

protected:
    void ExecuteEngage() override;

private:
    Routine IntroRoutine();
};
