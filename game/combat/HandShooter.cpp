/*
 * Turns the pointer's travel between frames into a speed and throws a pooled projectile when that
 * speed passes a threshold. Update decides whether input counts at all, HandleSwipeToShoot
 * measures the flick and checks the cooldown, and ShootBullet spawns the shot and hands it the
 * weapon data, the current enemy and an aim point. The time of the last shot is shared: it limits
 * the next throw and decides when decord is shown again.
 */
#include "game/combat/HandShooter.h"

#include "engine/pool/SimplePool.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/PlayerProjectile.h"
#include "game/combat/UnitController.h"
#include "game/combat/WeaponController.h"
#include "game/flow/GameManager.h"
#include "game/foundation/Helper.h"

REGISTER_COMPONENT(HandShooter);

namespace {

constexpr int kUiLayer = 5;

UnitController* ShooterPlayer() {
    LevelController* level = LevelController::Instance();
    return level ? level->PlayerUnit() : nullptr;
}

LevelCombatManager* EncounterLoop() {
    LevelController* level = LevelController::Instance();
    return level ? level->LevelCombatManager() : nullptr;
}

} // namespace

void HandShooter::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->currentState != GameState::Gameplay || Helper::IsOverUI(kUiLayer)) return;
    if (weaponController && weaponController->IsControllerDisabled()) return;
    HandleSwipeToShoot();
}

void HandShooter::HandleSwipeToShoot() {
    const Vector3 pointer = Input::mousePosition();
    const float now = Time::time();
    // A new press restarts the measurement here; otherwise the jump from where the last touch
    // ended would count as a very fast flick.
    if (Input::GetMouseButtonDown(0)) lastMousePosition = pointer;
    if (Input::GetMouseButton(0)) {
        // A frame of no length measures no speed: nothing is thrown in it.
        const float dt = Time::deltaTime;
        if (dt > 0) {
            // Pixels per second: with the default threshold of 1500, a frame of 1/60 s needs more
            // than 25 pixels of travel.
            const float speed = (pointer - lastMousePosition).magnitude() / dt;
            if (speed > shootThreshold && now >= lastShootTime + shootCooldown) ShootBullet();
        }
        lastMousePosition = pointer;
    }
    // Checked whether or not the pointer is held, so decord comes back after the cooldown without
    // any input.
    if (decord && !decord->activeSelf() && now >= lastShootTime + shootCooldown) decord->SetActive(true);
}

void HandShooter::ShootBullet() {
    GameObject* prefab = bulletPrefab.get();
    if (!prefab) return;
    // Resolved at the first shot and then kept, so later shots leave from the same transform.
    if (!firePoint) {
        UnitController* player = ShooterPlayer();
        firePoint = player ? player->transform() : transform();
    }
    const Vector3 aim = GetTargetPoint();
    GameObject* shot = engine::SimplePool::Spawn(prefab, firePoint->position(), Quaternion::identity);
    // Leaving here does not touch lastShootTime, so a failed spawn costs no cooldown.
    if (!shot) return;
    if (baseonFirePoint) shot->transform()->SetRotation(firePoint->rotation());
    if (decord) decord->SetActive(false);
    LevelCombatManager* loop = EncounterLoop();
    if (auto* projectile = shot->GetComponent<PlayerProjectile>()) {
        WeaponDatabase* database = weaponDatabase.get();
        projectile->Init(database ? database->GetCurrentWeaponData() : nullptr,
                         loop ? loop->CurrentEnemy() : nullptr, aim);
    } else {
        Log::Error("HandShooter: " + prefab->name() + " has no PlayerProjectile");
    }
    OnBulletFire.Invoke();
    lastShootTime = Time::time();
}

Vector3 HandShooter::GetTargetPoint() const {
    LevelCombatManager* loop = EncounterLoop();
    UnitController* enemy = loop ? loop->CurrentEnemy() : nullptr;
    // An enemy that is still being approached is not aimed at; only the Engaging state gives a
    // target.
    if (enemy && loop->CurrentState() == CombatState::Engaging) {
        Transform* box = enemy->HurtBox() ? enemy->HurtBox() : enemy->transform();
        return box->position() + Vector3(0, 1, 0);
    }
    UnitController* player = ShooterPlayer();
    const Transform* from = player ? player->transform() : transform();
    // The random offset has length 1, so the aim point lies between 9 and 11 units away.
    return from->position() + from->forward() * kAheadDistance + Random::onUnitSphere();
}
