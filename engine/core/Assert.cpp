#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::detail {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    std::string text = std::string(file) + ":" + std::to_string(line) + ": " + std::string(message) + " (" +
                       condition + ")";
    Log::Error(text);
    // The sink may be a test capture that dies with the process: say it on stderr as well.
    std::fprintf(stderr, "assertion failed: %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace engine::detail
