#pragma once
// An enemy's action, run by the encounter loop when the player stands within executeRange of the
// enemy's hurt box. The melee and ranged actions derive from it.
#include "engine/anim/AnimationClip.h"
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <functional>
#include <vector>

class UnitController;

class CombatStrategy : public Behaviour {
public:
    float executeRange = 0;
    std::vector<AssetRef<AnimationClip>> actionClips;

    // Plays one action of the executor against the target and calls onComplete when it ends.
    virtual void ExecuteAction(UnitController* executor, UnitController* target,
                               std::function<void()> onComplete) = 0;
    // A uniformly random action clip, or null when there is none.
    AnimationClip* GetRandomActionClip() const;

    void Visit(Archive& a) override;
};
