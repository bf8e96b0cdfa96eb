// The shipped level scenes: each loads with a player and enemies on every floor, every enemy can be
// walked to from where the player enters its floor, and the run goes through the glass and the door to
// the win when each enemy falls as the player reaches it; the shipped input script wins each level with
// the real weapon.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "engine/input/InputScript.h"
#include "engine/nav/Nav.h"
#include "game/combat/BaseBossRoom.h"
#include "game/combat/DoorController.h"
#include "game/combat/FloorController.h"
#include "game/combat/GlassFallTransition.h"
#include "game/combat/HandShooter.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/UnitController.h"
#include "game/combat/WeaponController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/SceneController.h"
#include "game/merge/WeaponItemDataSO.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace combattest {
namespace {

using namespace engine;

// A level, the weapon level it is won with (its number less one, at least 1) and the script that wins it.
struct LevelCase {
    int level;
    // Levels 1 to 3 in the table below use weapon 1; from level 4 on it is the level's number less
    // one, so level 12 is played with weapon 11.
    int weapon;
    const char* script;
};

class LevelContent : public EngineTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    // The weapon id is written before the scene is loaded, so that whatever reads it while the
    // level comes up finds this case's weapon. A fatal failure here keeps googletest from running
    // the test body, which is why the tests use level without checking it again.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        PlayerPrefs::SetString(Merge3D::kCurrentWeaponIdKey, std::to_string(GetParam().weapon));
        SceneManager::LoadSceneAsync("Level_" + std::to_string(GetParam().level), LoadSceneMode::Single);
        // The load is asynchronous: the frames let the scene come up before the level's instance
        // is read.
        Frame();
        Frame();
        level = LevelController::Instance();
        ASSERT_NE(level, nullptr);
    }
    // Tests the condition before stepping a frame, so a condition that already holds costs no
    // time. The callback runs once per step and may act on the game, as the floor-by-floor test
    // does when it deals its blows from inside it.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    LevelController* level = nullptr;
};

TEST_P(LevelContent, HasAPlayerAndEnemiesEveryOneReachableFromWhereThePlayerEntersItsFloor) {
    ASSERT_TRUE(NavMesh::IsBaked());
    UnitController* player = level->PlayerUnit();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject()->tag(), "Player");
    ASSERT_NE(level->LevelCombatManager(), nullptr);
    ASSERT_GE(level->floors.size(), 2u);
    // Where the player stands as a floor begins: its start position on the first floor, then the
    // landing point of the last glass passed. Paths are thus asked for from the right side of each
    // drop, not across it.
    Vector3 entry = player->transform()->position();
    int enemies = 0;
    bool glassFall = false;
    for (std::size_t f = 0; f < level->floors.size(); ++f) {
        SCOPED_TRACE("floor " + std::to_string(f + 1));
        FloorController* floor = level->floors[f].get();
        ASSERT_NE(floor, nullptr);
        EXPECT_GE(floor->Enemies().size(), 1u);
        for (const Ref<UnitController>& enemy : floor->Enemies()) {
            ASSERT_TRUE(enemy);
            EXPECT_EQ(enemy->gameObject()->tag(), "Enemy");
            NavMeshPath path;
            ASSERT_TRUE(NavMesh::CalculatePath(entry, enemy->transform()->position(), path));
            // CalculatePath succeeding is not enough, since a path may end short of its goal; the
            // status must say that it gets there.
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << enemy->gameObject()->name();
            ++enemies;
        }
        // The cast gives null both for another kind of transition and for a floor without one; the
        // entry point then stays as it was.
        if (auto* glass = dynamic_cast<GlassFallTransition*>(floor->floorTransition.get())) {
            glassFall = true;
            NavMeshPath path;
            ASSERT_TRUE(NavMesh::CalculatePath(entry, glass->glassWaypoint->position(), path));
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "the glass pane";
            entry = glass->landingWaypoint->position();
        }
    }
    EXPECT_EQ(level->totalEnemy, enemies);
    EXPECT_TRUE(glassFall);
}

TEST_P(LevelContent, IsWonFloorByFloorThroughTheGlassAndTheDoor) {
    TraceCapture trace;
    LevelCombatManager* combat = level->LevelCombatManager();
    UnitController* player = level->PlayerUnit();
    DoorController* door = nullptr;
    for (const auto& go : Engine::Get().Objects())
        if (auto* d = go->GetComponent<DoorController>()) door = d;
    ASSERT_NE(door, nullptr);
    level->StartFloor();
    // Each enemy falls the moment the player stands before it, as a sure swipe would do.
    int kills = 0;
    // A dead boss can stay the current enemy for some frames while the condition is asked again;
    // the flag makes it count once. It is not set back, so the count fits levels with at most one
    // such boss.
    bool bossDown = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            UnitController* enemy = combat->CurrentEnemy();
            // A boss falls to its room's steps, one each time the room takes one.
            if (enemy && enemy->IsCinematicBoss()) {
                if (!enemy->IsDead())
                    enemy->AttachedBossRoom->HandleUserInput();
                else if (!bossDown) {
                    bossDown = true;
                    ++kills;
                }
            } else if (enemy && !enemy->IsDead() && combat->CurrentState() == CombatState::Engaging) {
                // The blow waits for Engaging, so the player has to walk up to the enemy first.
                // One hit of 1000 must kill: an enemy left alive would be struck and counted again
                // on the next check.
                enemy->TakeDamage(1000, player->transform()->forward(), false);
                ++kills;
            }
            return level->IsLevelEnded();
        },
        120))
        << "stuck on floor " << level->currentFloorIndex + 1 << " at " << player->transform()->position().x
        << ", " << player->transform()->position().y << ", " << player->transform()->position().z;
    // A skipped enemy would leave the count short, and one counted twice would push it over.
    EXPECT_EQ(kills, level->totalEnemy);
    EXPECT_TRUE(door->openAnimObject->activeSelf()) << "the player walked through the door";
    EXPECT_FALSE(player->IsDead());
}

TEST_P(LevelContent, IsWonByTheShippedScriptWithTheWeaponInHand) {
    GameObject* root = GameObject::Create("GameManager");
    root->AddComponent<SceneController>();
    root->AddComponent<GameManager>()->currentState = GameState::Gameplay;
    UnitController* player = level->PlayerUnit();
    ASSERT_NE(player->weaponController.get(), nullptr);
    player->weaponController->DOToDefault(nullptr); // what play does
    std::ifstream file(std::filesystem::path(GAME_SOURCE_DIR) / "content" / "input" / GetParam().script);
    ASSERT_TRUE(file) << GetParam().script;
    std::stringstream text;
    text << file.rdbuf();
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text.str(), script, &error)) << error;
    // A weapon that throws cards throws some on the way.
    int thrown = 0;
    // Not all weapons throw: without a weapon object or a shooter on it, shooter stays null and
    // the card check at the end is left out.
    GameObject* weapon = player->weaponController->currentWeapon.get();
    HandShooter* shooter = weapon ? weapon->GetComponent<HandShooter>() : nullptr;
    if (shooter) shooter->OnBulletFire.Add([&thrown] { ++thrown; });
    // Input starts playing ten frames ahead of the floor. This lead fixes how the scripted swipes
    // fall against the fight, so changing it can turn a win into a loss.
    script.Play();
    Frames(10);
    level->StartFloor();
    ASSERT_TRUE(RunUntil([&] { return level->IsLevelEnded(); }, 240))
        << "stuck on floor " << level->currentFloorIndex + 1;
    if (shooter) EXPECT_GT(thrown, 0);
    EXPECT_FALSE(player->IsDead()) << "hit points left: " << player->CurrentHp();
    for (const Ref<FloorController>& floor : level->floors)
        for (const Ref<UnitController>& enemy : floor->Enemies())
            EXPECT_TRUE(enemy->IsDead()) << enemy->gameObject()->name();
}

// A player who never swipes falls to the first melee enemy; the loss reaches the game flow 2 s later,
// the game then running at a quarter of its speed.
TEST_P(LevelContent, APlayerWhoNeverSwipesLosesToAMeleeEnemy) {
    TraceCapture trace;
    GameObject* root = GameObject::Create("GameManager");
    root->AddComponent<SceneController>();
    root->AddComponent<GameManager>()->currentState = GameState::Gameplay;
    root->AddComponent<GamePlayManager>();
    UnitController* player = level->PlayerUnit();
    level->StartFloor();
    ASSERT_TRUE(RunUntil([&] { return player->IsDead(); }, 120)) << "hit points left: " << player->CurrentHp();
    EXPECT_TRUE(level->IsLevelEnded());
    // The last opponent is still the current enemy after the loss, which is how the test learns
    // who won.
    UnitController* enemy = level->LevelCombatManager()->CurrentEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->gameObject()->name().find("Melee"), std::string::npos);
    EXPECT_FALSE(enemy->IsDead());
    // The number in the text is the game flow's level, which this test leaves at 1, and not that
    // of the loaded scene; so the same text is right for all rows.
    auto losses = [&] {
        const auto texts = trace.Texts();
        return std::count(texts.begin(), texts.end(), "level lose 1");
    };
    // Two seconds are 120 frames. After 118 nothing may be reported yet, and after 121 the loss
    // must be there once; the margin absorbs the frame on which the death was noticed.
    Frames(118);
    EXPECT_EQ(losses(), 0);
    EXPECT_EQ(Time::timeScale, 1);
    Frames(3);
    EXPECT_EQ(losses(), 1);
    EXPECT_EQ(Time::timeScale, 0.25f);
}

// The test's suffix comes from the level alone, and googletest needs unique names, so a second row
// for the same level would need another suffix.
INSTANTIATE_TEST_SUITE_P(Levels, LevelContent,
                         ::testing::Values(
                             LevelCase{1, 1, "level1_win.txt"},
                             LevelCase{2, 1, "level1_win.txt"},
                             LevelCase{3, 1, "level1_win.txt"},
                             LevelCase{4, 3, "level4_win.txt"},
                             LevelCase{5, 4, "level5_win.txt"},
                             LevelCase{6, 5, "level6_win.txt"},
                             LevelCase{7, 6, "level7_win.txt"},
                             LevelCase{8, 7, "level8_win.txt"},
                             LevelCase{9, 8, "level9_win.txt"},
                             LevelCase{10, 9, "level10_win.txt"},
                             LevelCase{11, 10, "level11_win.txt"},
                             LevelCase{12, 11, "level12_win.txt"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

} // namespace
} // namespace combattest
