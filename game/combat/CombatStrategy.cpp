/*
 * Picks a random action clip; Range excludes its upper bound, so the index stays inside the list.
 */
#include "game/combat/CombatStrategy.h"

AnimationClip* CombatStrategy::GetRandomActionClip() const {
    if (actionClips.empty()) return nullptr;
    return actionClips[Random::Range(0, static_cast<int>(actionClips.size()))].get();
}

void CombatStrategy::Visit(Archive& a) {
    a("executeRange", executeRange)("actionClips", actionClips);
}
