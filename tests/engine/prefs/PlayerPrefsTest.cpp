/*
 * Checks that preferences kept as JSON come back from disk with their types, are saved at the
 * right moments and survive a damaged file. Tests write through a PlainPrefsStore or the static
 * PlayerPrefs facade, then read through a second store built on the same folder, so the
 * expectation is about the file and not about memory. Both routes share the fixture's temporary
 * folder, which the facade finds through DataFolder. A change reaches the disk only through Save,
 * a Tick that finds it due, or one of the pause, quit and close hooks.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PrefsTestFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <variant>

namespace fs = std::filesystem;
using engine::PlainPrefsStore;
using engine::PlayerPrefs;
using prefstest::ReadBytes;
using prefstest::WriteBytes;

namespace {

using PlainValue = std::variant<std::int32_t, float, std::string>;

// NaN never equals itself, so two NaNs match here whatever their bits; other floats must match bit
// for bit.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0; // tells -0 from 0
}

// Tells whether a file was replaced when the old and new contents would be the same. The struct
// starts zeroed, so a failed stat gives 0; compare only files known to exist.
ino_t Inode(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino; // an atomic rewrite always makes a new one
}

class PlainStoreTest : public prefstest::PrefsTest {};

TEST_F(PlainStoreTest, ValuesKeepTheirTypesAcrossReopen) {
    struct Case {
        const char* key;
        PlainValue value;
    };
    // The type of each literal picks the variant alternative. The escapes case gives its second
    // part a length of 4, since its first byte is a NUL and the string would otherwise end there.
    const Case cases[] = {
        {"int zero", 0},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"float", 1.5f},
        {"float tenth", 0.1f},
        {"float negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"float smallest", std::numeric_limits<float>::denorm_min()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"string empty", std::string()},
        {"string vietnamese", std::string("Tiếng Việt: chơi lại")},
        {"string escapes",
         std::string("quote \" backslash \\ newline \n tab \t end") + std::string("\0\x01\x1f\x7f", 4)},
        {"string not utf-8", std::string("\xff\xfe\xc3(")},
        {"khóa", std::string("a key that is not ASCII")},
    };
    {
        PlainPrefsStore store(dir.Path());
        for (const Case& c : cases)
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // Only the branch for the held type is compiled in, so an int cannot slip into
                    // SetFloat by conversion.
                    if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(c.key, v);
                    if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
                    if constexpr (std::is_same_v<T, std::string>) store.SetString(c.key, v);
                },
                c.value);
        ASSERT_TRUE(store.Save());
    }

    const PlainPrefsStore reopened = PlainFromDisk();
    for (const Case& c : cases) {
        // The defaults 99 and "def" equal none of the case values, so getting one back means that
        // the getter found nothing of its type.
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(reopened.HasKey(c.key));
        // Each value reads back as its own type only.
        if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
            EXPECT_EQ(reopened.GetInt(c.key, 99), *i);
            // For "int zero" this must give 99 and not 0: a stored int is not converted for a
            // float reader.
            EXPECT_EQ(reopened.GetFloat(c.key, 99.0f), 99.0f);
        } else if (const auto* f = std::get_if<float>(&c.value)) {
            // A plain equality check would fail for NaN and would accept 0 where -0 was stored.
            EXPECT_PRED2(SameFloat, reopened.GetFloat(c.key, 99.0f), *f);
            EXPECT_EQ(reopened.GetString(c.key, "def"), "def");
        } else {
            EXPECT_EQ(reopened.GetString(c.key, "def"), std::get<std::string>(c.value));
            EXPECT_EQ(reopened.GetInt(c.key, 99), 99);
        }
    }

    // The file stays plain JSON with the type beside each value.
    const auto json = nlohmann::json::parse(ReadBytes(PlainFile()));
    EXPECT_EQ(json["values"]["int max"]["int"], std::numeric_limits<std::int32_t>::max());
    // 1.5 is exact in binary, so the float and the parsed double compare equal without a
    // tolerance.
    EXPECT_EQ(json["values"]["float"]["float"], 1.5);
    EXPECT_EQ(json["values"]["string vietnamese"]["string"], "Tiếng Việt: chơi lại");
}

// "gone" is deleted before the first save and "kept" after it has been on disk, so both kinds of
// deletion are covered.
TEST_F(PlainStoreTest, AnotherTypeReplacesTheValueAndDeletesPersist) {
    {
        PlainPrefsStore store(dir.Path());
        store.SetInt("switch", 4);
        store.SetString("switch", "now text");
        store.SetInt("gone", 1);
        store.SetInt("kept", 2);
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save());
    }
    PlainPrefsStore store = PlainFromDisk();
    // The later SetString leaves no int behind under the same key, so the default comes back.
    EXPECT_EQ(store.GetInt("switch", -1), -1);
    EXPECT_EQ(store.GetString("switch"), "now text");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("kept"), 2);

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(PlainFromDisk().HasKey("kept"));
}

// The engine ticks the facade every frame with unscaled seconds since start.
TEST_F(PlainStoreTest, TickSavesOneSecondAfterTheFirstUnsavedChange) {
    // Setters take no time argument, so this tick supplies the moment from which the next change
    // is counted: 10.0, due at 11.0.
    PlayerPrefs::Tick(10.0);
    PlayerPrefs::SetInt("first", 1);
    PlayerPrefs::Tick(10.5);
    PlayerPrefs::SetInt("later", 2); // a later change must not push the deadline back
    PlayerPrefs::Tick(10.99);
    EXPECT_FALSE(fs::exists(PlainFile())) << "saved before a second had passed";

    // Exactly one second counts as due. Had the change at 10.5 moved the deadline to 11.5, nothing
    // would be on disk yet.
    PlayerPrefs::Tick(11.0);
    PlainPrefsStore disk = PlainFromDisk();
    EXPECT_EQ(disk.GetInt("first"), 1);
    EXPECT_EQ(disk.GetInt("later"), 2);

    // The next change starts a new second from the frame it happened in.
    PlayerPrefs::Tick(20.0);
    PlayerPrefs::SetInt("first", 3);
    PlayerPrefs::Tick(20.9);
    // Counted from the save at 11.0, the change would have been overdue at 20.9; counted from the
    // tick at 20.0 it is due at 21.0.
    EXPECT_EQ(PlainFromDisk().GetInt("first"), 1);
    PlayerPrefs::Tick(21.0);
    EXPECT_EQ(PlainFromDisk().GetInt("first"), 3);
}

TEST_F(PlainStoreTest, TickWithoutChangesWritesNothing) {
    PlainPrefsStore store(dir.Path());
    store.Tick(50.0);
    EXPECT_FALSE(fs::exists(PlainFile()));

    store.SetInt("same", 5);
    ASSERT_TRUE(store.Save());
    // A needless rewrite would leave the same bytes, so the inode is compared and not the content.
    const ino_t saved = Inode(PlainFile());
    store.SetInt("same", 5); // the value it already holds
    // Fifty seconds after the last tick, far beyond the one-second delay, so a change wrongly
    // marked as unsaved would be written here.
    store.Tick(100.0);
    EXPECT_EQ(Inode(PlainFile()), saved) << "rewritten without a change";
}

TEST_F(PlainStoreTest, PauseQuitAndCloseSavePendingChanges) {
    struct Case {
        const char* name;
        void (*hook)();
    };
    const Case cases[] = {
        {"OnPause", &PlayerPrefs::OnPause}, {"OnQuit", &PlayerPrefs::OnQuit}, {"Close", &PlayerPrefs::Close}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew in each round, so that every hook acts on a facade that is open on this
        // folder.
        PlayerPrefs::Open(dir.Path());
        // Each round stores its own hook's name, so a value left by the round before cannot
        // satisfy the check. No Tick runs, which leaves the hook as the only thing that can save.
        PlayerPrefs::SetString("hook", c.name);
        c.hook();
        EXPECT_EQ(PlainFromDisk().GetString("hook"), c.name);
    }

    // Reset drops the pending change without saving it, so the disk keeps the value from the last
    // round, "Close".
    PlayerPrefs::SetString("hook", "dropped");
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlainFromDisk().GetString("hook"), "Close");
}

TEST_F(PlainStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The length of 18 keeps the leading NUL of the garbage case, which would otherwise be an
    // empty string. The two int cases lie just outside 32 bits: cut down, 4294967296 would read as
    // 0 and -2147483649 as 2147483647. The newer version is well-formed JSON and is still refused.
    const Case cases[] = {
        {"garbage", std::string("\0\xff not json at all", 18)},
        {"cut short", R"({"version": 1, "values": {"a": {"int": 1}, "b": {"str)"},
        {"empty file", ""},
        {"newer version", R"({"version": 2, "values": {"a": {"int": 1}}})"},
        {"int too wide", R"({"version": 1, "values": {"a": {"int": 4294967296}}})"},
        {"int too negative", R"({"version": 1, "values": {"a": {"int": -2147483649}}})"},
        {"unknown type", R"({"version": 1, "values": {"a": {"double": 1.5}}})"},
        {"value not typed", R"({"version": 1, "values": {"a": 1}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With an old copy still there, the next one would get a numbered name and the check below
        // would read the wrong file.
        fs::remove(PlainFile());
        fs::remove(dir / "prefs.json.corrupt");
        WriteBytes(PlainFile(), c.bytes);
        // Must exist before the store, because the warning is logged while the store is
        // constructed.
        engine::LogCapture log;

        PlainPrefsStore store(dir.Path());

        // Nothing is salvaged: in the "cut short" case the entry for "a" is complete, yet it is
        // dropped with the rest.
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(fs::exists(PlainFile()));
        EXPECT_EQ(ReadBytes(dir / "prefs.json.corrupt"), c.bytes);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, PlainFile().string()));

        store.SetInt("a", 7);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PlainFromDisk().GetInt("a"), 7);
        // Saving the new file must leave the copy as it was.
        EXPECT_EQ(ReadBytes(dir / "prefs.json.corrupt"), c.bytes);
    }
}

TEST_F(PlainStoreTest, DamagedTwiceKeepsBothCopies) {
    engine::LogCapture log;
    WriteBytes(PlainFile(), "first damage");
    {
        PlainPrefsStore store(dir.Path());
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
    }
    // Replaces the good file just saved, so the next store finds damage while the first copy still
    // holds the plain .corrupt name.
    WriteBytes(PlainFile(), "second damage");
    PlainPrefsStore store(dir.Path());

    EXPECT_EQ(ReadBytes(dir / "prefs.json.corrupt"), "first damage");
    EXPECT_EQ(ReadBytes(dir / "prefs.json.corrupt.1"), "second damage");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, (dir / "prefs.json.corrupt.1").string()));
}

TEST_F(PlainStoreTest, DamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    WriteBytes(PlainFile(), "not json");
    // Held in an optional so that the fault can be lifted halfway through the test while the store
    // lives on.
    std::optional<prefstest::FileFault> stuck;
    stuck.emplace(engine::FileOp::SetAside, "prefs.json");
    engine::LogCapture log;

    PlainPrefsStore store(dir.Path());
    store.SetInt("a", 1);
    // Saving would destroy the only copy of the damaged file, so it fails and the change stays in
    // memory.
    EXPECT_FALSE(store.Save());

    EXPECT_EQ(ReadBytes(PlainFile()), "not json");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, PlainFile().string()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not saved"));

    stuck.reset();
    // The same store tries the move again and then writes the change it kept, with no new SetInt
    // needed.
    EXPECT_TRUE(store.Save()) << "saves once the damaged file can be moved aside";
    EXPECT_EQ(ReadBytes(dir / "prefs.json.corrupt"), "not json");
    EXPECT_EQ(PlainFromDisk().GetInt("a"), 1);
}

} // namespace
