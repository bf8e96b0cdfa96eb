/*
 * Checks whole-file replacement, setting damaged files aside, sweeping up temporaries and probing
 * a folder, all against real files in a temporary folder. A test puts the folder in a known state,
 * makes the call, then compares the bytes or the full list of names, so a stray temporary shows up
 * even when the content is right. Failures come from an unusable target or from an injected write
 * fault.
 */
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PrefsTestFixture.h"

#include <sys/stat.h>

namespace fs = std::filesystem;
using prefstest::FileNames;
using prefstest::ReadBytes;
using prefstest::WriteBytes;

namespace {

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    const fs::path target = dir / "data.bin";
    WriteBytes(target, std::string(10000, 'o'));
    // The length is passed because the text holds a NUL: 3 + 1 + 7 = 11 bytes, where the
    // one-argument constructor would stop after the first 3.
    const std::string fresh("new\0content", 11);

    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomic(target, fresh, &error)) << error;

    EXPECT_EQ(ReadBytes(target), fresh);
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"data.bin"});
}

TEST(AtomicFile, AppliesTheGivenMode) {
    testsupport::TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "key", "k", nullptr, 0600));
    struct stat info {};
    ASSERT_EQ(::stat((dir / "key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A write that cannot finish reports why, keeps what was there and leaves no temporary behind.
TEST(AtomicFile, FailedWriteKeepsTheOldStateAndCleansUp) {
    struct Case {
        const char* name;
        const char* target;
        void (*prepare)(const fs::path& target);
    };
    const Case cases[] = {
        {"folder missing", "absent/f", [](const fs::path&) {}},
        {"target is a non-empty folder", "f",
         [](const fs::path& target) {
             fs::create_directories(target);
             WriteBytes(target / "inside", "kept");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const fs::path target = dir / c.target;
        c.prepare(target);
        // Listed after prepare, so the folder standing at the target counts as old state; in the
        // first case the list is empty, and absent must not appear in it afterwards.
        const auto before = FileNames(dir.Path());

        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomic(target, "bytes", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(FileNames(dir.Path()), before);
        if (fs::is_directory(target)) {
            EXPECT_EQ(ReadBytes(target / "inside"), "kept");
        }
    }
}

TEST(AtomicFile, SetAsideKeepsEveryDamagedCopy) {
    testsupport::TempDir dir;
    const fs::path target = dir / "prefs.json";
    const char* copies[] = {"first", "second", "third"};
    // Each round writes the same name again, so the copy set aside has to pick a free name: first
    // takes .corrupt, second .corrupt.1 and third .corrupt.2, and none replaces an earlier one.
    for (const char* bytes : copies) {
        WriteBytes(target, bytes);
        const fs::path aside = engine::SetAsideDamaged(target);
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadBytes(aside), bytes);
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(FileNames(dir.Path()),
              (std::vector<std::string>{"prefs.json.corrupt", "prefs.json.corrupt.1", "prefs.json.corrupt.2"}));
    EXPECT_EQ(ReadBytes(dir / "prefs.json.corrupt"), "first");

    std::string error;
    EXPECT_TRUE(engine::SetAsideDamaged(target, &error).empty()) << "nothing left to move";
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
}

TEST(AtomicFile, RemoveStaleTempFilesTouchesOnlyThatFilesTemporaries) {
    testsupport::TempDir dir;
    // Two temporaries of prefs.json with different number pairs, one of another file with the same
    // numbers as the first, and the real file.
    for (const char* name :
         {".prefs.json.tmp-41-0", ".prefs.json.tmp-7-3", ".other.json.tmp-41-0", "prefs.json"})
        WriteBytes(dir / name, "x");

    engine::RemoveStaleTempFiles(dir / "prefs.json");

    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{".other.json.tmp-41-0", "prefs.json"}));
}

// The check a data folder passes at start: a folder that takes a file, and one where writes fail.
TEST(AtomicFile, CheckFolderWritableNamesAFolderThatCannotBeWritten) {
    testsupport::TempDir dir;
    std::string error;
    EXPECT_TRUE(engine::CheckFolderWritable(dir.Path(), &error)) << error;
    EXPECT_TRUE(FileNames(dir.Path()).empty()) << "the probe is removed";

    // The fault lasts as long as this object, so the second check runs under it in a folder that
    // has just passed.
    prefstest::FileFault refuse(engine::FileOp::Write, "");
    EXPECT_FALSE(engine::CheckFolderWritable(dir.Path(), &error));
    EXPECT_NE(error.find(dir.Path().string()), std::string::npos) << error;
    EXPECT_TRUE(FileNames(dir.Path()).empty());
}

} // namespace
