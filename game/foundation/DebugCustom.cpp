/*
 * Puts "__" between neighbouring parts only, none after the last, and registers a reset that
 * clears the log switch.
 */
#include "game/foundation/DebugCustom.h"

namespace {
StaticReset resetLogSwitch([] { DebugCustom::SetLogBug(false); });
} // namespace

std::string DebugCustom::Join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += parts[i];
        if (i + 1 < parts.size()) out += "__";
    }
    return out;
}
