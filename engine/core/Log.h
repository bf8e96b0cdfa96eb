#pragma once
// The engine log: levelled lines to stderr, or to whatever sink a test installs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are dropped (the default sink prints everything).
    static void SetMinimumLevel(LogLevel level);

    using Sink = std::function<void(const LogLine&)>;
    // Replaces the sink; an empty function restores the stderr sink.
    static void SetSink(Sink sink);
};

// Captures every line written while it lives; restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<LogLine> lines;
    Log::Sink previous;
};

} // namespace engine
