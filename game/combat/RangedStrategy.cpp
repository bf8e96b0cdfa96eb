/*
 * Each action runs as one coroutine: the executor turns to the target, changes its face, waits out
 * its stat delay, plays a random clip and throws part-way through it. The units are held as Refs
 * and tested again after the waits, because either may be gone or dead by then. An executor that
 * dies on the way ends the coroutine without reporting completion.
 */
#include "game/combat/RangedStrategy.h"

#include "engine/content/Instantiate.h"
#include "game/combat/Projectile.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitFaceController.h"
#include "game/combat/UnitStatsSO.h"

REGISTER_COMPONENT(RangedStrategy);

namespace {
constexpr float kFacedAngle = 0.1f;
} // namespace

void RangedStrategy::Visit(Archive& a) {
    CombatStrategy::Visit(a);
    a("projectilePrefabs", projectilePrefabs)("firePoint", firePoint)("releasePercent", releasePercent);
}

void RangedStrategy::ExecuteAction(UnitController* executor, UnitController* target,
                                   std::function<void()> onComplete) {
    // A run still in progress is stopped first, so two actions cannot overlap and the old run's
    // onComplete is not called.
    StopRoutine(action);
    action = StartRoutine(Action(executor, target, std::move(onComplete)));
}

Routine RangedStrategy::Action(Ref<UnitController> executor, Ref<UnitController> target,
                               std::function<void()> onComplete) {
    if (!executor || !target) co_return;
    Transform* visual = executor->VisualTrs();
    const Vector3 aimAt = target->HurtBox() ? target->HurtBox()->position() : target->transform()->position();
    Vector3 d = aimAt - (visual ? visual->position() : executor->transform()->position());
    d.y = 0;
    if (visual && d != Vector3::zero) {
        const Quaternion goal = Quaternion::LookRotation(d);
        while (executor && !executor->IsDead() && Quaternion::Angle(visual->rotation(), goal) > kFacedAngle) {
            if (!executor->RotateTo(d)) break; // nothing can turn it
            co_await NextFrame{};
        }
        if (!executor || executor->IsDead()) co_return;
        executor->Rotate(d);
    }
    if (UnitFaceController* face = executor->UnitFaceController()) face->ChangeAfterFace();

    UnitStatsSO* stats = executor->Stats();
    co_await WaitForSeconds{stats ? stats->rangeAttackDelay : 0};
    if (!executor) co_return;

    const float length = executor->PlayAction(GetRandomActionClip());
    // A length of 0, as when there is no animation component, finishes the action at once and
    // throws nothing.
    if (length <= 0) {
        if (!executor->IsDead() && onComplete) onComplete();
        co_return;
    }
    // The clip is split around the release: with a 2 s clip and releasePercent 0.25 the throw
    // comes at 0.5 s and completion 1.5 s later.
    co_await WaitForSeconds{length * releasePercent};
    if (!executor || executor->IsDead()) co_return;
    if (target) Throw(executor.get(), target.get());
    co_await WaitForSeconds{length * (1 - releasePercent)};
    if (executor && !executor->IsDead() && onComplete) onComplete();
}

void RangedStrategy::Throw(UnitController* executor, UnitController* target) {
    if (projectilePrefabs.empty() || !firePoint) return;
    const Vector3 from = firePoint->position();
    // The aim point is read again at release, so a target that moved during the wind-up is aimed
    // at where it stands now.
    const Vector3 to = target->HurtBox() ? target->HurtBox()->position() : target->transform()->position();
    const Vector3 aim = (to - from).normalized();
    const auto& prefab = projectilePrefabs[static_cast<std::size_t>(
        Random::Range(0, static_cast<int>(projectilePrefabs.size())))];
    GameObject* shot = Instantiate(
        prefab, from, aim == Vector3::zero ? Quaternion::identity : Quaternion::LookRotation(aim));
    if (!shot) return;
    if (auto* projectile = shot->GetComponent<Projectile>())
        projectile->Init(executor, target->HurtBox());
    else
        Log::Warning("RangedStrategy: " + shot->name() + " carries no Projectile");
}
