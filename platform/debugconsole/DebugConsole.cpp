/*
 * Keeps the console's log lines, open state, counters and commands in a single State that the
 * static methods reach through Current(). AddCommand and RemoveCommand edit a plain vector
 * searched by name, and Execute splits a typed line, looks up its first word and runs the stored
 * function. Unknown commands end up as error lines in the same log that the callers write to.
 */
#include "platform/debugconsole/DebugConsole.h"

#include "engine/core/StaticReset.h"

#include <algorithm>
#include <sstream>

namespace platform {

namespace {
struct Entry {
    std::string name;
    std::string description;
    DebugConsole::Command command;
};

struct State {
    DebugConsole::Trigger trigger;
    std::vector<DebugConsole::Line> lines;
    bool open = false;
    int opens = 0;
    int closes = 0;
    std::vector<Entry> commands;
};

State& Current() {
    static State state;
    return state;
}

const engine::StaticReset resetConsole([] { DebugConsole::Reset(); });

// The iterator is valid only until the command list next grows or shrinks; end() means no such
// command.
std::vector<Entry>::iterator FindCommand(const std::string& name) {
    auto& commands = Current().commands;
    return std::find_if(commands.begin(), commands.end(), [&](const Entry& e) { return e.name == name; });
}
} // namespace

DebugConsole::Trigger& DebugConsole::trigger() {
    return Current().trigger;
}

void DebugConsole::Log(const std::string& text) {
    Current().lines.push_back({LineKind::Info, text});
}
void DebugConsole::LogWarning(const std::string& text) {
    Current().lines.push_back({LineKind::Warning, text});
}
void DebugConsole::LogError(const std::string& text) {
    Current().lines.push_back({LineKind::Error, text});
}
const std::vector<DebugConsole::Line>& DebugConsole::Lines() {
    return Current().lines;
}

void DebugConsole::Open() {
    Current().open = true;
    // Counts calls, not changes of state: opening twice without closing gives 2.
    ++Current().opens;
}

void DebugConsole::Close() {
    Current().open = false;
    ++Current().closes;
}

bool DebugConsole::isOpen() {
    return Current().open;
}
int DebugConsole::OpenCount() {
    return Current().opens;
}
int DebugConsole::CloseCount() {
    return Current().closes;
}

void DebugConsole::AddCommand(const std::string& name, const std::string& description, Command command) {
    auto it = FindCommand(name);
    if (it != Current().commands.end()) {
        // Replacing in place keeps the command's position, which CommandNames relies on for
        // first-added order.
        it->description = description;
        it->command = std::move(command);
        return;
    }
    Current().commands.push_back({name, description, std::move(command)});
}

bool DebugConsole::RemoveCommand(const std::string& name) {
    auto it = FindCommand(name);
    if (it == Current().commands.end()) return false;
    Current().commands.erase(it);
    return true;
}

bool DebugConsole::HasCommand(const std::string& name) {
    return FindCommand(name) != Current().commands.end();
}

std::vector<std::string> DebugConsole::CommandNames() {
    std::vector<std::string> names;
    for (const Entry& e : Current().commands)
        names.push_back(e.name);
    return names;
}

bool DebugConsole::Execute(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::vector<std::string> args;
    // Runs of whitespace count as one separator: "give  coin 5" yields the name "give" and the
    // arguments "coin" and "5". Quotes have no special meaning.
    for (std::string w; words >> w;)
        args.push_back(w);
    auto it = FindCommand(name);
    // A blank line leaves the name empty and is refused even if a command was registered under an
    // empty name.
    if (name.empty() || it == Current().commands.end()) {
        LogError("Unknown command: " + name);
        return false;
    }
    Command command = it->command; // the command may remove itself
    // A command registered with an empty function does nothing but still counts as found, so the
    // result is true.
    if (command) command(args);
    return true;
}

void DebugConsole::Reset() {
    // Assigns into the same static object, so references from trigger() and Lines() stay valid and
    // show the cleared state.
    Current() = State{};
}

} // namespace platform
