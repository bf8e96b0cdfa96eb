#pragma once
// Checks of the engine's own invariants (programmer errors, never content or callback errors). Built with
// ENGINE_ASSERTS=1 (the sanitizer and debug builds) a failed check logs its message with file and line
// and aborts; otherwise the condition is not even evaluated.
#include <string_view>

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);
} // namespace engine::detail

#if defined(ENGINE_ASSERTS) && ENGINE_ASSERTS
#define ENGINE_ASSERT(cond, message)                                                                         \
    ((cond) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#cond, (message), __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)))
#endif
