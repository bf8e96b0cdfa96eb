/*
 * Turns the arguments of one call into strings, joins them and hands the line to the engine at
 * info, warning or error level. The plain forms convert with engine::ToText, the Json forms with
 * JsonText, and the Color forms wrap the finished line in a colour tag. They share one static
 * switch, tested before any text is built; ReturnLog alone writes whatever its state.
 */
#pragma once
// The game's logger: joins its values with "__" and writes one engine log line; silent until switched on.
#include "game/Common.h"

#include <string>
#include <vector>

class DebugCustom {
public:
    static bool IsLogBug() { return _isLogBug; }
    // The developer tools' log button flips the switch.
    static void ToggleLog() { _isLogBug = !_isLogBug; }
    static void SetLogBug(bool on) { _isLogBug = on; }

    // While the switch is off nothing is converted or joined, though the caller has still
    // evaluated the arguments.
    template <class... V> static void Log(const V&... content) {
        if (_isLogBug) engine::Log::Info(Join({engine::ToText(content)...}));
    }
    template <class... V> static void LogWarning(const V&... content) {
        if (_isLogBug) engine::Log::Warning(Join({engine::ToText(content)...}));
    }
    template <class... V> static void LogError(const V&... content) {
        if (_isLogBug) engine::Log::Error(Join({engine::ToText(content)...}));
    }
    template <class... V> static void LogColor(const V&... content) {
        if (_isLogBug) engine::Log::Info(Color(Join({engine::ToText(content)...})));
    }
    template <class... V> static void LogJson(const V&... content) {
        if (_isLogBug) engine::Log::Info(Join({JsonText(content)...}));
    }
    template <class... V> static void LogWarningJson(const V&... content) {
        if (_isLogBug) engine::Log::Warning(Join({JsonText(content)...}));
    }
    template <class... V> static void LogErrorJson(const V&... content) {
        if (_isLogBug) engine::Log::Error(Join({JsonText(content)...}));
    }
    template <class... V> static void LogColorJson(const V&... content) {
        if (_isLogBug) engine::Log::Info(Color(Join({JsonText(content)...})));
    }
    // The joined text is the result, so it is built on every call, and it is logged without asking
    // the switch.
    template <class... V> static std::string ReturnLog(const V&... content) {
        std::string text = Join({engine::ToText(content)...});
        engine::Log::Info(text);
        return text;
    }

    static std::string Join(const std::vector<std::string>& parts);

    // Compact JSON of a value: records through their fields, everything else as JSON knows it.
    template <class V> static std::string JsonText(const V& value) {
        // Only the branch that fits V is compiled, so a type needs to support just its own
        // conversion. An enumeration is written as its number: a member with value 3 gives 3, not
        // its name.
        if constexpr (engine::Visitable<V>)
            return engine::RecordToJson(value).dump();
        else if constexpr (std::is_enum_v<V>)
            return std::to_string(static_cast<long long>(value));
        else
            return nlohmann::ordered_json(value).dump();
    }

private:
    static std::string Color(const std::string& text) { return "<color=\"#ffa500ff\">" + text + "</color>"; }
    static inline bool _isLogBug = false;
};
