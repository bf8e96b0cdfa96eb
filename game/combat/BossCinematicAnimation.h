#pragma once
// The boss's animator in its room: one hurt clip per step through the "Action" state, the clip of the
// thrown weapon's hit, and the hooks its clips' events call (trail, impact, shock, breaking things, the
// stunned face).
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/render/Render.h"
#include "game/Common.h"

#include <functional>
#include <memory>
#include <vector>

class TapBossRoom;

class BossCinematicAnimation : public Behaviour {
public:
    COMPONENT_TYPE(BossCinematicAnimation)

    static constexpr float kFade = 0.15f;

    Ref<Animator> animator;
    std::shared_ptr<AnimatorOverrideController> overrideController;
    AssetRef<AnimationClip> idleClip, introClip; // kept for the artists
    AssetRef<AnimationClip> hitWeapon;
    std::vector<AssetRef<AnimationClip>> hurtClips;
    AssetRef<AnimationClip> dummyActionClip;
    RoutineHandle currentAnimRoutine;
    int idleHash = Animator::StringToHash("Idle");
    int actionHash = Animator::StringToHash("Action");
    int currentHurtIndex = 0;
    std::function<void()> OnHurt; // set by the room before each step
    AssetRef<AudioClip> hurtClip, electicOn, electricBody;
    Ref<GameObject> electricFx;
    Ref<Renderer> body, cloth;
    Ref<GameObject> breakGlass, breakBox, onWall;
    AssetRef<Texture> stunFace;
    Ref<TapBossRoom> tampBossRoom;
    Ref<ParticleSystem> particle;

    float PlayNextHurt(std::function<void()> onComplete);
    float PlayHitBuyWeapon(std::function<void()> onComplete);
    float PlaySpecificClip(AnimationClip* clip, std::function<void()> onActionDone);
    void PlayIdle();

    // Animation events.
    void StartTrail();
    void EndTrail();
    void OnImpact();
    void OnElectricOn();
    void OnElectricBody();
    void OnToilet();
    void OnBreakGlass();
    void OnBreakBox();
    void OnWall();
    void OnNewFace();

    void Visit(Archive& a) override;

protected:
    void Awake() override;

private:
    Routine WaitClip(float seconds, std::function<void()> onDone);
};
