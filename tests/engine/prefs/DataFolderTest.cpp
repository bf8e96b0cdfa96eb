/*
 * Checks where the data folder is placed by default and that a folder set by hand is created on
 * use. The default depends on environment variables, which the whole process shares, so ScopedEnv
 * puts them back when a test ends, even if an assertion leaves it early.
 */
#include "engine/prefs/DataFolder.h"

#include "TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Saves and restores an environment variable around a test.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name(name) {
        // Copies the text, because the pointer from getenv may stop being valid once the variable
        // is changed.
        if (const char* value = std::getenv(name)) saved = value;
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set; a variable set to an empty string is
        // restored as such.
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }
    void Set(const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name;
    std::optional<std::string> saved;
};

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/game"},
        {nullptr, "/home/player/.local/share/game"},
        {"", "/home/player/.local/share/game"},
        {"relative/dir", "/home/player/.local/share/game"}, // XDG asks to ignore relative paths
    };
    ScopedEnv xdg("XDG_DATA_HOME");
    ScopedEnv home("HOME");
    home.Set("/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        xdg.Set(c.xdg);
        EXPECT_EQ(engine::DataFolder::Default(), c.expected);
        EXPECT_FALSE(fs::exists(c.expected)) << "Default() only computes the path";
    }
}

TEST(DataFolder, PathIsTheSetFolderCreatedWhenMissing) {
    testsupport::TempDir dir;
    const fs::path folder = dir / "nested/data";
    engine::DataFolder::Set(folder);
    EXPECT_EQ(engine::DataFolder::Path(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    // The chosen folder is shared state and would otherwise carry over into later tests.
    engine::DataFolder::Reset();
}

} // namespace
