#pragma once
// Everything of the animation module, and its frame step.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationPose.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Invoker.h"
#include "engine/anim/Methods.h"
#include "engine/anim/Playables.h"

namespace engine {

struct AnimationSystem {
    // The animation stage (hooked on FrameStage::Tweens, after the tweens): due delayed invokes, then
    // the animators, then the playing graphs.
    static void Update();
};

} // namespace engine
