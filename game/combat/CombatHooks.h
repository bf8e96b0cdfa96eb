#pragma once
// What the level run asks of the camera rig, the hurt overlay and the player's arm. Each of those
// installs its hook when it wakes; an empty hook does nothing, as a missing rig would.
#include "game/Common.h"

#include <functional>

class UnitController;

struct CombatHooks {
    // The camera's look target (null: none) and its yaw-only mode; ignored while the camera falls with a
    // dead player.
    static inline std::function<void(Transform* target, bool isOnlyRotateY)> setCameraTarget;
    // The camera back to its default pose, its shadow sprite fading out.
    static inline std::function<void()> cameraToDefault;
    // The full-screen damage flash readied for the level.
    static inline std::function<void()> hurtOverlayInit;
    // The player's weapon back to its rest pose in the hand.
    static inline std::function<void(UnitController* player)> armToDefault;

    static void SetCameraTarget(Transform* target, bool isOnlyRotateY) {
        if (setCameraTarget) setCameraTarget(target, isOnlyRotateY);
    }
    static void ResetStatics();
};
