/*
 * Steps the animation stage with invokes first, so animators and graphs see their effects in the
 * same frame.
 */
#include "engine/anim/Animation.h"

namespace engine {

void AnimationSystem::Update() {
    Invoker::Update();
    Animator::UpdateAll();
    PlayableGraph::UpdateAll();
}

} // namespace engine
