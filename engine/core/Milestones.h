#pragma once
// Named moments of a run ("lobby", "level-end") that the app can stop at.
#include "engine/core/Event.h"

#include <string>

namespace engine {

class Milestones {
public:
    static void Reach(const std::string& name) { reached.Invoke(name); }
    static inline Event<const std::string&> reached;
};

} // namespace engine
