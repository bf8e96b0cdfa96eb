#pragma once
// The boss room played with taps: the player's weapon is thrown at the boss, the player walks to the
// stand point, the room's camera takes over, and each tap lands one step of the beating. Before the last
// step the finisher choice opens.
#include "game/combat/BaseBossRoom.h"

#include <vector>

class HandSlapController;
class HandBossSceneController;
class BossCinematicAnimation;
class CameraBossController;

class TapBossRoom : public BaseBossRoom {
public:
    COMPONENT_TYPE(TapBossRoom)

    static constexpr float kThrowTime = 0.7f;
    static constexpr float kArriveDistance = 0.1f;

    Ref<Transform> playerStandPoint;
    Ref<HandSlapController> handSlapController;
    Ref<HandBossSceneController> handBossSceneController;
    Ref<BossCinematicAnimation> bossCinematicAnimation;
    bool isReadyForTap = false;
    std::vector<float> angles; // kept; the room does not use them
    Ref<SkinnedMeshRenderer> faceMesh;
    MaterialPropertyBlock materialPropertyBlock;
    Ref<CanvasGroup> tutorial;
    Ref<CameraBossController> cameraController;
    int index = 0;

    void PlayIntroSequence() override;
    void HandleUserInput() override;
    void CheckChoseWeapon();
    void ChangeFace(Texture* texture);

    void Visit(Archive& a) override;

protected:
    void Update() override;

private:
    Routine Intro();
    void ImpactStep();
    void PlayStep();
    void StepEnd();
    // Won, or the level decided: nothing more reaches the room.
    bool IsOver() const;
};
