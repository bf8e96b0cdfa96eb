#pragma once
// The boss room's camera rig: takes the player's camera over (glides it onto the room's camera and
// parents it there) and steps through its own action clips, one per step of the beating.
#include "engine/anim/Animation.h"
#include "engine/content/Registry.h"
#include "engine/render/Render.h"
#include "game/Common.h"

#include <functional>
#include <memory>
#include <vector>

class CameraBossController : public Behaviour {
public:
    COMPONENT_TYPE(CameraBossController)

    static constexpr float kExtraYaw = 7;

    Ref<Animator> animator;
    std::shared_ptr<AnimatorOverrideController> overrideController;
    std::vector<AssetRef<AnimationClip>> actionClips;
    AssetRef<AnimationClip> dummyActionClip;
    Ref<Camera> playerCamera;
    Ref<Camera> bossCamera;
    // The room camera as a physical camera: focal length and sensor width in millimetres. A focal length
    // of 0 keeps the camera's own field of view.
    float focalLength = 0;
    float sensorWidth = 36;
    int actionHash = Animator::StringToHash("Action");
    int action1Hash = Animator::StringToHash("Action 1");
    int action2Hash = Animator::StringToHash("Action 2");
    int action3Hash = Animator::StringToHash("Action 3");
    int action4Hash = Animator::StringToHash("Action 4");
    int currentIndex = 0;

    void InitCamera(float time);
    float PlayNextAction(std::function<void()> onComplete);
    float PlaySpecificClip(AnimationClip* clip, std::function<void()> onActionDone);
    void Shake();
    void SetAnimationProgress(float value);
    float ConvertPhysicalToStandard(Camera* cam) const;
    // Vertical field of view in degrees of a lens of `focal` over a sensor `width` wide, at `aspect`.
    static float PhysicalToVerticalFov(float focal, float width, float aspect);

    void Visit(Archive& a) override;

protected:
    void Awake() override;
};
