/*
 * Logs task faults nobody looked at, and tracks suspended coroutine frames by id so that a reset
 * can destroy them and a late continuation finds its id gone.
 */
#include "engine/core/Task.h"

#include "engine/core/Guard.h"
#include "engine/core/StaticReset.h"

#include <unordered_map>

namespace engine::detail {
void ReportUnobservedTaskFault(const std::exception_ptr& error) {
    RunGuarded("task that nobody awaited", [&error] { std::rethrow_exception(error); });
}

namespace {
std::unordered_map<std::uint64_t, std::coroutine_handle<>>& Suspended() {
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static auto* frames = new std::unordered_map<std::uint64_t, std::coroutine_handle<>>;
    return *frames;
}
// Ids are not reused, so a stale continuation cannot match a newer frame at the same address.
std::uint64_t nextSuspendedId = 1;
StaticReset resetSuspended([] { DestroySuspended(); });
} // namespace

std::uint64_t RegisterSuspended(std::coroutine_handle<> frame) {
    const std::uint64_t id = nextSuspendedId++;
    Suspended().emplace(id, frame);
    return id;
}

bool TakeSuspended(std::uint64_t id) { return Suspended().erase(id) > 0; }

void DestroySuspended() {
    // Destroying a frame can release others (and register nothing new): take them one at a time.
    while (!Suspended().empty()) {
        auto it = Suspended().begin();
        std::coroutine_handle<> frame = it->second;
        Suspended().erase(it);
        frame.destroy();
    }
}

} // namespace engine::detail
