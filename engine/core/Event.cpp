/*
 * Hands out event tokens from an atomic counter, starting at 1.
 */
#include "engine/core/Event.h"

#include <atomic>

namespace engine::detail {
EventToken NextEventToken() {
    static std::atomic<EventToken> next{0};
    return ++next;
}
} // namespace engine::detail
