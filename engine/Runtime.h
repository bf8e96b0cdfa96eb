#pragma once
// Wires the engine's modules into the frame loop, and opens the stores of a data folder.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Runtime {
public:
    // Registers the modules' frame hooks and loaders once; later calls do nothing.
    static void Install();
    // Points the data folder at `folder` and opens both stores there (tests; the app opens them itself).
    static void UseDataFolder(const std::filesystem::path& folder);
    // Drops both stores without saving and forgets the data folder.
    static void ReleaseDataFolder();
    // Starts the single load of the first scene, "Boot" unless another is named; false (with the
    // reason) when the content catalogue or that scene is missing.
    static bool BootFirstScene(std::string* error, const std::string& scene = kFirstScene);
    static constexpr const char* kFirstScene = "Boot";
};

} // namespace engine
