#pragma once
// A clean engine per test, a float to tween, and a log of callbacks.
#include "EngineFixture.h"
#include "engine/tween/Tweens.h"

#include <string>
#include <vector>

class TweenTest : public EngineTest {
protected:
    // A linear 0 -> `end` tween of `value`.
    engine::Tween ValueTo(float end, float duration) {
        return engine::Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end,
                                         duration)
            .SetEase(engine::Ease::Linear);
    }
    // A callback that appends `name` to the log.
    engine::TweenCallback Note(std::string name) {
        return [this, name] { events.push_back(name); };
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& e : events)
            n += e == name;
        return n;
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    float value = 0;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;
