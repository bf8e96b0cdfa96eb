/*
 * Spawns the equipped weapon, registers its hitbox with the player and turns pointer drags into
 * arm motion. Each gameplay frame HandleSwipeInput turns the drag into target angles and arms or
 * disarms the hitbox, then ApplyRotation eases the shoulder and wrist joints toward them. A new
 * weapon rests at the sample pose until DOToDefault brings it to the wrist. isControllerDisabled
 * is the shared switch that stops swiping while the weapon is being moved or thrown by tweens.
 */
#include "game/combat/WeaponController.h"

#include "engine/content/Instantiate.h"
#include "engine/render/Render.h"
#include "game/combat/HandShooter.h"
#include "game/combat/OutlineController.h"
#include "game/combat/TrailController.h"
#include "game/combat/UnitController.h"
#include "game/combat/WeaponCollision.h"
#include "game/flow/GameManager.h"
#include "game/foundation/Helper.h"
#include "game/foundation/ObjectPooler.h"
#include "game/merge/GridCell.h"
#include "game/merge/InputManager.h"

#include <cmath>

REGISTER_COMPONENT(WeaponController);

using Merge3D::WeaponItemDataSO;

namespace {

constexpr int kUiLayer = 5;

// The game's pool when there is one; a plain copy otherwise.
GameObject* SpawnCopy(GameObject* prefab) {
    if (ObjectPooler* pooler = ObjectPooler::Instance())
        return pooler->Spawn(prefab, Vector3::zero, Quaternion::identity);
    return Instantiate(prefab, Vector3::zero, Quaternion::identity);
}

void DespawnCopy(GameObject* copy) {
    if (ObjectPooler* pooler = ObjectPooler::Instance())
        pooler->Despawn(copy);
    else
        Destroy(copy);
}

} // namespace

void WeaponController::Visit(Archive& a) {
    a("swipeSensitivity", swipeSensitivity)("moveThreshold", moveThreshold)("rotationDeadzone",
                                                                            rotationDeadzone);
    a("shoulderJoint", shoulderJoint)("shoulderSmooth", shoulderSmooth)("maxShoulderAngle", maxShoulderAngle);
    a("wristJoint", wristJoint)("wristSmooth", wristSmooth)("maxWristAngle", maxWristAngle);
    a("bladeSmooth", bladeSmooth)("player", player)("weaponDatabase", weaponDatabase)("sample", sample);
    a("followSpeed", followSpeed);
}

// Brings an angle into the range -180 to 180, both ends included: 350 becomes -10 and 190 becomes
// -170.
float WeaponController::NormalizeAngle(float angle) {
    while (angle > 180)
        angle -= 360;
    while (angle < -180)
        angle += 360;
    return angle;
}

void WeaponController::Start() {
    // The engine reads angles back in [0, 360); wrapped here so a first drag from 350 degrees does
    // not swing the long way round to the clamp.
    if (shoulderJoint) {
        const Vector3 e = shoulderJoint->localEulerAngles();
        // The axes cross over: currentX is the turn about y and currentY the turn about x, the
        // same order ApplyRotation uses to write them back.
        currentX = NormalizeAngle(e.y);
        currentY = NormalizeAngle(e.x);
    }
    SpawnWeapon();
    if (player) player->OnDieEvent.Add(this, &WeaponController::OnPlayerDie);
    Merge3D::InputManager::OnEquipWeapon.Add(this, &WeaponController::OnEquipWeapon);
}

void WeaponController::OnDisable() {
    if (player) player->OnDieEvent.Remove(this, &WeaponController::OnPlayerDie);
    Merge3D::InputManager::OnEquipWeapon.Remove(this, &WeaponController::OnEquipWeapon);
}

WeaponCollision* WeaponController::HitBox() const {
    return currentWeapon ? currentWeapon->GetComponentInChildren<WeaponCollision>(true) : nullptr;
}

void WeaponController::SpawnWeapon() {
    WeaponDatabase* database = weaponDatabase.get();
    if (!database) {
        Log::Error("WeaponController: no weapon database");
        return;
    }
    GameObject* prefab = database->GetWeaponInGame().get();
    if (!prefab) {
        Log::Error("WeaponController: the equipped weapon has no in-hand object; the hand stays empty");
        return;
    }
    GameObject* weapon = SpawnCopy(prefab);
    if (!weapon) return;
    currentWeapon = weapon;
    Transform* t = weapon->transform();
    if (wristJoint) t->SetParent(wristJoint.get(), true);
    if (sample) {
        t->SetPositionAndRotation(sample->position(), sample->rotation());
        t->SetLocalScale(sample->localScale());
    }
    // Shifts the weapon so that the centre of its mesh, not its pivot, sits on the chosen spot:
    // with the pivot at x 2 and the centre at 2.5, the pivot moves to 1.5 and the centre lands on
    // 2.
    if (auto* mesh = weapon->GetComponentInChildren<engine::MeshRenderer>())
        t->SetPosition(t->position() - (mesh->bounds().center - t->position()));

    WeaponItemDataSO* item = database->GetCurrentWeaponData();
    if (!item) item = database->GetWeaponItemDataSO(1); // the saved id names no weapon: the first one's
    data = item;
    if (WeaponCollision* hitbox = HitBox()) {
        if (player) player->AddHitBox(hitbox);
        hitbox->Initialize(player.get(), item);
    }
    outlineController = weapon->GetComponentInChildren<OutlineController>(true);
    if (outlineController) outlineController->EnableOutline();
    trailControllers.clear();
    for (TrailController* trail : weapon->GetComponentsInChildren<TrailController>(true)) {
        trailControllers.emplace_back(trail);
        // Trails stay quiet while the weapon rests; DOToDefault restarts them.
        if (!trail->IsFading()) trail->FadeOut();
    }
    if (auto* shooter = weapon->GetComponent<HandShooter>()) shooter->weaponController = this;
    // Keeping the world pose, the weapon moves from the wrist to the sample, so the arm does not
    // carry it until DOToDefault.
    if (sample) t->SetParent(sample.get(), true);
}

void WeaponController::DeSpawnWeapon() {
    if (!currentWeapon) return;
    // The hitbox is looked up through currentWeapon, so it must be disarmed and taken off the
    // player's list before that reference is cleared.
    WeaponCollision* hitbox = HitBox();
    if (hitbox) hitbox->DisableTrigger();
    if (player && hitbox) player->RemoveHitBox(hitbox);
    // A tween left running would go on moving the copy after it went back to the pool.
    Tweens::Kill(currentWeapon->transform());
    DespawnCopy(currentWeapon.get());
    // The copy belongs to the pool now: nothing here may reach it any more.
    currentWeapon = nullptr;
    outlineController = nullptr;
    trailControllers.clear();
}

void WeaponController::OnEquipWeapon(Merge3D::GridCell* cell) {
    DeSpawnWeapon();
    // The cell only decides whether there is a weapon to show; which one comes from the database
    // in SpawnWeapon. A null cell or another kind of item leaves the hand empty.
    if (cell && dynamic_cast<WeaponItemDataSO*>(cell->currentItemData.get())) SpawnWeapon();
}

void WeaponController::DOToDefault(std::function<void()> onDone) {
    isControllerDisabled = true;
    if (outlineController) outlineController->DisableOutline();
    for (auto& trail : trailControllers)
        if (trail) trail->Restart();
    // With an empty hand there is nothing to animate, so control returns and onDone runs at once.
    if (!currentWeapon) {
        isControllerDisabled = false;
        if (onDone) onDone();
        return;
    }
    Transform* t = currentWeapon->transform();
    if (wristJoint) t->SetParent(wristJoint.get(), true);
    Tweens::LocalMove(t, Vector3::zero, kToDefaultTime);
    Tweens::Scale(t, Vector3::one, kToDefaultTime);
    Ref<WeaponController> self = this;
    // The three tweens last equally long, so the rotation's completion stands for all of them. The
    // Ref guards against the controller being gone by then.
    Tweens::LocalRotate(t, Vector3::zero, kToDefaultTime).OnComplete([self, onDone = std::move(onDone)] {
        if (!self) return;
        self->isControllerDisabled = false;
        if (onDone) onDone();
    });
}

void WeaponController::ThrowWeapon(Vector3 target, float duration, std::function<void()> onMoveDone) {
    isControllerDisabled = true;
    if (player) player->EndWeaponCollider();
    // With an empty hand onMoveDone is never called, so a caller that waits for the landing must
    // check currentWeapon first, as the tap room's intro does.
    if (!currentWeapon) return;
    Ref<Rigidbody> rb = currentWeapon->GetComponentInChildren<Rigidbody>(true);
    // While kinematic, the body follows the jump tween instead of gravity and forces; the landing
    // callback hands it back to physics.
    if (rb) rb->SetIsKinematic(true);
    if (player) player->StartWeaponCollider();
    Transform* t = currentWeapon->transform();
    // Taken off the hand, the weapon no longer follows the arm during its flight.
    t->SetParent(player ? player->transform()->parent() : nullptr, true);
    Ref<Transform> weapon = t;
    Tweens::Jump(t, target, 2, 1, duration)
        .SetEase(Ease::Linear)
        .OnUpdate([weapon] {
            // The spin is 1000 degrees a second whatever the frame rate, so a 0.7 s throw turns
            // the weapon 700 degrees, almost two full turns.
            if (weapon) weapon->Rotate(Vector3::right, -1000 * Time::deltaTime, engine::Space::Self);
        })
        .OnComplete([rb, onMoveDone = std::move(onMoveDone)] {
            if (rb) {
                rb->SetIsKinematic(false);
                rb->SetUseGravity(true);
                rb->SetConstraints(engine::RigidbodyConstraints::None);
            }
            if (onMoveDone) onMoveDone();
        });
}

void WeaponController::DisableController(bool isDisabled) {
    isControllerDisabled = isDisabled;
    if (isDisabled) {
        if (player) player->EndWeaponCollider();
    } else {
        // Pointer travel made while control was off must not count as a swipe in the first frame
        // after it returns.
        lastMousePosition = Input::mousePosition();
    }
}

void WeaponController::SetCollider(bool state) {
    if (!player) return;
    if (state)
        player->StartWeaponCollider();
    else
        player->EndWeaponCollider();
}

void WeaponController::OnPlayerDie(UnitController*) {
    gameObject()->SetActive(false);
}

void WeaponController::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->currentState != GameState::Gameplay || isControllerDisabled) return;
    if (Helper::IsOverUI(kUiLayer)) {
        // Nothing over the interface moves the arm, so nothing over it may leave the hitbox armed
        // either (a finger lifted over a button among them).
        SetCollider(false);
        return;
    }
    HandleSwipeInput();
    ApplyRotation();
}

void WeaponController::HandleSwipeInput() {
    const Vector3 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        lastMousePosition = pointer;
        // A new press starts from where the arm is now, dropping what was left of the motion
        // toward the old target.
        targetX = currentX;
        targetY = currentY;
    }
    if (Input::GetMouseButton(0)) {
        const Vector3 delta = pointer - lastMousePosition;
        const float m = delta.magnitude();
        if (m > 0.01f) {
            // Clamping the target itself means a drag past the limit stores no excess: with a
            // limit of 60, 55 plus 10 stays at 60, and dragging back responds at once.
            targetX = Mathf::Clamp(targetX + delta.x * swipeSensitivity, -maxShoulderAngle, maxShoulderAngle);
            targetY = Mathf::Clamp(targetY - delta.y * swipeSensitivity, -maxShoulderAngle, maxShoulderAngle);
            // The blade's roll follows the drag direction: down gives 0 degrees, right 90, left
            // -90 and up 180. Small movements are left out because their direction is mostly
            // jitter.
            if (m > rotationDeadzone) targetBladeZ = Mathf::Atan2(delta.x, -delta.y) * Mathf::Rad2Deg;
        }
        lastMousePosition = pointer;
        // The weapon deals damage only while the pointer moves fast enough; holding it still
        // disarms the hitbox even with the button down.
        SetCollider(m > moveThreshold);
    }
    if (Input::GetMouseButtonUp(0) && player) player->EndWeaponCollider();
    // The clamp stops a long frame from overshooting: at followSpeed 10 a 0.2 s frame would give
    // 2, and is held to 1, which lands exactly on the target. This runs without a press too, so
    // the arm settles after release.
    const float follow = Mathf::Clamp01(Time::deltaTime * followSpeed);
    currentX += (targetX - currentX) * follow;
    currentY += (targetY - currentY) * follow;
}

void WeaponController::ApplyRotation() {
    const float dt = Time::deltaTime;
    if (shoulderJoint)
        shoulderJoint->SetLocalRotation(Quaternion::Slerp(
            shoulderJoint->localRotation(), Quaternion::Euler(currentY, currentX, 0), dt * shoulderSmooth));
    // Takes the shorter way round: from -170 to 170 the raw difference of 340 becomes -20. The
    // fmod is needed because currentBladeZ is never wrapped and can drift beyond a full turn.
    float diff = std::fmod(targetBladeZ - currentBladeZ, 360.0f);
    if (diff < 0) diff += 360;
    if (diff > 180) diff -= 360;
    currentBladeZ += diff * Mathf::Clamp01(dt * bladeSmooth);
    if (!wristJoint) return;
    // currentBladeZ is kept up to date even for weapons that do not roll; they simply get 0 here.
    const float roll = data && data->isApplyRotate ? currentBladeZ : 0;
    // The wrist bends by a share of the shoulder's angles, held within its own limit.
    const Quaternion wristTarget =
        Quaternion::Euler(Mathf::Clamp(kWristFollow * currentY, -maxWristAngle, maxWristAngle),
                          Mathf::Clamp(kWristFollow * currentX, -maxWristAngle, maxWristAngle), roll);
    wristJoint->SetLocalRotation(
        Quaternion::Slerp(wristJoint->localRotation(), wristTarget, dt * wristSmooth));
}
