#pragma once
// For the span of a scope, allocations are not reported as leaks by the sanitizer builds' leak checker.
// System libraries that keep allocations for good from their first use (the session bus, GL drivers)
// start inside one.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

struct IgnoreLeaksInScope {
#if defined(__SANITIZE_ADDRESS__)
    IgnoreLeaksInScope() { __lsan_disable(); }
    ~IgnoreLeaksInScope() { __lsan_enable(); }
#else
    IgnoreLeaksInScope() = default;
#endif
    IgnoreLeaksInScope(const IgnoreLeaksInScope&) = delete;
    IgnoreLeaksInScope& operator=(const IgnoreLeaksInScope&) = delete;
};

} // namespace engine
