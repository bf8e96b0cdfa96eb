#pragma once
// The persistent data folder: where the stores and the feature files live.
#include <filesystem>

namespace engine {

class DataFolder {
public:
    // Uses `path` from now on (the --data-dir setting).
    static void Set(std::filesystem::path path);
    // The folder in use (the set one, else Default()), created if missing.
    static std::filesystem::path Path();
    // $XDG_DATA_HOME/game, else $HOME/.local/share/game. Only computed, never created.
    static std::filesystem::path Default();
    // Forgets the set folder (tests).
    static void Reset();
};

} // namespace engine
