// Level progress: load, wins and developer jumps with the loop index, in and out of tester mode, with the
// built-in bounds and with a real cycle.
#include "game/meta/LevelPlayer.h"
#include "EngineFixture.h"
#include "game/flow/GameManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/GameConfigManager.h"

#include <algorithm>

using Kestro::Manager::GameConfigManager;

namespace {

// The loop bounds are static and outlive a test, so they are set to 1 both before and after each
// one. Otherwise the cycle 3..6 of one test would leak into the next.
class LevelPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameConfigManager::CONFIG_START_LEVEL_LOOP = 1;
        GameConfigManager::CONFIG_END_LEVEL_LOOP = 1;
    }
    void TearDown() override {
        GameConfigManager::CONFIG_START_LEVEL_LOOP = 1;
        GameConfigManager::CONFIG_END_LEVEL_LOOP = 1;
        EngineTest::TearDown();
    }
    // Writes the two preferences directly, without a LevelPlayer, so LoadData can be given states
    // that the player itself would correct, such as level 0.
    static void Store(int level, int loop) {
        KestroPlayerPrefs::SetInt(LevelPlayer::PREF_SAVE_LEVEL_PLAYER, level);
        KestroPlayerPrefs::SetInt(LevelPlayer::PREF_SAVE_LEVEL_PLAYER_LOOP, loop);
    }
    // The default of -1 makes a missing key fail, since every level and loop expected here is at
    // least 1.
    static void ExpectSaved(int level, int loop) {
        EXPECT_EQ(KestroPlayerPrefs::GetInt(LevelPlayer::PREF_SAVE_LEVEL_PLAYER, -1), level);
        EXPECT_EQ(KestroPlayerPrefs::GetInt(LevelPlayer::PREF_SAVE_LEVEL_PLAYER_LOOP, -1), loop);
    }
};

TEST_F(LevelPlayerTest, FreshInstallAndWinsWithTheBuiltInBounds) {
    LevelPlayer p;
    p.LoadData();
    EXPECT_EQ(p.CurrentLevel(), 1);
    EXPECT_EQ(p.CurrentLevelLoop(), 1);
    // Loading alone already writes the starting values; no win is needed for them to be saved.
    ExpectSaved(1, 1);
    p.WinLevel();
    EXPECT_EQ(p.CurrentLevel(), 2);
    EXPECT_EQ(p.CurrentLevelLoop(), 1);
    ExpectSaved(2, 1);
}

TEST_F(LevelPlayerTest, LoadAndSetLevelWithTesterModeOnAndOff) {
    // In tester mode a level at or past the end bound gets start + (level - start) % (end -
    // start). With bounds 3 and 6, level 10 gives 3 + 7 % 3 = 4 and level 8 gives 3 + 5 % 3 = 5.
    // The end bound itself is never reached as an index.
    struct Case {
        int start, end; // loop bounds
        // Off, a level at or past the end bound keeps the loop index it had: level 7 stored with
        // loop 4 stays at 4 under bounds 1 and 1, where tester mode gives 1.
        bool tester;
        int storedLevel, storedLoop;
        int loadedLevel, loadedLoop;
        int setLevel, setLoop; // after SetLevel(setLevel)
    };
    // Cycle 3..5 (end 6): from level 1 the index runs 1,2,3,4,5,3,4,5,...
    const Case cases[] = {
        {1, 1, false, 7, 4, 7, 4, 7, 4},
        {1, 1, true, 7, 4, 7, 1, 7, 1},
        {3, 6, false, 4, 9, 4, 4, 9, 4}, // below the end bound the index follows the level
        {3, 6, true, 9, 1, 9, 3, 12, 3},
        {3, 6, true, 6, 1, 6, 3, 8, 5},
        {3, 6, true, 1000000001, 1, 1000000001, 5, 2, 2},
        {3, 6, false, 0, 0, 1, 1, -4, 1}, // levels below 1 become 1
        {3, 6, true, 10, 2, 10, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.start << ".." << c.end << " tester " << c.tester << " level " << c.storedLevel);
        // Bounds, tester mode and stored values all have to be in place before LoadData, whose
        // result depends on them.
        GameConfigManager::CONFIG_START_LEVEL_LOOP = c.start;
        GameConfigManager::CONFIG_END_LEVEL_LOOP = c.end;
        GameManager::setTester(c.tester);
        Store(c.storedLevel, c.storedLoop);
        LevelPlayer p;
        p.LoadData();
        EXPECT_EQ(p.CurrentLevel(), c.loadedLevel);
        EXPECT_EQ(p.CurrentLevelLoop(), c.loadedLoop);
        // Corrected values are written back at load: a stored 0 and 0 is saved as 1 and 1.
        ExpectSaved(c.loadedLevel, c.loadedLoop);
        p.SetLevel(c.setLevel);
        EXPECT_EQ(p.CurrentLevel(), std::max(1, c.setLevel));
        EXPECT_EQ(p.CurrentLevelLoop(), c.setLoop);
        ExpectSaved(std::max(1, c.setLevel), c.setLoop);
    }
}

TEST_F(LevelPlayerTest, WinsWalkTheCycleAsTheRecomputationDoes) {
    GameConfigManager::CONFIG_START_LEVEL_LOOP = 3;
    GameConfigManager::CONFIG_END_LEVEL_LOOP = 6;
    // Tester mode makes SetLevel work the index out from the level alone, which gives the wins
    // something independent to be compared with.
    GameManager::setTester(true);
    LevelPlayer won;
    won.LoadData();
    // The winner starts at level 1, so after each win its level equals the loop variable. Going to
    // 40 passes the end bound and takes the three-level cycle round more than ten times.
    for (int level = 2; level <= 40; ++level) {
        won.WinLevel();
        LevelPlayer jumped;
        jumped.SetLevel(level);
        ASSERT_EQ(jumped.CurrentLevelLoop(), won.CurrentLevelLoop()) << "level " << level;
    }
}

} // namespace
