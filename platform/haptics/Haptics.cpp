/*
 * Holds the haptics service in use and swaps it on request. The slot starts with a LocalHaptics
 * and a null Install puts one back, so Instance() can dereference without a check.
 */
#include "platform/haptics/Haptics.h"

#include "engine/core/StaticReset.h"

namespace platform {

namespace {
std::unique_ptr<IHaptics>& Current() {
    static std::unique_ptr<IHaptics> current = std::make_unique<LocalHaptics>();
    return current;
}
const engine::StaticReset resetHaptics([] { Haptics::Reset(); });
} // namespace

long LocalHaptics::TotalMilliseconds() const {
    long total = 0;
    for (const HapticCall& c : calls)
        if (c.kind == HapticCall::Kind::Duration) total += c.milliseconds;
    return total;
}

IHaptics& Haptics::Instance() {
    return *Current();
}

void Haptics::Install(std::unique_ptr<IHaptics> haptics) {
    Current() = haptics ? std::move(haptics) : std::make_unique<LocalHaptics>();
}

LocalHaptics* Haptics::Local() {
    return dynamic_cast<LocalHaptics*>(Current().get());
}

void Haptics::Reset() {
    Current() = std::make_unique<LocalHaptics>();
}

} // namespace platform
