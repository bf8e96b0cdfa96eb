#pragma once
// The runtime debug console stand-in: nothing is drawn; it keeps what it is asked (lines logged, opens and
// closes, commands) and runs its commands from a typed line. The trigger is what opens it on the device;
// the game arms it in tester mode.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class DebugConsole {
public:
    struct Trigger {
        bool enabled = false;
    };
    enum class LineKind { Info, Warning, Error };
    struct Line {
        LineKind kind = LineKind::Info;
        std::string text;
    };
    using Command = std::function<void(const std::vector<std::string>& args)>;

    static Trigger& trigger();

    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static const std::vector<Line>& Lines();

    static void Open();
    static void Close();
    static bool isOpen();
    static int OpenCount();
    static int CloseCount();

    // Adds or replaces a command by name.
    static void AddCommand(const std::string& name, const std::string& description, Command command);
    static bool RemoveCommand(const std::string& name);
    static bool HasCommand(const std::string& name);
    // Names in the order they were first added.
    static std::vector<std::string> CommandNames();
    // Runs "name arg1 arg2 ..." (words split at spaces); false, with a logged error line, when no command
    // has that name.
    static bool Execute(const std::string& line);

    // Trigger off, closed, nothing recorded (static reset).
    static void Reset();
};

} // namespace platform
