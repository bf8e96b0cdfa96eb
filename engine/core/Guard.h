#pragma once
// Runs a callback whose failure must not take its caller down: whatever it throws is logged as
// "<what> failed: <reason>" (or "<what> failed") and swallowed.
#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// True when `f` returned normally, false when it threw.
template <class F> bool RunGuarded(std::string_view what, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed");
    }
    return false;
}

} // namespace engine
