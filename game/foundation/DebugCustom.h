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
    template <class... V> static std::string ReturnLog(const V&... content) {
        std::string text = Join({engine::ToText(content)...});
        engine::Log::Info(text);
        return text;
    }

    static std::string Join(const std::vector<std::string>& parts);

private:
    static std::string Color(const std::string& text) { return "<color=\"#ffa500ff\">" + text + "</color>"; }
    static inline bool _isLogBug = false;
};
