#pragma once
// The player's first-person arm holding the equipped weapon. While the game is in play, dragging a
// finger turns the shoulder and wrist after it and tilts the blade toward the drag; every frame in
// which the finger moves arms the weapon's hitbox.
#include "engine/content/Registry.h"
#include "game/Common.h"
#include "game/merge/WeaponDatabase.h"

#include <functional>
#include <vector>

class UnitController;
class OutlineController;
class TrailController;
class WeaponCollision;

namespace Merge3D {
class GridCell;
}

class WeaponController : public Behaviour {
public:
    COMPONENT_TYPE(WeaponController)

    static constexpr float kToDefaultTime = 0.25f;
    static constexpr float kWristFollow = 1.2f;

    float swipeSensitivity = 0.15f; // degrees of shoulder turn per pixel
    float moveThreshold = 0.1f;     // pixels per frame above which the hitbox is armed
    float rotationDeadzone = 2;     // pixels per frame above which the blade follows the drag
    Ref<Transform> shoulderJoint;
    float shoulderSmooth = 5;
    float maxShoulderAngle = 40;
    Ref<Transform> wristJoint;
    float wristSmooth = 8;
    float maxWristAngle = 25;
    float bladeSmooth = 10;
    Ref<UnitController> player;
    AssetRef<WeaponDatabase> weaponDatabase;
    Ref<Transform> sample; // the lobby's display hold point
    float currentX = 0, currentY = 0;
    float targetBladeZ = 0, currentBladeZ = 0;
    Vector3 lastMousePosition;
    bool isControllerDisabled = false;
    Ref<GameObject> currentWeapon;
    Ref<OutlineController> outlineController;
    std::vector<Ref<TrailController>> trailControllers;
    Ref<Merge3D::WeaponItemDataSO> data;
    float followSpeed = 10;
    float targetX = 0, targetY = 0;

    bool IsControllerDisabled() const { return isControllerDisabled; }

    void SpawnWeapon();
    void DeSpawnWeapon();
    void OnEquipWeapon(Merge3D::GridCell* cell);
    // Play pressed: the weapon moves from the display point to the wrist; swipes act once it is there.
    void DOToDefault(std::function<void()> onDone);
    void ThrowWeapon(Vector3 target, float duration, std::function<void()> onMoveDone);
    void DisableController(bool isDisabled);
    void SetCollider(bool state);
    void OnPlayerDie(UnitController* unit);
    void SetTrail(bool) {}

    // -180..180.
    static float NormalizeAngle(float angle);

    void Visit(Archive& a) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void HandleSwipeInput();
    void ApplyRotation();
    WeaponCollision* HitBox() const;
};
