#pragma once
// Runs a callback whose failure must not take its caller down: whatever it throws is logged as
// "<what> failed: <reason>" (or "<what> failed") and swallowed.
#include "engine/core/Log.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
inline std::string GuardLabel(std::string_view what) { return std::string(what); }
// A label may be a function that makes the text, so a hot path builds none unless something fails.
template <class L>
    requires std::is_invocable_r_v<std::string, L&>
std::string GuardLabel(L& what) {
    return what();
}
} // namespace detail

// True when `f` returned normally, false when it threw.
template <class What, class F> bool RunGuarded(What&& what, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        Log::Error(detail::GuardLabel(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(detail::GuardLabel(what) + " failed");
    }
    return false;
}

// Runs `f` and hands back why it threw, for callers that report the failure themselves; nothing when it
// returned normally.
template <class F> std::optional<std::string> CatchFailure(F&& f) {
    try {
        std::forward<F>(f)();
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("unknown error");
    }
}

} // namespace engine
