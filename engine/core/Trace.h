#pragma once
// The run trace: one line per notable event, "FRAME KIND FIELDS...", for the app's --trace and tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;
    // Adds a receiver of whole lines (without the newline); returns its id.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static bool Enabled();
    // Writes "FRAME text".
    static void Emit(std::string_view text);
    static void Clear();
};

// Collects trace lines while it lives (tests).
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines; }
    // The lines without their frame numbers.
    std::vector<std::string> Texts() const;

private:
    std::vector<std::string> lines;
    int id;
};

} // namespace engine
