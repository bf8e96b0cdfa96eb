#pragma once
// The first-person camera rig on the player's unit: rests, looks at what the encounter loop points it
// at (yaw only while an enemy acts, fully at a falling head after a kill), shakes on every hit of the
// player and, when the player dies, drops and rolls over like a falling head.
#include "engine/content/Registry.h"
#include "engine/render/Render.h"
#include "game/Common.h"

class UnitController;

class CameraController : public Behaviour {
public:
    COMPONENT_TYPE(CameraController)

    static constexpr float kPlayPitch = 12;
    static constexpr float kToDefaultTime = 0.25f;

    Ref<Transform> target;
    float rotationSpeed = 5;
    Ref<UnitController> player;
    float maxPitchAngle = 45;
    float maxYawAngle = 60;
    float deathFallDuration = 0.5f;
    float deathHeightOffset = -1.5f;
    Vector3 deathRotationEuler = Vector3(-20, 0, 60);
    float rattleMagnitude = 5;
    float rattleSpeed = 20;
    Quaternion localInitialRotation;
    Vector3 localInitialPosition;
    bool isOnlyRotateY = false;
    bool isDead = false;
    float deathTimeCounter = 0;
    Vector3 startDeathPosition, targetDeathPosition;
    Quaternion startDeathRotation, targetDeathRotation;
    float perlinNoiseOffset = 0;
    float shakeDuration = 0.3f;
    float shakeStrength = 3;
    int shakeVibrato = 10;
    float shakeRandomness = 90;
    bool shakeFadeOut = true;
    Ref<Transform> shakeTrs;
    Ref<Camera> playerCam;
    Ref<engine::SpriteRenderer> shadow;
    Tween damageShakeTween;
    float dynamicObjectCullDistance = 50;
    int dynamicLayerIndex = 9;

    // Ignored once the death fall has begun.
    void SetTarget(Transform* newTarget, bool onlyRotateY);
    void DoToDefault();
    void PlayDamageShake();
    void OnPLayerDie(UnitController* unit);
    void TriggerDeathCamera();
    void AddOverlayCamera(Camera* camera);
    void RemoveFromMainStack();
    void CullingLayerDistance();
    static float NormalizeAngle(float angle);
    // The default fall curve: ease in and out from (0, 0) to (1, 1).
    static float DeathFallCurve(float t);
    // Smooth noise in [0, 1].
    static float PerlinNoise(float x, float y);

    void Visit(Archive& a) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Vector3 TargetInParentSpace() const;
    void DeathFallStep();
};
