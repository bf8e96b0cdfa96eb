// Data assets: one cached instance per key, typed access, asynchronous loads, failures.
#include "ContentTestSupport.h"

#include <gtest/gtest.h>

namespace contenttest {
namespace {

// Asks for data assets by catalogue key and checks the instance, the cache and the log. The
// AssetsTest cases read the fixed test content, which ContentTest's SetUp has already put in the
// catalogue. The AssetLoadErrors cases instead write a catalogue and documents into a scratch
// folder, then load one key per table row. In both groups a failed load answers null and logs an
// error, so callers test the pointer.
class AssetsTest : public ContentTest {};

TEST_F(AssetsTest, LoadReadsTheDocumentOnceAndSharesTheInstance) {
    WeaponTable* table = Assets::Load<WeaponTable>("Weapons");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->key(), "Weapons");
    ASSERT_EQ(table->weapons.size(), 2u);
    EXPECT_EQ(table->weapons[1].name, "Merge Blaster");
    EXPECT_EQ(table->weapons[1].damage, 12);
    EXPECT_EQ(table->weapons[1].rarity, Rarity::Epic);
    EXPECT_EQ(table->bonusBySlot.at(Slot::Hand), 2.0f);

    // Emptying the list marks this instance: the count of 2 after the reset below has to come from
    // a fresh read.
    table->weapons.clear();
    EXPECT_EQ(Assets::Load<WeaponTable>("Weapons"), table);
    EXPECT_EQ(AssetRef<WeaponTable>("Weapons").get(), table);

    // A reset drops the cache: the next load reads the document again.
    Engine::Reset();
    ASSERT_TRUE(Catalog::Load(TestContentRoot()));
    EXPECT_EQ(Assets::Load<WeaponTable>("Weapons")->weapons.size(), 2u);
}

TEST_F(AssetsTest, LoadAsyncCompletesAtOnceWhenCachedElseOnALaterFrame) {
    Task<WeaponTable*> first = Assets::LoadAsync<WeaponTable>("Weapons");
    EXPECT_FALSE(first.IsDone());
    // Cached only looks: it answers null while the load is pending and does not finish it.
    EXPECT_EQ(Assets::Cached("Weapons"), nullptr);
    Frame();
    ASSERT_TRUE(first.IsDone());
    ASSERT_NE(first.Result(), nullptr);
    EXPECT_EQ(first.Result()->weapons.size(), 2u);

    Task<WeaponTable*> second = Assets::LoadAsync<WeaponTable>("Weapons");
    // No frame runs between the request and this check, so a cached asset must complete inside
    // LoadAsync itself.
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(second.Result(), first.Result());
    EXPECT_EQ(Assets::Load<WeaponTable>("Weapons"), first.Result());

    LogCapture log;
    Task<WeaponTable*> missing = Assets::LoadAsync<WeaponTable>("Nope");
    Frame();
    ASSERT_TRUE(missing.IsDone());
    // A missing key completes the task with null instead of faulting it, unlike a failed scene
    // load.
    EXPECT_EQ(missing.Result(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Nope\""));
}

struct FailedLoad {
    const char* name;
    const char* key;
    // Part of an error line, not the whole of it.
    const char* logged;
};

void PrintTo(const FailedLoad& f, std::ostream* os) {
    *os << f.name;
}

class AssetLoadErrors : public ScratchContentTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(AssetLoadErrors, AnswerNullAndLog) {
    // Every row shares this catalogue. "Nope" is left out of it, and Missing.json is listed but
    // never written.
    UseCatalog(R"({"Weapons": {"kind": "asset", "path": "assets/Weapons.json"},
                  "Levels": {"kind": "asset", "path": "assets/Levels.json"},
                  "Unknown": {"kind": "asset", "path": "assets/Unknown.json"},
                  "Bad Field": {"kind": "asset", "path": "assets/BadField.json"},
                  "Missing File": {"kind": "asset", "path": "assets/Missing.json"},
                  "Huge": {"kind": "asset", "path": "assets/Huge.json"},
                  "Level 1": {"kind": "scene", "path": "scenes/Level1.json"}})");
    Write("assets/Weapons.json", R"({"type": "WeaponTable", "fields": {}})");
    Write("assets/Levels.json", R"({"type": "LevelTable", "fields": {"goals": [1]}})");
    Write("assets/Unknown.json", R"({"type": "NoSuchAsset", "fields": {}})");
    // 1e400 is beyond a double's range (about 1.8e308), so the JSON reader fails and reports file
    // and line; "lots" below parses and fails only at its field.
    Write("assets/Huge.json", R"({"type": "WeaponTable", "fields": {"weapons": [{"damage": 1e400}]}})");
    Write("assets/BadField.json", R"({"type": "WeaponTable", "fields": {"weapons": [{"damage": "lots"}]}})");

    LogCapture log;
    // The requested type is the same in every row, which makes the valid Levels document a type
    // mismatch.
    EXPECT_EQ(Assets::Load<WeaponTable>(GetParam().key), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged))
        << (log.Lines().empty() ? "nothing logged" : log.Lines()[0].text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssetLoadErrors,
    ::testing::Values(FailedLoad{"MissingKey", "Nope", "no asset \"Nope\""},
                      FailedLoad{"OtherType", "Levels", "is a LevelTable, not a WeaponTable"},
                      FailedLoad{"NotAnAsset", "Level 1", "is a scene, not a data asset"},
                      FailedLoad{"UnknownType", "Unknown", "unknown data asset type \"NoSuchAsset\""},
                      FailedLoad{"WrongFieldType", "Bad Field", "field 'weapons[0].damage'"},
                      FailedLoad{"MissingFile", "Missing File", "Missing.json"},
                      FailedLoad{"NumberTooLarge", "Huge", "Huge.json:1:"}),
    [](const ::testing::TestParamInfo<FailedLoad>& info) { return info.param.name; });

} // namespace
} // namespace contenttest
