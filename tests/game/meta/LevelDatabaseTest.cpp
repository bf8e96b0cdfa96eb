// The level table: levels in order, then the loop replayed; the test override; below-1 levels and
// tables that cannot answer past the list; and the shipped table naming real scenes.
#include "game/meta/LevelDatabase.h"
#include "EngineFixture.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

using Pellow::LevelDatabase;
using Pellow::LevelMetadata;

namespace {

// Ten levels "L1".."L10", replaying L5, L6, L7.
std::unique_ptr<LevelDatabase> TenLevels(std::vector<int> loops = {4, 5, 6}) {
    // Loop entries are zero-based indexes into the level list, so entry 4 stands for L5.
    auto db = std::make_unique<LevelDatabase>();
    for (int i = 1; i <= 10; ++i)
        db->levels.emplace_back(fmt::format("L{}", i));
    db->levelLoops = std::move(loops);
    return db;
}

std::string AddressOf(const LevelDatabase& db, int level) {
    auto found = db.GetLevel(level);
    return found ? found->Address : "<none>";
}

class LevelDatabaseTest : public EngineTest {};

TEST_F(LevelDatabaseTest, LevelsThenLoops) {
    const auto db = TenLevels();
    // The position past the list, modulo the loop length, picks the loop entry. With ten levels
    // and three loops, level 1000 gives (1000 - 11) % 3 = 2, the third entry, index 6, which is
    // L7.
    const std::pair<int, const char*> cases[] = {
        {1, "L1"},  {10, "L10"},  {11, "L5"}, {12, "L6"}, {13, "L7"},
        {14, "L5"}, {1000, "L7"}, {0, "L1"},  {-7, "L1"}, // below 1 counts as the first level
    };
    engine::LogCapture log;
    for (const auto& [level, address] : cases)
        EXPECT_EQ(AddressOf(*db, level), address) << "level " << level;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LevelDatabaseTest, TestSceneOverridesEveryLevel) {
    auto db = TenLevels();
    db->levelTest = "Sandbox";
    // One level below the list, one in it and one past it: the override wins before any clamping
    // or loop lookup, and this database would answer each of them otherwise.
    for (int level : {0, 1, 500}) {
        auto found = db->GetLevel(level);
        ASSERT_TRUE(found) << level;
        EXPECT_EQ(found->Address, "Sandbox");
        EXPECT_EQ(found->Type, Pellow::ELevelType::Normal);
    }
}

TEST_F(LevelDatabaseTest, UnanswerableLoopPlaysTheLastLevelAndLogs) {
    struct Case {
        std::vector<int> loops;
        int level;
        const char* address;
        bool logged;
    };
    // No loop list, an index past the end and a negative index each fall back to L10 with an
    // error. Level 10 with no loops is still in the list, so it gives the same address but logs
    // nothing.
    const Case cases[] = {
        {{}, 11, "L10", true},      {{}, 10, "L10", false},
        {{4, 10}, 11, "L5", false}, {{4, 10}, 12, "L10", true}, // index 10 is past the list
        {{-1}, 11, "L10", true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an error from an earlier case out of this count.
        engine::LogCapture log;
        EXPECT_EQ(AddressOf(*TenLevels(c.loops), c.level), c.address) << "level " << c.level;
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.logged) << "level " << c.level;
    }
}

TEST_F(LevelDatabaseTest, NoLevelsAnswersNone) {
    LevelDatabase db;
    // With no levels there is no last level to fall back to, so even a loop list that has an entry
    // gives an empty answer.
    db.levelLoops = {0};
    EXPECT_FALSE(db.GetLevel(1));
}

TEST_F(LevelDatabaseTest, ShippedTableNamesSceneDocuments) {
    std::string error;
    ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    auto* db = Assets::Load<LevelDatabase>(LevelDatabase::kKey);
    ASSERT_NE(db, nullptr);
    // A test scene left in the shipped table would replace every level of the game.
    EXPECT_TRUE(db->levelTest.empty());
    ASSERT_FALSE(db->levels.empty());
    for (const LevelMetadata& level : db->levels) {
        const auto* entry = Catalog::Find(level.Address);
        ASSERT_NE(entry, nullptr) << level.Address;
        EXPECT_EQ(entry->kind, ContentKind::Scene) << level.Address;
        // Loading is asynchronous, so frames are run until the task finishes. A scene that needs
        // more than five fails at the check below instead of hanging the test.
        Task<Scene*> load = SceneManager::LoadSceneAsync(level.Address, LoadSceneMode::Additive);
        for (int i = 0; i < 5 && !load.IsDone(); ++i)
            Frame();
        ASSERT_TRUE(load.IsDone() && !load.IsFaulted()) << level.Address;
        ASSERT_NE(load.Result(), nullptr);
        EXPECT_EQ(load.Result()->rootCount(), 1) << level.Address;
    }
    ASSERT_FALSE(db->levelLoops.empty());
    // An index outside 0 to size - 1 would make GetLevel log an error and replay the last level
    // instead.
    for (int index : db->levelLoops) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, static_cast<int>(db->levels.size()));
    }
    // The first level past the list replays the first loop entry.
    const int count = static_cast<int>(db->levels.size());
    EXPECT_EQ(db->GetLevel(count + 1)->Address,
              db->levels[static_cast<std::size_t>(db->levelLoops[0])].Address);
}

} // namespace
