#pragma once
// The win celebration: four skeletal graphics idle, then act together with the fireworks after a delay,
// and go back to idle when the first one's action ends.
#include "game/Common.h"

#include <string>
#include <vector>

class FxWinController : public Behaviour {
public:
    COMPONENT_TYPE(FxWinController)

    Ref<SkeletonGraphic> skelGraphic;
    Ref<SkeletonGraphic> skelGraphic2;
    Ref<SkeletonGraphic> skelGraphic3;
    Ref<SkeletonGraphic> skelGraphic4;
    std::string animIdle = "idle";
    std::string animAction = "action";
    float TimeDelayFirework = 0.5f;
    std::vector<Ref<GameObject>> lstFireWork;
    Ref<GameObject> objectIcon;
    Ref<GameObject> objectLeft;
    Ref<GameObject> objectRight;
    bool playOnEnable = false; // starts the celebration whenever the object shows

    void StartAnim();
    void PlayAnimationIdle();
    void OutAnimWin(float) {}

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }
    void OnDestroy() override { StopAllRoutines(); }

private:
    void SetAll(const std::string& animation, bool loop);
    Routine Celebrate();
};
