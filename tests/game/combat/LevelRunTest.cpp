// The level run built in code: floors of enemies fought in turn, the glass-fall transition, the win and
// loss reports to the game flow, the encounter loop's strategy order and pauses, doors, idle variety.
#include "UnitTestSupport.h"
#include "engine/core/Trace.h"
#include "game/combat/CombatStrategy.h"
#include "game/combat/DoorController.h"
#include "game/combat/FloorController.h"
#include "game/combat/GlassFallTransition.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/UnitCombat.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/UIGamePlayManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace combattest {
namespace {

// An action that waits for the test to end it.
struct TestStrategy : CombatStrategy {
    COMPONENT_TYPE(TestStrategy)
    std::string label;
    // Borrowed from the fixture and shared by its enemies, so labels land in one list in the order
    // the actions began; null records nothing.
    std::vector<std::string>* actions = nullptr;
    std::function<void()> pending;
    // Keeps the callback instead of calling it, so the encounter loop takes the action as still
    // running until Finish is called.
    void ExecuteAction(UnitController*, UnitController*, std::function<void()> onComplete) override {
        if (actions) actions->push_back(label);
        pending = std::move(onComplete);
    }
    void Finish() {
        // The callback is taken out and the member cleared before the call, because completing an
        // action may start the next one and store a new callback, which clearing afterwards would
        // wipe out. With nothing pending the call does nothing.
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done();
    }
};

struct BossNotice : BossDefeatedPanel {
    COMPONENT_TYPE(BossNotice)
    int opened = 0;
    void Open() override { ++opened; }
    void Close() override {}
    void Visit(Archive&) override {}
};

class LevelRun : public UnitTest {
protected:
    // Also called by hand in the first test, once for each further case, so it must rebuild
    // everything a level needs; actions and trace are not reset here.
    void SetUp() override {
        UnitTest::SetUp();
        GameObject* flow = GameObject::Create("Flow");
        game = flow->AddComponent<GameManager>();
        gameplay = flow->AddComponent<GamePlayManager>();
        ui = flow->AddComponent<UIGamePlayManager>();
        notice = flow->AddComponent<BossNotice>();
        ui->defeatedBossNoti = notice;
        ui->settingBtn = GameObject::Create("Setting")->AddComponent<Button>();
        ui->LoadData();
        player = MakeUnit("Player", Vector3(0, 0, 0));
        player->gameObject()->SetTag("Player");
    }

    UnitController* Enemy(Vector3 at, std::vector<std::string> strategies = {"A"}) {
        UnitController* enemy = MakeUnit("Enemy", at);
        auto* combat = enemy->gameObject()->AddComponent<UnitCombat>();
        for (const std::string& label : strategies) {
            auto* s = enemy->gameObject()->AddComponent<TestStrategy>();
            s->label = label;
            s->executeRange = 2.5f;
            s->actions = &actions;
            combat->strategies.emplace_back(s);
        }
        enemy->unitCombat = combat;
        return enemy;
    }
    // The cast relies on Enemy above having filled the list with TestStrategy alone; i must be
    // below the number of labels given there.
    static TestStrategy* Strategy(UnitController* enemy, std::size_t i) {
        return static_cast<TestStrategy*>(enemy->UnitCombat()->strategies[i].get());
    }

    // The object stays inactive while its fields are filled, so the component wakes with its
    // enemies and transition in place.
    FloorController* Floor(std::vector<UnitController*> enemies, LevelTransition* transition = nullptr) {
        GameObject* go = GameObject::Create("Floor");
        go->SetActive(false);
        auto* floor = go->AddComponent<FloorController>();
        for (UnitController* e : enemies)
            floor->enemies.emplace_back(e);
        floor->floorTransition = transition;
        go->SetActive(true);
        return floor;
    }

    GlassFallTransition* Glass(Vector3 waypoint, Vector3 landing) {
        GameObject* go = GameObject::Create("Glass");
        auto* glass = go->AddComponent<GlassFallTransition>();
        glass->glassWaypoint = Child(go, "Waypoint", waypoint)->transform();
        glass->landingWaypoint = Child(go, "Landing", landing)->transform();
        glass->glassIntact = Child(go, "Intact", Vector3::zero);
        glass->glassBroken = Child(go, "Broken", Vector3::zero);
        glass->glassBroken->SetActive(false);
        return glass;
    }

    // Wires the whole level while it is inactive, then steps one frame so that its components
    // start. The fixture's level and combat are replaced; the fight itself waits for StartFloor,
    // which the tests call.
    LevelController* Level(std::vector<FloorController*> floors) {
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        combat = go->AddComponent<LevelCombatManager>();
        level = go->AddComponent<LevelController>();
        for (FloorController* f : floors)
            level->floors.emplace_back(f);
        level->playerUnit = player;
        level->levelCombatManager = combat;
        go->SetActive(true);
        Frame(); // start
        return level;
    }

    // Frames until `done` holds; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        // A last check after the final frame: a limit of 2 s allows 120 frames but 121 checks.
        return done();
    }
    // Both halves count: an enemy is already current while the player walks up to it, and the
    // state alone does not tell whom it belongs to.
    bool Engaged(UnitController* enemy) const {
        return combat->CurrentEnemy() == enemy && combat->CurrentState() == CombatState::Engaging;
    }
    // Kills by damage rather than by setting isDead, so that those who listen for a death hear of
    // it.
    void Kill(UnitController* unit) { unit->TakeDamage(1000, Vector3::forward, false); }
    int Count(const std::string& text) const {
        const auto texts = trace.Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    TraceCapture trace;
    GameManager* game = nullptr;
    GamePlayManager* gameplay = nullptr;
    UIGamePlayManager* ui = nullptr;
    BossNotice* notice = nullptr;
    UnitController* player = nullptr;
    LevelController* level = nullptr;
    LevelCombatManager* combat = nullptr;
    std::vector<std::string> actions;
};

TEST_F(LevelRun, WinsTwoFloorsThroughTheGlassAndReportsAfterTheWinDelay) {
    struct Case {
        int level;
        float delay;
        int notices;
    };
    const Case cases[] = {{1, 1, 0}, {3, 1, 0}, {4, 2, 1}, {8, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The first case uses the SetUp that googletest ran. Later ones tear the scene down and
        // build it anew, while the trace member goes on; distinct level numbers keep one case's
        // reports out of another's count.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        actions.clear();
        game->levelPlayer.SetLevel(c.level);
        UnitController* first = Enemy(Vector3(0, 0, 8));
        UnitController* second = Enemy(Vector3(0, -4, 20));
        GlassFallTransition* glass = Glass(Vector3(0, 0, 12), Vector3(0, -4, 14));
        Level({Floor({first}, glass), Floor({second})});
        EXPECT_EQ(level->totalEnemy, 2);

        level->StartFloor();
        Frames(20); // the start delay
        ASSERT_TRUE(RunUntil([&] { return Engaged(first); }));
        EXPECT_EQ(actions, std::vector<std::string>{"A"});
        Kill(first);
        ASSERT_TRUE(RunUntil([&] { return Engaged(second); })) << "the glass fall carries the player down";
        EXPECT_FALSE(glass->glassIntact->activeSelf());
        EXPECT_TRUE(glass->glassBroken->activeSelf());
        EXPECT_NEAR(player->transform()->position().y, -4, 0.01f);
        Kill(second);
        // The level counts as ended before the win is reported, so the button and the notice are
        // checked here, ahead of the delay.
        ASSERT_TRUE(RunUntil([&] { return level->IsLevelEnded(); }, 2));
        EXPECT_FALSE(ui->settingBtn->interactable());
        EXPECT_EQ(notice->opened, c.notices);
        // The player dies during the win delay: the level stays won.
        Kill(player);
        // With a delay of 1 s this is 58 frames and no report, then 62 and one report; with 2 s it
        // is 118 and 122.
        Frames(static_cast<int>(c.delay * 60) - 2);
        EXPECT_EQ(Count("level win " + std::to_string(c.level)), 0) << "not before the delay";
        Frames(4);
        EXPECT_EQ(Count("level win " + std::to_string(c.level)), 1);
        // The win has raised the level, so a late loss would be written with the next number; that
        // is the text looked for below. The 240 frames are 4 s, twice the delay of a loss.
        EXPECT_EQ(game->Level(), c.level + 1);
        Frames(240);
        EXPECT_EQ(Count("level lose " + std::to_string(c.level + 1)), 0);
        EXPECT_EQ(Time::timeScale, 1);
    }
}

TEST_F(LevelRun, LosesTwoSecondsAfterThePlayerDiesAndStaysAtQuarterSpeed) {
    UnitController* enemy = Enemy(Vector3(0, 0, 6));
    Level({Floor({enemy})});
    level->StartFloor();
    ASSERT_TRUE(RunUntil([&] { return Engaged(enemy); }));
    Frames(60);
    Kill(player);
    EXPECT_FALSE(combat->enabled()) << "no further step after the player's death";
    // 119 frames stay under the 2 s and 121 pass it, so the report and the slow-down must fall
    // within the two frames between.
    Frames(119);
    EXPECT_EQ(Count("level lose 1"), 0);
    EXPECT_EQ(Time::timeScale, 1);
    Frames(2);
    EXPECT_EQ(Count("level lose 1"), 1);
    EXPECT_EQ(Time::timeScale, 0.25f);
    // Play time: from the first tap's start, start delay included, on engine time.
    EXPECT_NEAR(FlowHooks::levelTimePlay(), level->timePlay, 1e-4);
    Kill(enemy);
    Frames(240);
    EXPECT_EQ(Count("level win 1"), 0);
    EXPECT_EQ(Time::timeScale, 0.25f);
}

TEST_F(LevelRun, PlayTimeFollowsEngineTimeWhateverTheWallClockDoes) {
    UnitController* enemy = Enemy(Vector3(0, 0, 6));
    Level({Floor({enemy})});
    Frames(30); // before the first tap: not counted
    level->StartFloor();
    ASSERT_TRUE(RunUntil([&] { return Engaged(enemy); }));
    const double started = level->startLevel;
    // Set in mid-level, after the start was noted, so a play time taken from the wall clock would
    // fall far outside the range checked below.
    Clock::SetManual(DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc)); // the wall clock goes back years
    Frames(90);
    Kill(enemy);
    ASSERT_TRUE(RunUntil([&] { return level->IsLevelEnded(); }));
    // No frame passes between seeing the end and this reading, so both sides are taken at the same
    // engine time and can agree to a millionth of a second.
    EXPECT_NEAR(level->timePlay, Time::realtimeSinceStartupAsDouble() - started, 1e-6);
    EXPECT_GT(level->timePlay, 2.0);
    EXPECT_LT(level->timePlay, 10.0);
}

TEST_F(LevelRun, TwoDeathsInOneFrameClearTheFloorOnce) {
    UnitController* a = Enemy(Vector3(0, 0, 6));
    UnitController* b = Enemy(Vector3(1, 0, 6));
    UnitController* c = Enemy(Vector3(0, 0, 30));
    Level({Floor({a, b}), Floor({c})});
    int cleared = 0;
    combat->OnLevelCleared.Add([&] { ++cleared; });
    level->StartFloor();
    ASSERT_TRUE(RunUntil([&] { return Engaged(a); }));
    // Both fall with no frame in between, so one clear must come from the pair and not one from
    // each.
    Kill(a);
    Kill(b);
    ASSERT_TRUE(RunUntil([&] { return cleared > 0; }, 3));
    // 3 s more leave room for a second clear to show itself. It would carry the index past 1, the
    // last floor, counted from 0.
    Frames(180);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(level->currentFloorIndex, 1) << "the second floor is not skipped";
    EXPECT_EQ(combat->CurrentEnemy(), c);
    EXPECT_FALSE(level->IsLevelEnded());
}

TEST_F(LevelRun, DeadAndMissingEnemiesAreNotFoughtAndAnEmptyFloorClearsAtOnce) {
    UnitController* dead = Enemy(Vector3(0, 0, 4));
    UnitController* alive = Enemy(Vector3(0, 0, 8));
    GameObject* floorObject = GameObject::Create("Floor");
    floorObject->SetActive(false);
    auto* first = floorObject->AddComponent<FloorController>();
    first->enemies = {Ref<UnitController>(), Ref<UnitController>(dead), Ref<UnitController>(alive)};
    floorObject->SetActive(true);
    EXPECT_EQ(first->Enemies().size(), 2u) << "null entries are dropped at creation";
    Level({Floor({}), first});
    EXPECT_EQ(level->totalEnemy, 2);
    dead->isDead = true; // died before its floor began, without telling anyone
    level->StartFloor();
    // 31 frames cover the start delay. The empty floor asks for no walk and no fight, so the index
    // has moved on by then.
    Frames(31);
    EXPECT_EQ(level->currentFloorIndex, 1) << "the empty floor was cleared as it started";
    EXPECT_EQ(combat->levelEnemies.size(), 1u);
    EXPECT_EQ(combat->CurrentEnemy(), alive);
}

TEST_F(LevelRun, StrategiesRunInOrderTheLastRepeatingAfterAPause) {
    UnitController* enemy = Enemy(Vector3(0, 1, 6), {"A", "B"});
    Level({Floor({enemy})});
    level->StartFloor();
    // The player stops when the 3-D distance to the hurt box (2 above the ground) first reaches 2.5.
    ASSERT_TRUE(RunUntil([&] { return Engaged(enemy); }));
    const Vector3 hurt = enemy->HurtBox()->position();
    const float d = Vector3::Distance(player->transform()->position(), hurt);
    EXPECT_LE(d, 2.5f);
    // The player walks 5 units a second, 5/60 or about 0.083 a frame, so it overshoots by at most
    // one step: the distance lies between about 2.407 and 2.5.
    EXPECT_GT(d, 2.5f - 5.0f / 60.0f - 0.01f);
    const Vector3 stopped = player->transform()->position();
    for (int i = 0; i < 4; ++i) {
        TestStrategy* running = Strategy(enemy, i == 0 ? 0 : 1);
        ASSERT_TRUE(static_cast<bool>(running->pending)) << i;
        running->Finish();
        Frames(88); // 1.5 s less two frames: still engaged, no new action
        EXPECT_EQ(combat->CurrentState(), CombatState::Engaging);
        EXPECT_EQ(actions.size(), static_cast<std::size_t>(i + 1));
        // 88 and 4 make 92 frames, just past the 90 of the 1.5 s pause; the next action has then
        // begun, so round 0 ends with two entries and round 3 with five.
        Frames(4);
        EXPECT_EQ(actions.size(), static_cast<std::size_t>(i + 2));
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"A", "B", "B", "B", "B"}));
    EXPECT_EQ(player->transform()->position(), stopped) << "the player waits where it stopped";
}

TEST_F(LevelRun, AResumeMeantForAnEarlierEnemyLeavesTheNextOneAlone) {
    UnitController* a = Enemy(Vector3(0, 0, 4));
    UnitController* b = Enemy(Vector3(0, 0, 5), {"B1", "B2"});
    Level({Floor({a}), Floor({b})});
    level->StartFloor();
    ASSERT_TRUE(RunUntil([&] { return Engaged(a); }));
    Strategy(a, 0)->Finish(); // its 1.5 s resume is on its way
    Kill(a);                  // 1 s pause, then the next floor, whose enemy stands close
    // The limit of 1.45 s puts the second fight's start before the first enemy's resume at 1.5 s,
    // which then falls due while B1 runs.
    ASSERT_TRUE(RunUntil([&] { return Engaged(b); }, 1.45f));
    // Carries the test past that moment. B1 has not been finished, so a stray resume would show up
    // as B2 in the list.
    Frames(60);
    EXPECT_EQ(actions, (std::vector<std::string>{"A", "B1"})) << "no second action while B1 runs";
}

TEST_F(LevelRun, AnEnemyWithoutStrategiesIsApproachedAndKilledButNeverActs) {
    UnitController* idle = Enemy(Vector3(0, 0, 8), {});
    UnitController* next = Enemy(Vector3(0, 0, 14));
    Level({Floor({idle, next})});
    level->StartFloor();
    ASSERT_TRUE(RunUntil([&] { return Engaged(idle); }));
    // With no strategy to set a range the player comes as near as 2, closer than the 2.5 of the
    // other enemies.
    EXPECT_LE(Vector3::Distance(player->transform()->position(), idle->HurtBox()->position()), 2.0f);
    Frames(300);
    EXPECT_TRUE(Engaged(idle));
    EXPECT_TRUE(actions.empty());
    Kill(idle);
    ASSERT_TRUE(RunUntil([&] { return Engaged(next); }));
    EXPECT_EQ(actions, std::vector<std::string>{"A"});
}

TEST_F(LevelRun, AnEnemyThatLeavesPlayIsDroppedFromTheLoop) {
    UnitController* pooled = Enemy(Vector3(0, 0, 8));
    UnitController* next = Enemy(Vector3(0, 0, 14));
    Level({Floor({pooled, next})});
    level->StartFloor();
    Frames(40);
    ASSERT_EQ(combat->CurrentEnemy(), pooled);
    // The enemy is switched off, not killed, and one frame is enough for the loop to take the next
    // one.
    pooled->gameObject()->SetActive(false); // back in a pool
    Frame();
    EXPECT_EQ(combat->CurrentEnemy(), next);
    EXPECT_EQ(combat->levelEnemies.size(), 1u);
}

TEST_F(LevelRun, IdleDrawsKeepNeighboursApartAndUseEveryIndexOfAPool) {
    // Fixed seeds make a failing draw repeatable.
    for (int seed = 1; seed <= 20; ++seed) {
        Random::InitState(static_cast<std::uint32_t>(seed));
        const std::vector<int> three = LevelController::GetRandomIndices(4, 3, 2);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_NE(three[0], three[1]);
        EXPECT_NE(three[1], three[2]);
        EXPECT_NE(three[0], three[2]);
        for (int v : three) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 4);
        }
        // Only the first step can promise a gap of 2: after 0 and 2 the indices left are 1 and 3,
        // both one away from 2.
        EXPECT_GE(std::abs(three[1] - three[0]), 2);
        const std::vector<int> eight = LevelController::GetRandomIndices(4, 8, 2);
        for (int start : {0, 4}) {
            // Eight draws from a pool of four must use it up twice, so each half, once sorted, is
            // 0, 1, 2, 3.
            std::vector<int> run(eight.begin() + start, eight.begin() + start + 4);
            std::sort(run.begin(), run.end());
            EXPECT_EQ(run, (std::vector<int>{0, 1, 2, 3}));
        }
    }
    EXPECT_TRUE(LevelController::GetRandomIndices(4, 0, 2).empty());
    EXPECT_TRUE(LevelController::GetRandomIndices(4, -1, 2).empty());
}

TEST_F(LevelRun, DoorsOpenOnceForThePlayerWithOrWithoutLooks) {
    auto* sensor = Child(player->gameObject(), "Sensor", Vector3(0, 1, 0));
    sensor->SetTag("Player");
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    UnitController* stranger = MakeUnit("Stranger", Vector3(20, 0, 0));
    float x = 0;
    for (int looks : {0, 3}) {
        SCOPED_TRACE(looks);
        // The doors stand at 10 and 20, and the first stays in the scene, so the distance keeps
        // the two boxes, 2 wide, apart.
        x += 10;
        GameObject* go = GameObject::Create("Door");
        go->SetActive(false);
        go->transform()->SetPosition(Vector3(x, 1, 0));
        auto* trigger = go->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize(Vector3(2, 2, 2));
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* door = go->AddComponent<DoorController>();
        door->thisCollider = trigger;
        door->openAnimObject = Child(go, "Open", Vector3::zero);
        for (int i = 0; i < looks; ++i) {
            door->visuals.emplace_back(Child(go, "Look", Vector3::zero));
            door->visuals.back()->SetActive(i == 0); // the editor shows the first look
        }
        go->SetActive(true);
        LogCapture log;
        Frame();
        EXPECT_FALSE(door->openAnimObject->activeSelf());
        int shown = 0;
        for (auto& v : door->visuals)
            shown += v->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, looks ? 1 : 0);
        stranger->transform()->SetPosition(Vector3(x, 0, 0));
        Frames(3);
        EXPECT_FALSE(door->openAnimObject->activeSelf()) << "only the player opens it";
        // The stranger leaves before the player comes, so the opening can be put down to the
        // player.
        stranger->transform()->SetPosition(Vector3(-20, 0, 0));
        player->transform()->SetPosition(Vector3(x, 0, 0));
        Frames(3);
        EXPECT_TRUE(door->openAnimObject->activeSelf());
        EXPECT_FALSE(trigger->enabled());
        // Hidden again by hand, so that a second opening would show. The player then steps to z 5,
        // well outside the box, before it comes back.
        door->openAnimObject->SetActive(false);
        player->transform()->SetPosition(Vector3(x, 0, 5));
        Frames(3);
        player->transform()->SetPosition(Vector3(x, 0, 0));
        Frames(3);
        EXPECT_FALSE(door->openAnimObject->activeSelf()) << "a second entry changes nothing";
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

} // namespace
} // namespace combattest
