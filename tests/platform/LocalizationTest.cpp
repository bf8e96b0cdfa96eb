// Localization tables: lookups with fallbacks, language switches, missing and malformed tables.
#include "platform/localization/Localization.h"
#include "EngineFixture.h"

#include <fstream>

using platform::Localization;

namespace {

class LocalizationTest : public EngineTest {
protected:
    // The file name is the language name plus ".json", which ties a table to the name given to
    // SetLanguage. The temporary stream closes at the end of the statement, so the text is on disk
    // before a lookup follows.
    void Write(const std::string& language, const std::string& text) {
        std::ofstream(folder / (language + ".json")) << text;
    }
    // Starts without tables and has no effect until a test passes it to SetFolder.
    testsupport::TempDir folder;
};

TEST_F(LocalizationTest, EnglishTableOfTheGameIsTheDefault) {
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Get("item_coin"), "Coin");
    EXPECT_EQ(Localization::Get("item_booster", "?"), "Booster");
    EXPECT_TRUE(Localization::HasKey("ui_level"));
}

TEST_F(LocalizationTest, MissingKeysAnswerTheFallback) {
    Localization::SetFolder(folder.Path());
    // Written after SetFolder, so the test relies on the table being read no earlier than the
    // first lookup.
    Write("English", R"({"empty": "", "gold": "Gold"})");
    EXPECT_EQ(Localization::Get("nope"), "");
    EXPECT_EQ(Localization::Get("nope", "Default"), "Default");
    EXPECT_EQ(Localization::Get("empty", "Default"), "") << "a key with empty text is still a key";
    std::string text = "unchanged";
    EXPECT_FALSE(Localization::TryGet("nope", text));
    // A failed TryGet must leave the output argument as it was, so callers can preset a default.
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(Localization::TryGet("gold", text));
    EXPECT_EQ(text, "Gold");
}

TEST_F(LocalizationTest, SwitchingLanguageSwitchesTables) {
    Localization::SetFolder(folder.Path());
    Write("English", R"({"play": "Play"})");
    Write("Vietnamese", R"({"play": "Chơi"})");
    EXPECT_EQ(Localization::Get("play"), "Play");
    Localization::SetLanguage("Vietnamese");
    EXPECT_EQ(Localization::CurrentLanguage(), "Vietnamese");
    EXPECT_EQ(Localization::Get("play"), "Chơi");
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("play"), "Play");
}

// One table that cannot be used. The name becomes part of the test name, so it may hold only
// letters, digits and underscores.
struct BadTable {
    const char* name;
    const char* text; // null: no file
};

class LocalizationBadTable : public LocalizationTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(LocalizationBadTable, GivesAnEmptyTableAndOneWarning) {
    Localization::SetFolder(folder.Path());
    if (GetParam().text) Write("Klingon", GetParam().text);
    // Capturing starts before the switch, so the warning is counted whether the table is read by
    // SetLanguage or by the first lookup.
    engine::LogCapture log;
    Localization::SetLanguage("Klingon");
    // "Coin?" differs from the game's "Coin", so an answer taken from the game's English table
    // would be noticed.
    EXPECT_EQ(Localization::Get("item_coin", "Coin?"), "Coin?");
    EXPECT_FALSE(Localization::HasKey("item_coin"));
    std::string text;
    EXPECT_FALSE(Localization::TryGet("item_coin", text));
    // Three lookups follow the switch but one warning is expected: a failed load is remembered and
    // not tried again for each key.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// The three cases fail at different stages: no file to open, text that stops in the middle of an
// object, and valid JSON with an array as its root.
INSTANTIATE_TEST_SUITE_P(Tables, LocalizationBadTable,
                         ::testing::Values(BadTable{"Missing", nullptr}, BadTable{"Malformed", "{\"a\": "},
                                           BadTable{"NotAnObject", "[\"a\", \"b\"]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, ValuesThatAreNotTextAreLeftOut) {
    Localization::SetFolder(folder.Path());
    Write("English", R"({"n": 3, "list": ["a"], "ok": "fine"})");
    // A number is not converted to text, and an entry of the wrong type does not spoil the table:
    // "ok" still loads.
    EXPECT_FALSE(Localization::HasKey("n"));
    EXPECT_FALSE(Localization::HasKey("list"));
    EXPECT_EQ(Localization::Get("ok"), "fine");
}

TEST_F(LocalizationTest, ResetReturnsToEnglishAndTheGameTables) {
    Localization::SetFolder(folder.Path());
    Localization::SetLanguage("Klingon");
    engine::Engine::Reset();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    // The temporary folder holds no tables here, so "Coin" shows that the folder was reset along
    // with the language.
    EXPECT_EQ(Localization::Get("item_coin"), "Coin");
}

} // namespace
