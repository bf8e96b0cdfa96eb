/*
 * Filters log lines by level and passes them to the installed sink, or prints them to stderr when
 * there is none. One mutex guards the sink, the minimum level and the stderr output. LogCapture
 * installs a sink that appends to its own list and puts the earlier sink back when destroyed, so
 * nested captures must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex logMutex;
Log::Sink currentSink;
LogLevel minimumLevel = LogLevel::Info;

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // The sink is copied under the lock and called outside it; a sink that logs or calls SetSink
    // would otherwise lock the same non-recursive mutex twice.
    Sink sink;
    {
        std::lock_guard lock(logMutex);
        if (level < minimumLevel) return;
        sink = currentSink;
    }
    if (sink) {
        sink(LogLine{level, std::string(text)});
        return;
    }
    std::lock_guard lock(logMutex);
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(logMutex);
    minimumLevel = level;
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(logMutex);
    currentSink = std::move(sink);
}

LogCapture::LogCapture() {
    {
        std::lock_guard lock(logMutex);
        previous = currentSink;
    }
    // The sink holds this object's address, so the capture must stay where it was built.
    Log::SetSink([this](const LogLine& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(previous); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.level == level) ++n;
    return n;
}

} // namespace engine
