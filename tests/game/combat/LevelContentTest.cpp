// The shipped level scenes: each loads with a player and enemies on every floor, every enemy can be
// walked to from where the player enters its floor, and the run goes through the glass and the door to
// the win when each enemy falls as the player reaches it.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "engine/nav/Nav.h"
#include "game/combat/DoorController.h"
#include "game/combat/FloorController.h"
#include "game/combat/GlassFallTransition.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/UnitController.h"

#include <filesystem>
#include <functional>
#include <string>

namespace combattest {
namespace {

using namespace engine;

class LevelContent : public EngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        SceneManager::LoadSceneAsync("Level_" + std::to_string(GetParam()), LoadSceneMode::Single);
        Frame();
        Frame();
        level = LevelController::Instance();
        ASSERT_NE(level, nullptr);
    }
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
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << enemy->gameObject()->name();
            ++enemies;
        }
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
    ASSERT_TRUE(RunUntil(
        [&] {
            UnitController* enemy = combat->CurrentEnemy();
            if (enemy && !enemy->IsDead() && combat->CurrentState() == CombatState::Engaging) {
                enemy->TakeDamage(1000, player->transform()->forward(), false);
                ++kills;
            }
            return level->IsLevelEnded();
        },
        120))
        << "stuck on floor " << level->currentFloorIndex + 1 << " at " << player->transform()->position().x
        << ", " << player->transform()->position().y << ", " << player->transform()->position().z;
    EXPECT_EQ(kills, level->totalEnemy);
    EXPECT_TRUE(door->openAnimObject->activeSelf()) << "the player walked through the door";
    EXPECT_FALSE(player->IsDead());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
} // namespace combattest
