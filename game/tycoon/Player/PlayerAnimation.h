/*
 * Forwards whether the character moves to the animator's "Moving" bool, addressed by a hash
 * computed once at static initialization; an unset animator is skipped.
 */
#pragma once
// The character's animator: its "Moving" flag.
#include "game/Common.h"

namespace Player {

class PlayerAnimation : public Behaviour {
public:
    COMPONENT_TYPE(Player::PlayerAnimation)

    static inline const int SpeedHash = Animator::StringToHash("Moving");

    Ref<Animator> animator;

    void UpdateAnimation(bool isMoving) {
        if (Animator* a = animator.get()) a->SetBool(SpeedHash, isMoving);
    }

    void Visit(Archive& a) override { a("animator", animator); }
};

} // namespace Player
