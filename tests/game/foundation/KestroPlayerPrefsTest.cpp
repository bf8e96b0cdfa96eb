/*
 * Checks how typed settings calls spread over two preference stores, one enciphered and one plain.
 * Ints, longs, strings and floats go to the enciphered store and are on disk when the setter
 * returns, while bools become 0 or 1 in the plain store and reach the disk only through its own
 * save. Floats travel as text, so two tables pin the writing and the parsing of that text
 * separately. The tests compare three views: the typed getters, the stores in memory, and fresh
 * copies read from disk.
 */
#include "game/foundation/KestroPlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsTestFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using engine::PlayerPrefs;
using engine::SecurePrefs;

namespace {

class KestroPlayerPrefsTest : public prefstest::PrefsTest {};

// Which store each setter writes, in what form, and whether it is on disk when the call returns.
TEST_F(KestroPlayerPrefsTest, RoutesEachTypeToItsStore) {
    // The store a case expects its key in. The loop requires the key to be absent from the other
    // one too, so a setter that wrote to both would fail.
    enum class Where { Secure, Plain };
    struct Case {
        const char* name;
        std::function<void()> write;
        std::function<bool()> readsBack;
        Where where;
        // Receives the enciphered store first and the plain one second, both reread from disk, and
        // checks the raw entry rather than what the typed getter makes of it.
        std::function<bool(const engine::SecurePrefsStore&, const engine::PlainPrefsStore&)> storedForm;
    };
    // The values are picked so that a wrong path shows. The long is 2^40 + 3, which a cut to 32
    // bits would turn into 3. The false flag is read with a default of true, and its raw int with
    // a default of -1, so a missing entry cannot pass for a stored 0.
    const Case cases[] = {
        {"SetInt", [] { KestroPlayerPrefs::SetInt("k", -7); },
         [] { return KestroPlayerPrefs::GetInt("k") == -7; }, Where::Secure,
         [](const auto& s, const auto&) { return s.GetInt("k") == -7; }},
        {"SetString", [] { KestroPlayerPrefs::SetString("k", "héllo"); },
         [] { return KestroPlayerPrefs::GetString("k") == "héllo"; }, Where::Secure,
         [](const auto& s, const auto&) { return s.GetString("k") == "héllo"; }},
        {"SetLong", [] { KestroPlayerPrefs::SetLong("k", (std::int64_t{1} << 40) + 3); },
         [] { return KestroPlayerPrefs::GetLong("k") == (std::int64_t{1} << 40) + 3; }, Where::Secure,
         [](const auto& s, const auto&) { return s.GetLong("k") == (std::int64_t{1} << 40) + 3; }},
        {"SetFloat", [] { KestroPlayerPrefs::SetFloat("k", 1.5f); },
         [] { return KestroPlayerPrefs::GetFloat("k") == 1.5f; }, Where::Secure,
         [](const auto& s, const auto&) { return s.GetString("k") == "1.5"; }},
        {"SetBool true", [] { KestroPlayerPrefs::SetBool("k", true); },
         [] { return KestroPlayerPrefs::GetBool("k") && !KestroPlayerPrefs::HasKey("k"); }, Where::Plain,
         [](const auto&, const auto& p) { return p.GetInt("k", -1) == 1; }},
        {"SetBool false", [] { KestroPlayerPrefs::SetBool("k", false); },
         [] { return !KestroPlayerPrefs::GetBool("k", true) && !KestroPlayerPrefs::HasKey("k"); },
         Where::Plain, [](const auto&, const auto& p) { return p.GetInt("k", -1) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the key "k", so a leftover entry would break the next case's absence
        // checks. The files go first and the stores are reset after that, before the case writes
        // anything.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        PlayerPrefs::ResetForTests();
        SecurePrefs::ResetForTests();

        c.write();

        EXPECT_TRUE(c.readsBack());
        const bool secure = c.where == Where::Secure;
        EXPECT_EQ(SecurePrefs::HasKey("k"), secure);
        EXPECT_EQ(PlayerPrefs::HasKey("k"), !secure);
        // HasKey answers for the enciphered store alone: a key written by SetBool reads back
        // through GetBool and yet is reported as absent.
        EXPECT_EQ(KestroPlayerPrefs::HasKey("k"), secure);

        // Enciphered writes are flushed by the call; flags wait for the plain store's own save.
        EXPECT_EQ(SecureFromDisk()->HasKey("k"), secure);
        EXPECT_FALSE(PlainFromDisk().HasKey("k"));
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_TRUE(c.storedForm(*SecureFromDisk(), PlainFromDisk()));
    }
}

// Without a second argument the getters fall back to an empty string, zero or false; a given
// default replaces that.
TEST_F(KestroPlayerPrefsTest, AbsentKeysReadAsTheDefaults) {
    EXPECT_EQ(KestroPlayerPrefs::GetString("none"), "");
    EXPECT_EQ(KestroPlayerPrefs::GetString("none", "given"), "given");
    EXPECT_EQ(KestroPlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(KestroPlayerPrefs::GetInt("none", 4), 4);
    EXPECT_EQ(KestroPlayerPrefs::GetLong("none"), 0);
    EXPECT_EQ(KestroPlayerPrefs::GetFloat("none"), 0.0f);
    EXPECT_FALSE(KestroPlayerPrefs::GetBool("none"));
    EXPECT_TRUE(KestroPlayerPrefs::GetBool("none", true));
    EXPECT_FALSE(KestroPlayerPrefs::HasKey("none"));
}

// The ints are put straight into the plain store, past SetBool, which writes just 0 and 1. A
// stored 0 also has to win over the default of true, since the default is for absent keys.
TEST_F(KestroPlayerPrefsTest, GetBoolReadsAnyNonZeroPlainIntAsTrue) {
    PlayerPrefs::SetInt("two", 2);
    PlayerPrefs::SetInt("minus", -1);
    PlayerPrefs::SetInt("zero", 0);
    EXPECT_TRUE(KestroPlayerPrefs::GetBool("two"));
    EXPECT_TRUE(KestroPlayerPrefs::GetBool("minus"));
    EXPECT_FALSE(KestroPlayerPrefs::GetBool("zero", true));
}

TEST_F(KestroPlayerPrefsTest, SetFloatWritesShortestInvariantText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {3.0f, "3"},
        {-2.25f, "-2.25"},
        {-0.0f, "-0"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KestroPlayerPrefs::SetFloat("f", c.value);
        EXPECT_EQ(SecurePrefs::GetString("f"), c.text);
        const float read = KestroPlayerPrefs::GetFloat("f");
        // NaN is unequal even to itself, so it needs its own check. The rest are compared by their
        // bytes, because -0.0f == 0.0f holds and would hide a lost sign.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(read));
        else
            EXPECT_EQ(std::memcmp(&read, &c.value, sizeof read), 0) << read;
    }
}

// A lone comma counts as the decimal sign, so "1,5" reads as 1.5, but "1,234.5" mixes both signs
// and is refused. Refused text reads as 0 with one warning. Out of range is not refused: "1e50"
// becomes infinity and "1e-60" becomes 0, both silently.
TEST_F(KestroPlayerPrefsTest, GetFloatParsesStoredText) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        float expected;
        bool warns;
    };
    const Case cases[] = {
        {"1,5", 1.5f, false},     {"-0,25", -0.25f, false},   {"1.5", 1.5f, false},    {" 2 ", 2.0f, false},
        {"+7", 7.0f, false},      {"1e3", 1000.0f, false},    {"1E-2", 0.01f, false},  {".5", 0.5f, false},
        {"Infinity", inf, false}, {"-infinity", -inf, false}, {"1e50", inf, false},    {"1e-60", 0.0f, false},
        {"abc", 0.0f, true},      {"", 0.0f, true},           {"1,234.5", 0.0f, true}, {"1.5kg", 0.0f, true},
        {"--1", 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KestroPlayerPrefs::SetString("f", c.text);
        // Opened after the write and anew for each case, so the count covers this one read.
        engine::LogCapture log;
        EXPECT_EQ(KestroPlayerPrefs::GetFloat("f"), c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0);
    }
    // Kept out of the table because its EXPECT_EQ could never hold for NaN.
    KestroPlayerPrefs::SetString("f", "NaN");
    EXPECT_TRUE(std::isnan(KestroPlayerPrefs::GetFloat("f")));
}

} // namespace
