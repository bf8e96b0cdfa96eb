/*
 * Runs one melee action as a routine that goes through approach, wait and swing, frame by frame.
 * ExecuteAction replaces whatever action was running and starts the routine; the routine watches
 * the executor's hit points to notice being hurt. Arming the weapon is a separate delayed call, so
 * a path that abandons an attempt disarms the weapon or relies on ExecuteAction and OnDisable to
 * cancel that call. The completion callback runs only after a swing that was not interrupted.
 */
#include "game/combat/MeleeStrategy.h"

#include "game/combat/UnitAnimation.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitFaceController.h"
#include "game/combat/UnitStatsSO.h"

REGISTER_COMPONENT(MeleeStrategy);

void MeleeStrategy::Visit(Archive& a) {
    CombatStrategy::Visit(a);
    a("canStrafeBeforeAttack", canStrafeBeforeAttack)("strafeSpeedMultiplier", strafeSpeedMultiplier);
    a("chaseRange", chaseRange);
}

// A rise in hit points counts as well as a drop. Storing the new value makes one change cause one
// pause, not a pause every frame.
bool MeleeStrategy::CheckHurt(float& oldValue, float currentValue) {
    if (oldValue == currentValue) return false;
    oldValue = currentValue;
    return true;
}

Routine MeleeStrategy::WaitHurtRoutine(UnitController* /*executor*/) {
    co_await WaitForSeconds{kHurtPause};
}

void MeleeStrategy::ExecuteAction(UnitController* executor, UnitController* target,
                                  std::function<void()> onComplete) {
    StopRoutine(action);
    // A stopped routine cannot run its own cleanup, so a swing cut off here has its weapon lowered
    // before the next action starts.
    if (lastExecutor) Disarm(lastExecutor.get());
    lastExecutor = executor;
    action = StartRoutine(Action(executor, target, std::move(onComplete)));
}

// Without this, a pending arming could still fire after the component is switched off.
void MeleeStrategy::OnDisable() {
    attackTween.Kill();
}

void MeleeStrategy::Disarm(UnitController* executor) {
    attackTween.Kill();
    if (executor) executor->EndWeaponCollider();
}

Routine MeleeStrategy::Action(Ref<UnitController> executor, Ref<UnitController> target,
                              std::function<void()> onComplete) {
    if (!executor || !target) co_return;
    // The baseline for noticing hurt. It outlives an attempt, so a hit that ended one swing is not
    // counted again in the next.
    float hp = executor->CurrentHp();
    UnitStatsSO* stats = executor->Stats();
    const float attackRadius = stats ? stats->attackRadius : 0;
    const float attackDelay = stats ? stats->attackDelay : 0;

    for (;;) { // one attempt; a hurt swing starts another
        if (!executor || executor->IsDead() || !target) {
            Disarm(executor.get());
            co_return;
        }
        if (UnitFaceController* face = executor->UnitFaceController()) face->ChangeAfterFace();

        // Approach.
        while (target &&
               Vector3::Distance(executor->transform()->position(), target->transform()->position()) -
                       attackRadius >
                   kStopMargin) {
            if (!executor || executor->IsDead()) {
                Disarm(executor.get());
                co_return;
            }
            if (CheckHurt(hp, executor->CurrentHp())) co_await WaitHurtRoutine(executor.get());
            // The pause above can last many frames, and either unit may be gone when it ends, so
            // both are checked again before use.
            if (!executor || !target) co_return;
            executor->MoveTo(target->transform()->position());
            co_await NextFrame{};
        }
        if (!executor || !target) co_return;

        // Prepare.
        executor->PlayAnimIdle();
        float delayTimer = 0;
        const float delay = attackDelay;
        auto chase = [&] {
            if (UnitAnimation* anim = executor->UnitAnim()) anim->PlayChase();
        };
        Vector3 dirChase;
        // Picks the side to circle to and a new strafe speed. The draw overwrites
        // strafeSpeedMultiplier with a value from chaseRange, 0.5 to 1 by default.
        auto drawStrafe = [&] {
            dirChase = Random::Range(0, 2) == 0 ? Vector3::up : Vector3::down;
            strafeSpeedMultiplier = Random::Range(chaseRange.x, chaseRange.y);
        };
        chase();
        drawStrafe();

        // Wait to attack.
        while (delayTimer < delay) {
            if (!executor || executor->IsDead() || !target) {
                Disarm(executor.get());
                co_return;
            }
            if (CheckHurt(hp, executor->CurrentHp())) {
                co_await WaitHurtRoutine(executor.get());
                if (!executor || !target) co_return;
                chase();
                // A hurt executor waits the full delay again, with a newly drawn side and speed.
                delayTimer = 0;
                drawStrafe();
            }
            const Vector3 targetPos = target->transform()->position();
            if (canStrafeBeforeAttack && delay > 0) {
                Vector3 v = (targetPos - executor->transform()->position()).normalized();
                // Dropping the height keeps the strafe level with the ground.
                v.y = 0;
                // Up or down crossed with the direction to the target gives a sideways step: for a
                // target along +z, up yields +x and down yields -x.
                executor->Move(Vector3::Cross(dirChase, v) * strafeSpeedMultiplier, false);
                executor->FaceTarget(targetPos);
            }
            if (executor->HurtBox() && target->VisualTrs())
                target->Rotate(executor->HurtBox()->position() - target->VisualTrs()->position());
            delayTimer += Time::deltaTime;
            co_await NextFrame{};
        }
        if (!executor || !target) co_return;

        // Attack.
        executor->StopMoving();
        AnimationClip* clip = GetRandomActionClip();
        const float attackDuration = executor->PlayAction(clip);
        attackTween.Kill();
        // The delayed call holds its own reference, since the routine's local may be gone by the
        // time it fires; it then checks that the unit still exists and lives.
        Ref<UnitController> armed = executor;
        attackTween = Tweens::DelayedCall(
                          kArmDelay,
                          [armed] {
                              if (armed && !armed->IsDead()) armed->StartWeaponCollider();
                          },
                          true)
                          .SetLink(gameObject());
        float attackTimer = 0;
        bool hurt = false;
        while (attackTimer < attackDuration) {
            if (!executor || executor->IsDead()) {
                Disarm(executor.get());
                co_return;
            }
            if (CheckHurt(hp, executor->CurrentHp())) {
                // Disarming comes before the pause, so the weapon cannot be raised, or stay
                // raised, while the executor is reeling.
                Disarm(executor.get());
                co_await WaitHurtRoutine(executor.get());
                hurt = true;
                break;
            }
            attackTimer += Time::deltaTime;
            co_await NextFrame{};
        }
        // Goes back to the approach, because the target may have moved out of reach meanwhile.
        if (hurt) continue;

        // The swing is over: a clip shorter than the arming delay never arms the weapon afterwards.
        Disarm(executor.get());
        if (onComplete) onComplete();
        co_return;
    }
}
