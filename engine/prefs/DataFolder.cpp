/*
 * Picks the folder that holds persistent data: one chosen at run time if there is one, otherwise a
 * computed default. The default comes from the environment, then the password database, then the
 * system's temporary folder. The choice is shared static state behind one mutex, so a change
 * affects later lookups but not paths already handed out.
 */
#include "engine/prefs/DataFolder.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <fmt/format.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::mutex folderMutex;
std::optional<fs::path> chosenFolder;

// An environment variable that names an absolute folder; relative ones are ignored, as XDG asks.
std::optional<fs::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

fs::path HomeFolder() {
    if (auto home = AbsoluteFromEnv("HOME")) return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return fs::path(entry->pw_dir);
    // Last resort for an account without a home; on failure the result is an empty path, not an
    // exception.
    std::error_code ec;
    return fs::temp_directory_path(ec);
}
} // namespace

void DataFolder::Set(fs::path path) {
    std::lock_guard lock(folderMutex);
    chosenFolder = std::move(path);
}

fs::path DataFolder::Path() {
    fs::path folder;
    {
        // Default() takes no lock itself, so calling it here cannot deadlock.
        std::lock_guard lock(folderMutex);
        folder = chosenFolder ? *chosenFolder : Default();
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) Log::Error(fmt::format("[DataFolder] cannot create {}: {}", folder.string(), ec.message()));
    }
    return folder;
}

fs::path DataFolder::Default() {
    if (auto dataHome = AbsoluteFromEnv("XDG_DATA_HOME")) return *dataHome / "game";
    return HomeFolder() / ".local" / "share" / "game";
}

void DataFolder::Reset() {
    std::lock_guard lock(folderMutex);
    chosenFolder.reset();
}

} // namespace engine
