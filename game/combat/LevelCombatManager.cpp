/*
 * Runs the fight of one floor as a small state machine ticked by Update. Init hands in the player
 * and the enemies; Moving walks the player to the first of them, Engaging holds him there while a
 * strategy acts, and its completion leads back to Moving after a pause. A death sets Idle and
 * starts a routine that turns the player to the fallen enemy, then picks the next one. With no
 * enemy left, OnLevelCleared is raised.
 */
#include "game/combat/LevelCombatManager.h"

#include "game/combat/BaseBossRoom.h"
#include "game/combat/CameraController.h"
#include "game/combat/CombatStrategy.h"
#include "game/combat/UnitCombat.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitRagdoll.h"
#include "game/combat/UnitStatsSO.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(LevelCombatManager);

namespace {

// A unit that left play: destroyed, or switched off (back in a pool).
bool Gone(UnitController* unit) {
    return !unit || !unit->gameObject()->activeInHierarchy();
}

Transform* HeadOf(UnitController* unit) {
    ::UnitRagdoll* ragdoll = unit ? unit->UnitRagdoll() : nullptr;
    Rigidbody* head = ragdoll ? ragdoll->HeadPart() : nullptr;
    return head ? head->transform() : nullptr;
}

} // namespace

void LevelCombatManager::Visit(Archive& a) {
    a("delayNextTarget", delayNextTarget)("player", player);
}

float LevelCombatManager::NormalizeAngle(float angle) {
    // Brings the angle into -180 to 180 by whole turns, so 270 becomes -90; both ends of the range
    // stay as they are.
    while (angle > 180)
        angle -= 360;
    while (angle < -180)
        angle += 360;
    return angle;
}

void LevelCombatManager::SetCameraTarget(Transform* target, bool isOnlyRotateY) {
    if (playerCamera) playerCamera->SetTarget(target, isOnlyRotateY);
}

void LevelCombatManager::Init(UnitController* newPlayer, const std::vector<Ref<UnitController>>& enemies) {
    player = newPlayer;
    playerCamera = newPlayer ? newPlayer->GetComponentInChildren<CameraController>(true) : nullptr;
    levelEnemies = enemies;
    if (newPlayer) {
        // The same player is handed in again for each floor; removing first keeps it at one
        // subscription, so one death is handled once.
        newPlayer->OnDieEvent.Remove(this, &LevelCombatManager::HandlePlayerDeath);
        newPlayer->OnDieEvent.Add(this, &LevelCombatManager::HandlePlayerDeath);
    }
    for (const Ref<UnitController>& enemy : levelEnemies)
        if (enemy) enemy->OnDieEvent.Add(this, &LevelCombatManager::HandleEnemyDeath);
    // With no enemy to fight, this raises OnLevelCleared before Init returns, and a listener may
    // already call Init for the next floor from there.
    ProcessNextEnemy();
    isInit = true;
}

void LevelCombatManager::Forget(UnitController* enemy) {
    if (enemy) enemy->OnDieEvent.Remove(this, &LevelCombatManager::HandleEnemyDeath);
    // Compares what the references point at, so a null argument clears out the references that
    // have become empty.
    std::erase_if(levelEnemies, [enemy](const Ref<UnitController>& e) { return e.get() == enemy; });
}

void LevelCombatManager::ProcessNextEnemy() {
    // Units that left play without dying (destroyed, or returned to a pool) are dropped, not fought.
    while (!levelEnemies.empty() && Gone(levelEnemies.front().get())) {
        UnitController* gone = levelEnemies.front().get();
        if (gone) gone->OnDieEvent.Remove(this, &LevelCombatManager::HandleEnemyDeath);
        levelEnemies.erase(levelEnemies.begin());
    }
    if (!levelEnemies.empty()) {
        // The enemy stays at the front of the list while it is fought; its death or its leaving
        // play takes it out.
        currentEnemy = levelEnemies.front();
        currentStrategyIndex = 0;
        currentState = CombatState::Moving;
        return;
    }
    // Set before the event: a listener that starts the next floor at once puts the state to
    // Moving, which a later write would undo.
    currentState = CombatState::Idle;
    OnLevelCleared.Invoke();
}

void LevelCombatManager::Update() {
    if (!isInit || !player || player->IsDead()) return;
    UnitController* enemy = currentEnemy.get();
    // Idle is left out because then someone else moves things on: the pause after a kill, or the
    // boss room. A body returned to its pool during that pause must not advance the list a second
    // time.
    if (enemy && Gone(enemy) && currentState != CombatState::Idle) {
        Forget(enemy);
        currentEnemy = nullptr;
        SetCameraTarget(nullptr, false);
        ProcessNextEnemy();
        return;
    }
    if (!enemy || enemy->IsDead() || currentState == CombatState::Idle) return;
    Transform* hurtBox = enemy->HurtBox();
    const Vector3 E = hurtBox ? hurtBox->position() : enemy->transform()->position();

    if (currentState == CombatState::Engaging) {
        // Repeated each frame while the enemy acts; the player stands still until the state
        // returns to Moving.
        SetCameraTarget(hurtBox, true);
        return;
    }
    const float d = Vector3::Distance(player->transform()->position(), E);
    UnitStatsSO* stats = enemy->Stats();
    if (enemy->IsCinematicBoss()) {
        // The boss room takes the fight over and ends it with the boss's ordinary death.
        if (stats && d <= stats->detectRadius) {
            player->StopMoving();
            // Idle stops this loop from walking or attacking while the room is in charge; the
            // boss's death event brings it back through HandleEnemyDeath.
            currentState = CombatState::Idle;
            BaseBossRoom* room = enemy->AttachedBossRoom.get();
            // The room gets both fighters before its phase starts. A cinematic boss is expected to
            // have its room attached by the time the player comes into range.
            room->player = player;
            room->boss = enemy;
            room->StartRoomPhase();
            return;
        }
    } else {
        ::UnitCombat* combat = enemy->UnitCombat();
        CombatStrategy* strategy = nullptr;
        // An index past the end or an empty slot leaves the strategy null, which is handled as an
        // enemy that has nothing to act with.
        if (combat && currentStrategyIndex < static_cast<int>(combat->strategies.size()))
            strategy = combat->strategies[static_cast<std::size_t>(currentStrategyIndex)].get();
        if (!strategy) {
            // Nothing to act with: the player walks up and fights an enemy that never strikes back.
            const float range = stats ? stats->attackRadius : kNoStrategyRange;
            if (d <= range) {
                player->StopMoving();
                currentState = CombatState::Engaging;
                return;
            }
        } else if (d <= strategy->executeRange) {
            player->StopMoving();
            currentState = CombatState::Engaging;
            // State and counter are set before the action runs, so an action that completes inside
            // the call already finds the values its pause is checked against.
            ++engagement;
            strategy->ExecuteAction(enemy, player.get(), [self = Ref<LevelCombatManager>(this)] {
                if (self) self->OnEnemyActionComplete();
            });
            return;
        }
    }
    // Called again each frame with the current position, so the player follows an enemy that
    // moves.
    player->MoveTo(E);
}

void LevelCombatManager::OnEnemyActionComplete() {
    UnitController* enemy = currentEnemy.get();
    if (!enemy || enemy->IsDead()) return;
    const ::UnitCombat* combat = enemy->UnitCombat();
    const int count = combat ? static_cast<int>(combat->strategies.size()) : 0;
    // Steps forward and then stays on the last strategy: three of them run as 0, 1, 2, 2, 2. With
    // none, the upper bound is -1 and the outer max brings the index back to 0.
    currentStrategyIndex = std::max(0, std::min(currentStrategyIndex + 1, count - 1));
    SetCameraTarget(nullptr, false);
    const unsigned action = engagement;
    Tweens::DelayedCall(
        kResumeDelay,
        [self = Ref<LevelCombatManager>(this), action, enemy = currentEnemy] {
            // Only the pause of the action still being fought resumes it: a later enemy or action
            // keeps its own state.
            if (self && self->engagement == action && self->currentEnemy.get() == enemy.get() &&
                self->currentState == CombatState::Engaging)
                self->currentState = CombatState::Moving;
        },
        true)
        .SetLink(gameObject());
}

void LevelCombatManager::HandleEnemyDeath(UnitController* deadEnemy) {
    // Must come before the delay is chosen below, which depends on whether any enemy is left. The
    // death of any listed enemy interrupts the fight, even when another was being fought; that one
    // then starts over with its first strategy.
    Forget(deadEnemy);
    if (player) player->StopMoving();
    currentState = CombatState::Idle;
    // Two deaths in one frame make one pause, so the floor is reported cleared once.
    if (pause) StopRoutine(pause);
    // With the default of 2 s, the pause is 2 s between enemies and 1 s after the floor's last
    // one.
    pause = StartRoutine(WaitAndProcessNext(levelEnemies.empty() ? delayNextTarget * 0.5f : delayNextTarget));
}

Routine LevelCombatManager::WaitAndProcessNext(float delay) {
    if (Transform* head = HeadOf(currentEnemy.get())) SetCameraTarget(head, false);
    float timer = 0;
    while (timer < delay) {
        // Looked up anew each frame, since the body can be destroyed while the pause runs.
        UnitController* enemy = currentEnemy.get();
        ::UnitRagdoll* ragdoll = enemy ? enemy->UnitRagdoll() : nullptr;
        Rigidbody* headBody = ragdoll ? ragdoll->HeadPart() : nullptr;
        if (headBody && player) {
            Transform* body = player->transform();
            Vector3 v = headBody->position() - body->position();
            // The turn is written as a local rotation, so the direction has to be in the parent's
            // space too.
            if (Transform* parent = body->parent()) v = parent->InverseTransformDirection(v);
            // With the head almost straight above or below, the yaw has no meaning and the player
            // keeps his facing.
            if (v.x * v.x + v.z * v.z > 0.001f) {
                const float yaw = NormalizeAngle(std::atan2(v.x, v.z) * Mathf::Rad2Deg);
                const Quaternion target = Quaternion::Euler(body->eulerAngles().x, yaw, 0);
                // Covers a share of the remaining angle each frame, about 7 percent at 60 frames
                // per second, so the turn starts fast and eases out.
                body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), target, Time::deltaTime * 4));
            }
        }
        timer += Time::deltaTime;
        co_await NextFrame{};
    }
    // Cleared before going on, so a death raised from here starts its own pause and does not try
    // to stop this routine.
    pause = RoutineHandle();
    SetCameraTarget(nullptr, false);
    ProcessNextEnemy();
}

void LevelCombatManager::HandlePlayerDeath(UnitController*) {
    currentState = CombatState::Idle;
    // Ends Update for good as far as this class goes: nothing in it enables the component again.
    SetEnabled(false);
}
