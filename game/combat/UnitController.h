#pragma once
// One fighter, the player's body or an enemy: stats, hit points, the hurt box that receives hits, the
// weapon hitboxes it deals damage with, knock-back and death.
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Common.h"
#include "game/combat/IDamageable.h"

#include <vector>

class UnitStatsSO;
class UnitAnimation;
class UnitRagdoll;
class UnitCombat;
class UnitMovement;
class UnitFaceController;
class WeaponCollision;
class WeaponController;
class BaseBossRoom;

class UnitController : public Behaviour, public IDamageable {
public:
    COMPONENT_TYPE(UnitController)

    static constexpr float kKnockBackDistance = 0.05f;
    static constexpr float kKnockBackTime = 0.05f;

    // Editor fields.
    AssetRef<UnitStatsSO> statsProfile;
    Ref<::UnitAnimation> unitAnim;
    Ref<::UnitRagdoll> unitRagdoll;
    Ref<::UnitCombat> unitCombat;
    Ref<::UnitMovement> unitMovement;
    Ref<::UnitFaceController> unitFaceController;
    LayerMask enemyLayer;
    Ref<Transform> visualTrs;
    Ref<Transform> hurtBox; // tagged "HurtBox"; its position is the unit's aim point
    std::vector<Ref<WeaponCollision>> hitboxes;
    float knockdownDuration = 2;
    Vector2 knockbackForce = Vector2(200, 300); // range of a plain death's impulse
    float currentHp = 0;
    float lastAttackTime = 0;
    Ref<Transform> currentTarget;
    bool isDead = false;
    bool isKnockedDown = false;

    Event<UnitController*> OnDieEvent;
    Event<> OnTakeDameEvent;

    Ref<BaseBossRoom> AttachedBossRoom;
    Ref<WeaponController> weaponController;
    std::vector<AssetRef<AudioClip>> dieSounds;

    UnitStatsSO* Stats() const;
    UnitAnimation* UnitAnim() const;
    ::UnitRagdoll* UnitRagdoll() const;
    ::UnitCombat* UnitCombat() const;
    ::UnitMovement* UnitMovement() const;
    ::UnitFaceController* UnitFaceController() const;
    Transform* VisualTrs() const { return visualTrs.get(); }
    Transform* HurtBox() const { return hurtBox.get(); }
    float CurrentHp() const { return currentHp; }
    bool IsKnockedDown() const { return isKnockedDown; }
    bool IsCinematicBoss() const;
    bool IsAttacking() const;
    bool isAttacking() const { return IsAttacking(); }

    // IDamageable.
    void TakeDamage(float amount, Vector3 hitDirection, bool canSplitBody) override;
    bool IsDead() final { return isDead || isKnockedDown; }

    virtual void AutoAttack();
    virtual void Die(Vector3 hitDirection, bool canSplitBody);

    // Forwarders to the companions; each does nothing when its companion is missing.
    void MoveTo(Vector3 destination);
    void StopMoving();
    void Move(Vector3 direction, bool isUpdateMove);
    void FaceTarget(Vector3 targetPos);
    bool RotateTo(Vector3 direction); // false without a movement component
    void PlayAnimAttack();
    void PlayAnimIdle();
    void UpdateMoveAnimation(bool isMoving);
    float PlayAction(AnimationClip* clip); // the clip's length; 0 without an animation component
    void Rotate(Vector3 direction);

    void StartWeaponCollider();
    void EndWeaponCollider();
    void DisableAllHitboxes();
    void SetHitBox(const std::vector<Ref<WeaponCollision>>& list) { hitboxes = list; }
    void AddHitBox(WeaponCollision* hitbox);
    void RemoveHitBox(WeaponCollision* hitbox);

    void SetTarget(Transform* target) { currentTarget = target; }
    void ExecuteAttack() { lastAttackTime = Time::time(); }
    void FindNearestTarget();
    void LookAtTarget();
    void AlignPositionToRagdoll();

    Routine IEKnockBack(Vector3 hitDirection);
    Routine KnockdownRoutine(Vector3 hitDirection);

    void Visit(Archive& a) override;

protected:
    void Start() override;

private:
    void SetHurtBoxActive(bool active);
};
