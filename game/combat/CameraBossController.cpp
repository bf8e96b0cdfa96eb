/*
 * Hands the player's camera over to an animated rig and plays the rig's clips through one animator
 * state. Awake installs an override controller and freezes the animator; PlayNextAction then picks
 * a clip by currentIndex, and PlaySpecificClip swaps it into the dummy clip's slot and restarts
 * the state. InitCamera works apart from that: it tweens field of view, position and rotation, and
 * parents the camera to the rig only when the rotation ends.
 */
#include "game/combat/CameraBossController.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(CameraBossController);
INVOKABLE(CameraBossController, Shake);

namespace {
// fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330, while
// 370 becomes 10.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}
} // namespace

void CameraBossController::Visit(Archive& a) {
    a("animator", animator)("actionClips", actionClips)("dummyActionClip", dummyActionClip);
    a("playerCamera", playerCamera)("bossCamera", bossCamera)("focalLength", focalLength)("sensorWidth",
                                                                                          sensorWidth);
}

void CameraBossController::Awake() {
    Animator* anim = animator.get();
    if (!anim || !anim->runtimeAnimatorController()) return;
    overrideController = AnimatorOverrideController::Create(anim->runtimeAnimatorController());
    anim->SetRuntimeAnimatorController(overrideController);
    // The rig rests on the first frame of its first clip.
    if (!actionClips.empty() && dummyActionClip) (*overrideController)[dummyActionClip] = actionClips[0];
    // Speed 0 holds the pose until PlaySpecificClip sets it back to 1.
    anim->speed = 0;
    anim->Play(actionHash, 0, 0);
}

float CameraBossController::PhysicalToVerticalFov(float focal, float width, float aspect) {
    const float h = std::atan(width / (2 * focal));
    return 2 * std::atan(std::tan(h) / aspect) * Mathf::Rad2Deg;
}

float CameraBossController::ConvertPhysicalToStandard(Camera* cam) const {
    if (!cam) return 60;
    if (focalLength <= 0) return cam->fieldOfView;
    return PhysicalToVerticalFov(focalLength, sensorWidth, cam->aspect());
}

void CameraBossController::InitCamera(float time) {
    Camera* player = playerCamera.get();
    Camera* boss = bossCamera.get();
    if (!player || !boss) return;
    Transform* t = player->transform();
    Transform* target = boss->transform();
    // Earlier tweens of this transform would fight the move and rotation started below.
    Tweens::Kill(t);
    Ref<Camera> cam = player;
    Tweens::ToTarget<float>(
        player, [cam] { return cam ? cam->fieldOfView : 60.0f; },
        [cam](float v) {
            if (cam) cam->fieldOfView = v;
        },
        ConvertPhysicalToStandard(boss), time);
    Tweens::Move(t, target->position(), time);
    const Vector3 e = target->eulerAngles();
    Ref<Transform> self = t, rig = target;
    // The extra yaw is added after wrapping, so a rig yaw of 358 gives a goal of 365, not 5. The
    // callback holds Refs because either transform may be gone by the time the tween completes.
    Tweens::Rotate(t, Vector3(Wrap360(e.x), Wrap360(e.y) + kExtraYaw, Wrap360(e.z)), time)
        .OnComplete([self, rig] {
            // From now on the camera follows the rig's animation.
            if (self && rig) self->SetParent(rig.get(), true);
        });
}

float CameraBossController::PlayNextAction(std::function<void()> onComplete) {
    if (actionClips.empty()) {
        if (onComplete) onComplete();
        return 0;
    }
    // The index sticks at the last clip: with three clips, successive calls play 0, 1, 2, 2.
    // currentIndex therefore never grows past the clip count.
    const int i = std::min(currentIndex, static_cast<int>(actionClips.size()) - 1);
    currentIndex = i + 1;
    return PlaySpecificClip(actionClips[static_cast<std::size_t>(i)].get(), std::move(onComplete));
}

float CameraBossController::PlaySpecificClip(AnimationClip* clip, std::function<void()>) {
    if (!clip) return 0;
    if (Animator* anim = animator.get()) {
        anim->speed = 1;
        if (overrideController && dummyActionClip) (*overrideController)[dummyActionClip] = clip;
        anim->CrossFade(actionHash, 0, 0, 0);
    }
    // The length is returned even when there is no animator, so a caller can still time its step
    // by it.
    return clip->length;
}

void CameraBossController::Shake() {
    if (Camera* cam = playerCamera.get())
        Tweens::PunchPosition(cam->transform(), Vector3(0.1f, 0.1f, 0.1f), 0.1f, 50, 1);
}

void CameraBossController::SetAnimationProgress(float value) {
    if (Animator* anim = animator.get()) {
        anim->SetFloat("AnimTime", value);
        // Stops normal playback; the next PlaySpecificClip starts it again.
        anim->speed = 0;
    }
}
