/*
 * Builds one slap out of a pivot and a hand hung on it at arm's length. PlaySlap puts the pivot at
 * the camera, faces it to the target, winds it back by half the swing and then runs a sequence:
 * swing to the target, hit callback, follow-through with the hand shrinking, switch-off,
 * completion callback. Only the pivot is turned; the hand is carried along as its child.
 */
#include "game/combat/HandSlapController.h"

#include "engine/render/Render.h"

#include <memory>

REGISTER_COMPONENT(HandSlapController);

void HandSlapController::Visit(Archive& a) {
    a("armLength", armLength)("swingAngle", swingAngle)("timeToHit", timeToHit);
    a("timeToFollowThrough", timeToFollowThrough)("fadeOutTime", fadeOutTime);
}

void HandSlapController::Awake() {
    pivot = GameObject::Create("SlapShoulderPivot");
}

void HandSlapController::OnDisable() {
    // Also reached at the end of a slap, when its completion switches the object off.
    slap.Kill();
    Tweens::Kill(transform());
    if (GameObject* p = pivot.get()) Tweens::Kill(p->transform());
}

Tween HandSlapController::TurnPivot(float degrees, float duration) {
    // Turns about the pivot's own up axis, added to whatever the pivot faces.
    Ref<GameObject> p = pivot;
    // The tween reports the total turned so far, so each call applies only the difference: values
    // 10 and then 25 turn the pivot by 10 and then 15 degrees. The total is shared because the
    // callback may be copied.
    auto done = std::make_shared<float>(0.0f);
    return Tweens::Float(0, degrees, duration, [p, done](float v) {
        if (GameObject* o = p.get()) o->transform()->Rotate(Vector3::up, v - *done, engine::Space::Self);
        *done = v;
    });
}

void HandSlapController::PlaySlap(Transform* hitTarget, float angleDegrees, std::function<void()> onHit,
                                  std::function<void()> onComplete) {
    GameObject* p = pivot.get();
    Camera* cam = Camera::main();
    if (!p || !cam) return;
    gameObject()->SetActive(true);
    Transform* shoulder = p->transform();
    Transform* camT = cam->transform();
    shoulder->SetPosition(camT->position());
    Vector3 d = hitTarget ? hitTarget->position() - camT->position() : camT->forward();
    // A target practically at the camera gives a zero direction instead of a division by almost
    // nothing.
    d = d.magnitude() < 0.00001f ? Vector3::zero : d.normalized();
    shoulder->SetRotation(Quaternion::LookRotation(d, camT->up()));
    // The roll must come before the wind-back, since it tilts the up axis that all later turns
    // use. With a swing of 100 the hand starts at -50 degrees, hits at 0 and ends its
    // follow-through at 25.
    shoulder->Rotate(Vector3::forward, angleDegrees, engine::Space::Self);
    shoulder->Rotate(Vector3::up, -swingAngle / 2, engine::Space::Self);
    Transform* hand = transform();
    hand->SetParent(shoulder, false);
    hand->SetLocalPosition(Vector3(0, 0, armLength));
    hand->SetLocalRotation(Quaternion::identity);
    hand->SetLocalScale(Vector3::one);

    // A slap still running would go on turning the same pivot, so it is stopped before the new one
    // is built.
    slap.Kill();
    Ref<HandSlapController> self = this;
    slap = Tweens::Sequence();
    slap.Append(TurnPivot(swingAngle / 2, timeToHit).SetEase(Ease::InCubic));
    slap.AppendCallback([onHit] {
        if (onHit) onHit();
    });
    slap.Append(TurnPivot(swingAngle / 4, timeToFollowThrough).SetEase(Ease::OutQuad));
    slap.Join(Tweens::Scale(hand, Vector3::zero, fadeOutTime).SetEase(Ease::InBack));
    slap.OnComplete([self, onComplete] {
        if (self) {
            self->transform()->SetParent(nullptr, true);
            self->gameObject()->SetActive(false);
        }
        if (onComplete) onComplete();
    });
    slap.SetLink(gameObject());
}
