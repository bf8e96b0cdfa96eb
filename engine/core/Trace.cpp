/*
 * Sends each trace line, prefixed with the frame number, to the registered sinks; with none
 * registered, no line is built. TraceCapture is a sink that lives as long as its object and
 * collects the lines.
 */
#include "engine/core/Trace.h"

#include "engine/core/Engine.h"

#include <utility>

namespace engine {
namespace {
std::vector<std::pair<int, Trace::Sink>> sinks;
int nextSink = 0;
} // namespace

int Trace::AddSink(Sink sink) {
    sinks.emplace_back(++nextSink, std::move(sink));
    return nextSink;
}

void Trace::RemoveSink(int id) {
    std::erase_if(sinks, [id](const auto& s) { return s.first == id; });
}

bool Trace::Enabled() { return !sinks.empty(); }

void Trace::Emit(std::string_view text) {
    if (sinks.empty()) return;
    std::string line = std::to_string(Engine::TraceFrame());
    line += ' ';
    line += text;
    // Iterates a copy, so a sink may add or remove sinks while it is being called.
    auto copy = sinks;
    for (auto& s : copy) s.second(line);
}

void Trace::Clear() { sinks.clear(); }

TraceCapture::TraceCapture() {
    id = Trace::AddSink([this](const std::string& l) { lines.push_back(l); });
}

TraceCapture::~TraceCapture() { Trace::RemoveSink(id); }

std::vector<std::string> TraceCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        // Cuts the frame prefix only: "12 scene active A" becomes "scene active A".
        auto sp = l.find(' ');
        out.push_back(sp == std::string::npos ? l : l.substr(sp + 1));
    }
    return out;
}

} // namespace engine
