#pragma once
// An event on a clip's timeline: when playback crosses `time`, the method `functionName` is called on the
// behaviours of the animator's object (see Methods.h).
#include "engine/content/Archive.h"

#include <string>

namespace engine {

class AnimationClip;

// A clip an animator or a graph plays, with its blend weight.
struct AnimatorClipInfo {
    AnimationClip* clip = nullptr;
    float weight = 0;
};

struct AnimationEvent {
    float time = 0; // seconds of clip time
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;

    // Set when the event fires: the clip that fired it and its weight at that moment.
    AnimatorClipInfo animatorClipInfo;

    void Visit(Archive& a) {
        a("time", time)("functionName", functionName)("stringParameter", stringParameter);
        a("floatParameter", floatParameter)("intParameter", intParameter);
    }
};

} // namespace engine
