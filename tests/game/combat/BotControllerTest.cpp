// The bot controllers' engage rules and action times, the auto-play controller around a target that dies
// while its bot acts, and the auto-play controller clearing the shipped bot arena on its own.
#include "game/combat/BotController.h"
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "game/combat/AutoPlayerController.h"
#include "game/combat/BossBotController.h"
#include "game/combat/FloorController.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/RangedBotController.h"
#include "game/combat/UnitController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace combattest {
namespace {

using namespace engine;

// A unit without stats (a hit kills it) with a hurt box one unit up.
UnitController* Unit(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    GameObject* hurt = GameObject::Create("HurtBox");
    // Passing false keeps the child's local values instead of its world pose, and the next line
    // then sets them, so the box ends up at the unit's position plus (0, 1, 0).
    hurt->transform()->SetParent(go->transform(), false);
    hurt->transform()->SetLocalPosition(Vector3(0, 1, 0));
    auto* unit = go->AddComponent<UnitController>();
    unit->hurtBox = hurt->transform();
    return unit;
}

// Makes a unit and puts a controller of type T on the same object, linking the two by hand. It
// returns the controller; tests reach the unit through bot->unit.
template <class T> T* Bot(const std::string& name, Vector3 at) {
    UnitController* unit = Unit(name, at);
    auto* bot = unit->gameObject()->AddComponent<T>();
    bot->unit = unit;
    return bot;
}

// One point of damage is enough only because units made here carry no stats.
void Kill(UnitController* unit) {
    unit->TakeDamage(1, Vector3::forward, false);
}

using Bots = EngineTest;

// One row of the engage table. The bot comes from a function because the table is built when the
// tests are registered, before there is a running fixture to create objects in.
struct EngageCase {
    const char* name;
    std::function<BotController*()> make;
    float callbackAfter; // seconds of game time
    float engageDistanceAfter;
};

class BotEngage : public Bots, public ::testing::WithParamInterface<EngageCase> {};

TEST_P(BotEngage, CallsBackAfterItsActionOnce) {
    const EngageCase& c = GetParam();
    UnitController* player = Unit("Player", Vector3(3, 0, 0));
    BotController* bot = c.make();
    Frame();
    // Holds the delay of each call, so the one list shows both how often the callback ran and
    // when.
    std::vector<double> calls;
    const double start = Time::timeAsDouble;
    bot->TriggerEngage(player, [&] { calls.push_back(Time::timeAsDouble - start); });
    EXPECT_TRUE(bot->HasEngaged());
    int secondCalls = 0;
    bot->TriggerEngage(player, [&] { ++secondCalls; }); // already engaged: ignored
    // Five seconds at 60 frames a second, well past the longest action of 3 s, so a repeated or
    // late second call would still be counted.
    for (int f = 0; f < 5 * 60; ++f)
        Frame();
    // Fatal on a mismatch, because the next line reads calls[0].
    ASSERT_EQ(calls.size(), 1u);
    // The tolerance is one and a half frames: the boss's 3 s may be measured as anything from
    // 2.975 to 3.025.
    EXPECT_NEAR(calls[0], c.callbackAfter, 1.5 / 60);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(bot->engageDistance, c.engageDistanceAfter);
}

// The last argument names each run after its row, as in
// Bots/BotEngage.CallsBackAfterItsActionOnce/Ranged. GoogleTest needs these names to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Bots, BotEngage,
    ::testing::Values(EngageCase{"Plain", [] { return Bot<BotController>("Bot", Vector3::zero); }, 0, 6},
                      EngageCase{"Ranged", [] { return Bot<RangedBotController>("Bot", Vector3::zero); },
                                 1.5f, 3},
                      EngageCase{"Boss", [] { return Bot<BossBotController>("Bot", Vector3::zero); }, 3, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bots, ARangedBotFacesThePlayerAtOnce) {
    UnitController* player = Unit("Player", Vector3(3, 0, 0));
    auto* bot = Bot<RangedBotController>("Bot", Vector3::zero);
    Frame();
    bot->TriggerEngage(player, nullptr);
    // The player stands at +x and the bot starts out facing +z, so this is a quarter turn. No
    // frame runs after the engage, so the turn has to happen inside TriggerEngage itself.
    EXPECT_LT(Vector3::Angle(bot->transform()->forward(), Vector3::right), 0.01f);
}

TEST_F(Bots, ADeadBotIgnoresTheEngage) {
    UnitController* player = Unit("Player", Vector3(3, 0, 0));
    auto* bot = Bot<BotController>("Bot", Vector3::zero);
    Frame();
    Kill(bot->unit.get());
    int calls = 0;
    bot->TriggerEngage(player, [&] { ++calls; });
    // Gives a delayed callback time to show up; checking at once would miss it.
    Frames(10);
    EXPECT_FALSE(bot->HasEngaged());
    EXPECT_EQ(calls, 0);
}

// The player waits for a boss's 3 s intro; the boss dies a moment in. The death takes over (Idle), and
// 1.5 s later the player turns to the ranged bot and waits for its aim. The dead boss's intro still ends
// at 3 s: its callback must not cut the ranged bot's aim short.
TEST_F(Bots, ATargetThatDiesWhileItsBotActsHandsOverToTheNextAndItsLateCallbackChangesNothing) {
    UnitController* player = Unit("Player", Vector3::zero);
    auto* boss = Bot<BossBotController>("Boss", Vector3(0, 0, 4));
    auto* ranged = Bot<RangedBotController>("Ranged", Vector3(4, 0, 0));
    GameObject* levelObject = GameObject::Create("Level");
    // The level stays inactive while its floors, its player and the auto-player's links are filled
    // in, and is switched on only when they are complete.
    levelObject->SetActive(false);
    auto* floor = levelObject->AddComponent<FloorController>();
    // Both enemies stand 4 units from the player, so distance does not separate them; the boss is
    // listed first and is the one expected as first target.
    floor->enemies = {Ref<UnitController>(boss->unit.get()), Ref<UnitController>(ranged->unit.get())};
    auto* level = levelObject->AddComponent<LevelController>();
    level->floors = {Ref<FloorController>(floor)};
    level->playerUnit = player;
    auto* autoPlay = player->gameObject()->AddComponent<AutoPlayerController>();
    autoPlay->unit = player;
    autoPlay->levelController = level;
    levelObject->SetActive(true);
    Frame(); // starts: the boss is the first target
    EXPECT_EQ(autoPlay->cachedTarget.get(), boss->unit.get());
    EXPECT_EQ(autoPlay->cachedBot.get(), boss);
    Frame();
    ASSERT_EQ(autoPlay->currentState, PlayerState::WaitingForEnemy);
    ASSERT_TRUE(boss->HasEngaged());
    const double engaged = Time::timeAsDouble;
    // Takes a moment counted from the engage, not a duration: until(1.9) after until(0.5) runs 1.4
    // s. The small margin keeps rounding in the summed time from costing an extra frame.
    auto until = [&](double t) {
        while (Time::timeAsDouble - engaged < t - 1e-6)
            Frame();
    };
    // The death at 0.5 s plus the 1.5 s wait puts the next engage near 2.0 s, and the 1.5 s aim
    // then ends near 3.5 s. The checks at 1.9 and 2.1 bracket the first moment, those at 3.2 and
    // 3.7 the second, and 3.2 also lies just after the boss's intro ends at 3.0.
    until(0.5);
    Kill(boss->unit.get());
    // No frame has run since the kill, so the state must change within the damage call.
    EXPECT_EQ(autoPlay->currentState, PlayerState::Idle);
    until(1.9);
    EXPECT_EQ(autoPlay->currentState, PlayerState::Idle) << "waits 1.5 s after a kill";
    until(2.1);
    EXPECT_EQ(autoPlay->cachedTarget.get(), ranged->unit.get());
    EXPECT_EQ(autoPlay->currentState, PlayerState::WaitingForEnemy);
    until(3.2);
    EXPECT_EQ(autoPlay->currentState, PlayerState::WaitingForEnemy) << "the dead boss's intro ended";
    until(3.7);
    EXPECT_NE(autoPlay->currentState, PlayerState::WaitingForEnemy) << "the ranged bot's aim ended";
}

// ---- the shipped bot arena

class BotArena : public EngineTest {
protected:
    // A failed load is fatal here, and GoogleTest then skips the test body, so no test runs on an
    // empty catalogue.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
};

TEST_F(BotArena, IsClearedByTheAutoPlayerAloneWithTheEncounterLoopIdle) {
    // Starts before the scene is loaded, so the check on the trace at the end covers the whole
    // run.
    TraceCapture trace;
    SceneManager::LoadSceneAsync("BotArena", LoadSceneMode::Single);
    Frame();
    Frame();
    LevelController* level = LevelController::Instance();
    ASSERT_NE(level, nullptr);
    UnitController* player = level->PlayerUnit();
    ASSERT_NE(player, nullptr);
    auto* autoPlay = player->GetComponent<AutoPlayerController>();
    ASSERT_NE(autoPlay, nullptr);
    ASSERT_EQ(level->floors.size(), 1u);
    // These raw pointers are still read after the bots die, so the test depends on dead bots
    // keeping their objects.
    std::vector<BotController*> bots;
    for (const Ref<UnitController>& enemy : level->floors[0]->Enemies()) {
        ASSERT_TRUE(enemy);
        auto* bot = enemy->GetComponent<BotController>();
        ASSERT_NE(bot, nullptr) << enemy->gameObject()->name();
        bots.push_back(bot);
    }
    ASSERT_EQ(bots.size(), 3u);
    // The order of the floor's enemy list matters: the second must be the ranged bot and the third
    // the boss. The first only has to have some BotController.
    EXPECT_NE(dynamic_cast<RangedBotController*>(bots[1]), nullptr);
    EXPECT_NE(dynamic_cast<BossBotController*>(bots[2]), nullptr);
    auto allDead = [&] {
        for (BotController* bot : bots)
            if (!bot->unit->IsDead()) return false;
        return true;
    };
    int frames = 0;
    // The cap of 7200 frames is two minutes of game time; it turns a fight that never ends into a
    // failure with a message instead of a hang.
    while (!allDead() && frames < 120 * 60) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(allDead()) << "stuck on "
                           << (autoPlay->cachedTarget ? autoPlay->cachedTarget->gameObject()->name() : "-")
                           << " in state " << static_cast<int>(autoPlay->currentState);
    for (BotController* bot : bots)
        EXPECT_TRUE(bot->HasEngaged()) << bot->gameObject()->name();
    EXPECT_FALSE(player->IsDead());
    // Two seconds outlast the 1.5 s wait after a kill, so the controller has had its chance to
    // look for another target and must have found none.
    Frames(2 * 60);
    EXPECT_EQ(autoPlay->currentState, PlayerState::Idle);
    EXPECT_EQ(autoPlay->cachedTarget.get(), nullptr);
    EXPECT_EQ(level->LevelCombatManager()->CurrentState(), CombatState::Idle);
    // Searching backwards from position 0 can match only at the start, so this rejects lines that
    // begin with "level " and ignores the word elsewhere.
    for (const std::string& line : trace.Texts())
        EXPECT_EQ(line.rfind("level ", 0), std::string::npos) << line;
}

} // namespace
} // namespace combattest
