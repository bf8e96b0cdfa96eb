/*
 * Gives tests raw access to file bytes, makes chosen file operations fail, and points the engine's
 * static preference state at a temporary folder. PrefsTest sets that state before each test body
 * and clears it afterwards. Its FromDisk helpers build a new store on each call, so they see what
 * was written and not what another store holds in memory. FileFault works through one global hook,
 * so a second one replaces the first, and destroying either clears the hook.
 */
#pragma once
// Shared by the preference tests: a fresh data folder per test and static state reset around it.
#include "TestSupport.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace prefstest {

// A missing file reads as an empty string, just like an empty one; check existence where the
// difference matters.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names in a folder, sorted.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// While alive, `op` fails for files named `name` (every file when empty), as on a full or read-only disk.
class FileFault {
public:
    FileFault(engine::FileOp op, std::string name) {
        // The hook returns true to let an operation through and false to fail it. It holds copies
        // of both arguments, so it does not depend on this object's address.
        engine::SetFileFaultForTests([op, name](engine::FileOp o, const std::filesystem::path& p) {
            return o != op || !(name.empty() || p.filename() == name);
        });
    }
    ~FileFault() { engine::SetFileFaultForTests({}); }
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_FALSE(dir.Path().empty());
        engine::DataFolder::Set(dir.Path());
        engine::PlayerPrefs::ResetForTests();
        engine::SecurePrefs::ResetForTests();
    }
    // Runs before `dir` is destroyed, so the facades let go of their stores while the folder still
    // exists.
    void TearDown() override {
        engine::PlayerPrefs::ResetForTests();
        engine::SecurePrefs::ResetForTests();
        engine::DataFolder::Reset();
    }

    std::filesystem::path PlainFile() const { return dir / engine::PlainPrefsStore::kFileName; }
    std::filesystem::path SecureFile() const { return dir / engine::SecurePrefsStore::kFileName; }
    std::filesystem::path KeyFile() const { return dir / engine::SecurePrefsStore::kKeyFileName; }

    // What a fresh reader finds on disk now.
    engine::PlainPrefsStore PlainFromDisk() const { return engine::PlainPrefsStore(dir.Path()); }
    // Uses the default key file in the folder. On failure it records the error and returns null.
    std::unique_ptr<engine::SecurePrefsStore> SecureFromDisk() const {
        std::string error;
        auto store = engine::SecurePrefsStore::Open(dir.Path(), std::nullopt, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    testsupport::TempDir dir;
};

} // namespace prefstest
