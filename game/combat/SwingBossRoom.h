#pragma once
// A simpler boss room: the player walks to the stand point, and each input (from whatever listener is
// set on it) adds one step.
#include "game/combat/BaseBossRoom.h"

class SwingBossRoom : public BaseBossRoom {
public:
    COMPONENT_TYPE(SwingBossRoom)

    Ref<Transform> playerStandPoint;
    bool isReadyForSwing = false;

    void PlayIntroSequence() override;
    void HandleUserInput() override;

    void Visit(Archive& a) override;

private:
    Routine Intro();
};
