/*
 * Drives the player's unit as a small state machine. FindNextTarget picks an enemy and enters
 * MovingToTarget; Update then moves between walking and Combat by distance, with a stop in
 * WaitingForEnemy while a bot plays its engage action. The target's OnDieEvent leads to Idle and,
 * after a delay, back to FindNextTarget. The agent only plans the path, and the unit does the
 * walking.
 */
#include "game/combat/AutoPlayerController.h"

#include "game/combat/BotController.h"
#include "game/combat/CameraController.h"
#include "game/combat/FloorController.h"
#include "game/combat/IDamageable.h"
#include "game/combat/LevelController.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitStatsSO.h"

REGISTER_COMPONENT(AutoPlayerController);

namespace {
// A goal that moved less keeps the agent's current path.
constexpr float kRepathDistance = 0.5f;
} // namespace

void AutoPlayerController::Visit(Archive& a) {
    a("unit", unit)("levelController", levelController)("cameraController", cameraController)("agent", agent);
    a("delayBetweenTargets", delayBetweenTargets);
}

void AutoPlayerController::Awake() {
    if (!agent) return;
    // The agent must not move or turn the transform itself, because UpdateMoving passes its
    // desired velocity to unit->Move.
    agent->updatePosition = false;
    agent->updateRotation = false;
}

void AutoPlayerController::Start() {
    if (unit && unit->Stats() && agent) agent->speed = unit->Stats()->moveSpeed;
    FindNextTarget();
}

// Searches from the first floor on every call, skipping empty references and dead enemies. Null
// means that nobody is left or there is no level.
UnitController* AutoPlayerController::NextTarget() const {
    if (!levelController) return nullptr;
    for (const Ref<FloorController>& floor : levelController->floors) {
        if (!floor) continue;
        for (const Ref<UnitController>& enemy : floor->Enemies())
            if (enemy && !enemy->IsDead()) return enemy.get();
    }
    return nullptr;
}

void AutoPlayerController::FindNextTarget() {
    // Unsubscribes from the old target first, so a repeated call does not leave a second handler
    // on it.
    if (cachedTarget) cachedTarget->OnDieEvent.Remove(this, &AutoPlayerController::HandleTargetDeath);
    cachedTarget = NextTarget();
    if (UnitController* target = cachedTarget.get()) {
        target->OnDieEvent.Add(this, &AutoPlayerController::HandleTargetDeath);
        cachedBot = target->GetComponent<BotController>();
        if (cameraController) cameraController->SetTarget(target->transform(), true);
        ChangeState(PlayerState::MovingToTarget);
        return;
    }
    cachedBot = nullptr;
    if (cameraController) cameraController->SetTarget(nullptr, false);
    ChangeState(PlayerState::Idle);
}

// MovingToTarget releases the agent; the other states stop it and give the unit a zero move, so it
// does not keep its last walking direction.
void AutoPlayerController::ChangeState(PlayerState newState) {
    currentState = newState;
    if (newState == PlayerState::MovingToTarget) {
        if (agent) agent->isStopped = false;
        return;
    }
    if (agent) agent->isStopped = true;
    if (unit) unit->Move(Vector3::zero, true);
}

void AutoPlayerController::HandleTargetDeath(UnitController* deadTarget) {
    if (deadTarget) deadTarget->OnDieEvent.Remove(this, &AutoPlayerController::HandleTargetDeath);
    // Idle makes Update do nothing during the delay, while cachedTarget still refers to the dead
    // enemy.
    ChangeState(PlayerState::Idle);
    StartRoutine(DelayNextTargetRoutine());
}

Routine AutoPlayerController::DelayNextTargetRoutine() {
    co_await WaitForSeconds{delayBetweenTargets};
    FindNextTarget();
}

void AutoPlayerController::ResumeFromEnemyAction() {
    // A callback that arrives in another state, such as Idle after the target's death, changes
    // nothing.
    if (currentState == PlayerState::WaitingForEnemy) ChangeState(PlayerState::MovingToTarget);
}

void AutoPlayerController::Update() {
    if (!unit) return;
    if (unit->IsDead()) {
        if (agent) agent->isStopped = true;
        return;
    }
    // Since the agent does not move the transform, it is told each frame where the unit really is;
    // otherwise it would plan from a stale position.
    if (agent) agent->SetNextPosition(unit->transform()->position());
    switch (currentState) {
    case PlayerState::Combat:
        UpdateCombat();
        break;
    case PlayerState::MovingToTarget:
        UpdateMoving();
        break;
    default:
        break;
    }
}

// Measures to the hurt box, or to the target's own transform if it has none. cachedTarget must be
// set, which both callers check first.
float AutoPlayerController::DistanceToTarget() const {
    Transform* hurtBox = cachedTarget ? cachedTarget->HurtBox() : nullptr;
    const Vector3 at = hurtBox ? hurtBox->position() : cachedTarget->transform()->position();
    return Vector3::Distance(transform()->position(), at);
}

void AutoPlayerController::UpdateMoving() {
    UnitController* target = cachedTarget.get();
    if (!target || target->IsDead()) return;
    const float d = DistanceToTarget();
    BotController* bot = cachedBot.get();
    // Tested before the attack radius, so a bot that has not engaged gets its action before the
    // first blow even if the unit is already close enough to strike.
    if (bot && !bot->HasEngaged() && d <= bot->engageDistance) {
        // The state is set before the trigger: a callback that ran at once would have to find
        // WaitingForEnemy, or the walk would not resume.
        ChangeState(PlayerState::WaitingForEnemy);
        // Only this bot's action resumes the walk: a bot whose target died meanwhile may call back while
        // the controller waits for the next one.
        bot->TriggerEngage(unit.get(),
                           [self = Ref<AutoPlayerController>(this), from = Ref<BotController>(bot)] {
                               if (self && self->cachedBot == from) self->ResumeFromEnemyAction();
                           });
        return;
    }
    UnitStatsSO* stats = unit->Stats();
    // Without stats the radius is 0, so combat needs a distance of exactly 0.
    if (d <= (stats ? stats->attackRadius : 0)) {
        ChangeState(PlayerState::Combat);
        return;
    }
    if (!agent) return;
    Transform* hurtBox = target->HurtBox();
    const Vector3 goal = hurtBox ? hurtBox->position() : target->transform()->position();
    // With a path in hand, a goal 0.3 from the agent's destination keeps it and one 0.6 away asks
    // for a new one. No request is made while another is still pending.
    if (Vector3::Distance(agent->destination(), goal) > kRepathDistance || !agent->hasPath())
        if (!agent->pathPending()) agent->SetDestination(goal);
    const Vector3 v = agent->desiredVelocity();
    // Only the direction is passed on; a nearly zero velocity becomes a plain stop.
    unit->Move(v.magnitude() > 0.00001f ? v.normalized() : Vector3::zero, true);
}

void AutoPlayerController::UpdateCombat() {
    UnitController* target = cachedTarget.get();
    if (!target || target->IsDead()) return;
    UnitStatsSO* stats = unit->Stats();
    if (DistanceToTarget() > (stats ? stats->attackRadius : 0)) {
        ChangeState(PlayerState::MovingToTarget);
        return;
    }
    unit->Move(Vector3::zero, true);
    // A changed lastAttackTime is the sign that AutoAttack really attacked in this call, so Strike
    // follows attacks and not frames.
    const float before = unit->lastAttackTime;
    unit->AutoAttack();
    if (unit->lastAttackTime != before) Strike();
}

// The unit's AutoAttack only turns it toward what it found; the auto-play hand lands the blow, with the
// unit's stats damage, on that same target.
void AutoPlayerController::Strike() {
    // The victim is looked up from the aimed transform through its parents, so aiming at a child
    // such as a hurt box still finds the unit that takes the damage.
    Transform* aimed = unit->currentTarget.get();
    IDamageable* victim = aimed ? aimed->GetComponentInParent<IDamageable>() : nullptr;
    if (!victim || victim->IsDead()) return;
    UnitStatsSO* stats = unit->Stats();
    Vector3 direction = aimed->position() - unit->transform()->position();
    direction.y = 0;
    victim->TakeDamage(stats ? stats->damage : 0, direction.normalized(), false);
}
