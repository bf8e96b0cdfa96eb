// A boss room built in code: the encounter loop hands the boss over at its detect radius, the intro
// brings the player to the stand point, each step fills a tenth of the bar through the boss's hurt
// clips, and the full bar kills the boss once. Also the swing room's walk, the boss-defeated notice and
// the kill praise.
#include "UnitTestSupport.h"
#include "engine/core/Trace.h"
#include "game/combat/BossCinematicAnimation.h"
#include "game/combat/CameraBossController.h"
#include "game/combat/CongrationUI.h"
#include "game/combat/DefeatedBossNoti.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/SwingBossRoom.h"
#include "game/combat/TapBossRoom.h"
#include "game/flow/GameManager.h"

#include <functional>
#include <string>
#include <vector>

namespace combattest {

// Counts the room's per-step hooks, which documents reach by method name.
struct HookCounter : Behaviour {
    COMPONENT_TYPE(HookCounter)
    int starts = 0, triggers = 0, dones = 0;
    void OnStep() { ++starts; }
    void OnHit() { ++triggers; }
    void OnDone() { ++dones; }
    void Visit(Archive&) override {}
};
INVOKABLE(HookCounter, OnStep);
INVOKABLE(HookCounter, OnHit);
INVOKABLE(HookCounter, OnDone);

namespace {

class BossRoomTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        // The unit catalogue, and the boss's controller, two blows and the finisher icons.
        std::ifstream in(content / "catalog.json");
        std::string catalog((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        catalog = catalog.substr(0, catalog.rfind('}')) + R"(,
  "Boss Controller": {"kind": "asset", "path": "BossController.json"},
  "Boss Action": {"kind": "asset", "path": "BossAction.json"},
  "Blow 1": {"kind": "asset", "path": "Blow1.json"},
  "Blow 2": {"kind": "asset", "path": "Blow2.json"},
  "Icon": {"kind": "asset", "path": "Icon.json"},
  "Icon 2": {"kind": "asset", "path": "Icon.json"},
  "Icon 3": {"kind": "asset", "path": "Icon.json"}
})";
        Write("BossController.json", R"({"type": "AnimatorController", "fields": {"layers": [{
  "name": "Base Layer", "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Dummy Idle"}, {"name": "Action", "clip": "Boss Action", "loop": "Once"}]}]}})");
        Write("BossAction.json", R"({"type": "AnimationClip", "fields": {"length": 1}})");
        for (const char* blow : {"Blow1", "Blow2"})
            Write(std::string(blow) + ".json", R"({"type": "AnimationClip", "fields": {"length": 0.5,
  "events": [{"time": 0.2, "functionName": "OnImpact"}]}})");
        Write("Icon.json", R"({"type": "Sprite", "fields": {}})");
        UseCatalog(catalog);
    }

    // The player at the origin, the boss 8 ahead with its room; the stand point 3 ahead.
    void Build(std::vector<std::string> hurtClips = {"Blow 1", "Blow 2"}) {
        player = MakeUnit("Player", Vector3::zero, false);
        player->gameObject()->SetTag("Player");
        boss = MakeUnit("Boss", Vector3(0, 0, 8), false);

        GameObject* body = GameObject::Create("Body");
        body->SetActive(false);
        body->transform()->SetParent(boss->transform(), false);
        auto* animator = body->AddComponent<Animator>();
        animator->controller = AssetRef<RuntimeAnimatorController>("Boss Controller");
        cinematic = body->AddComponent<BossCinematicAnimation>();
        cinematic->animator = animator;
        cinematic->dummyActionClip = AssetRef<AnimationClip>("Boss Action");
        for (const std::string& clip : hurtClips)
            cinematic->hurtClips.emplace_back(clip);
        body->SetActive(true);

        GameObject* rig = GameObject::Create("Rig");
        rig->SetActive(false);
        camera = rig->AddComponent<CameraBossController>();
        camera->bossCamera = Child(rig, "Boss Camera", Vector3(1, 2, 2))->AddComponent<Camera>();
        camera->playerCamera =
            Child(player->gameObject(), "Player Camera", Vector3(0, 1.6f, 0))->AddComponent<Camera>();
        rig->SetActive(true);

        GameObject* go = GameObject::Create("Room");
        go->SetActive(false);
        hooks = go->AddComponent<HookCounter>();
        room = go->AddComponent<TapBossRoom>();
        room->playerStandPoint = Child(go, "Stand Point", Vector3(0, 0, 3))->transform();
        room->bossCinematicAnimation = cinematic;
        room->cameraController = camera;
        room->weapon1 = Child(go, "Finisher 1", Vector3::zero);
        room->weapon2 = Child(go, "Finisher 2", Vector3::zero);
        room->iconWeapon1 = AssetRef<Sprite>("Icon");
        room->iconWeapon2 = AssetRef<Sprite>("Icon");
        GameObject* bar = Child(go, "Bar", Vector3::zero);
        bar->SetActive(false);
        room->progressBar = bar;
        room->progressBarImg = bar->AddComponent<Image>();
        auto hook = [this](const char* method) {
            SceneCall call;
            call.target = Ref<Behaviour>(hooks);
            call.method = method;
            return SceneEvent{{call}};
        };
        for (int i = 0; i < 10; ++i) {
            room->onStart.push_back(hook("OnStep"));
            room->onTrigger.push_back(hook("OnHit"));
            room->onDone.push_back(hook("OnDone"));
        }
        room->OnProgressChanged.Add([this](float f) { fractions.push_back(f); });
        room->OnBossDefeated.Add([this] { ++defeated; });
        boss->OnDieEvent.Add([this](UnitController*) { ++deaths; });
        go->SetActive(true);
        boss->AttachedBossRoom = room;
        cinematicAnimator = animator;
    }
    // The encounter loop walks the player in; the room is ready once its intro has run.
    void Enter() {
        combat = GameObject::Create("Combat")->AddComponent<LevelCombatManager>();
        combat->Init(player, {Ref<UnitController>(boss)});
        ASSERT_TRUE(RunUntil([&] { return room->isReadyForTap; }, 10)) << "the intro never ended";
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Frame();
        return done();
    }
    // One step, run to its end.
    void Step() {
        room->HandleUserInput();
        RunUntil([&] { return room->isReadyForTap || room->IsWon(); }, 3);
    }
    bool Idle() const { return cinematicAnimator->GetCurrentAnimatorStateInfo(0).IsName("Idle"); }

    UnitController *player = nullptr, *boss = nullptr;
    BossCinematicAnimation* cinematic = nullptr;
    Animator* cinematicAnimator = nullptr;
    CameraBossController* camera = nullptr;
    TapBossRoom* room = nullptr;
    HookCounter* hooks = nullptr;
    LevelCombatManager* combat = nullptr;
    std::vector<float> fractions;
    int defeated = 0, deaths = 0;
};

TEST_F(BossRoomTest, TheLoopHandsTheBossOverAtItsDetectRadiusAndTheIntroEndsAtTheStandPoint) {
    TraceCapture trace;
    Build();
    Enter();
    EXPECT_EQ(combat->CurrentState(), CombatState::Idle);
    EXPECT_EQ(room->player.get(), player);
    EXPECT_EQ(room->boss.get(), boss);
    EXPECT_LE(Vector3::Distance(player->transform()->position(), room->playerStandPoint->position()), 0.1f);
    EXPECT_TRUE(room->progressBar->activeSelf());
    ASSERT_EQ(fractions, std::vector<float>{0.0f});
    // The player's camera now rides the room's camera.
    EXPECT_EQ(camera->playerCamera->transform()->parent(), camera->bossCamera->transform());
    EXPECT_EQ(trace.Texts(), std::vector<std::string>{"boss start 1"});
}

// Ten steps of the default room: the bar and the event read k / 10 after step k, each step raises its
// three hooks once, the tenth kills the boss once.
TEST_F(BossRoomTest, EachStepFillsATenthOfTheBarAndTheLastKillsTheBossOnce) {
    Build();
    Enter();
    TraceCapture trace;
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        Step();
        EXPECT_FLOAT_EQ(fractions.back(), k / 10.0f);
        EXPECT_FLOAT_EQ(room->progressBarImg->fillAmount(), k / 10.0f);
        EXPECT_EQ(hooks->starts, k);
        EXPECT_EQ(hooks->triggers, k) << "the blow's impact event";
        EXPECT_EQ(hooks->dones, k);
        EXPECT_EQ(boss->IsDead(), k == 10);
    }
    EXPECT_EQ(fractions.size(), 11u);
    EXPECT_EQ(defeated, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(trace.Texts().back(), "boss defeated 1");
    EXPECT_EQ(trace.Texts()[8], "boss step 9 1");

    // Past the full bar nothing more happens: no hook, no event, no second win.
    room->AddProgress(1);
    room->HandleUserInput();
    Frames(60);
    EXPECT_EQ(fractions.size(), 11u);
    EXPECT_EQ(hooks->dones, 10);
    EXPECT_EQ(hooks->starts, 10);
    EXPECT_EQ(defeated, 1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(BossRoomTest, ATapDuringARunningStepIsIgnored) {
    Build();
    Enter();
    room->HandleUserInput();
    Frames(10);
    room->HandleUserInput(); // mid-blow
    RunUntil([&] { return room->isReadyForTap; }, 3);
    Frames(60);
    EXPECT_EQ(room->currentProgress, 1);
    EXPECT_EQ(room->index, 1);
    EXPECT_EQ(hooks->starts, 1);
}

// Two clips for more steps: the second one repeats and the boss stays in its pose between them; an empty
// list completes each step at once.
TEST_F(BossRoomTest, HurtClipsRunOutByRepeatingTheLastOrCompleteAtOnceWhenThereAreNone) {
    Build();
    Enter();
    const bool idleAfter[] = {true, false, false, false};
    for (int k = 0; k < 4; ++k) {
        Step();
        Frames(12); // past the idle cross-fade
        EXPECT_EQ(Idle(), idleAfter[k]) << "after step " << k + 1;
    }
    EXPECT_EQ(cinematic->currentHurtIndex, 2);
    EXPECT_EQ(room->currentProgress, 4);

    cinematic->hurtClips.clear();
    for (int k = 0; k < 6; ++k)
        room->HandleUserInput(); // no frame between
    EXPECT_TRUE(room->IsWon());
    EXPECT_TRUE(boss->IsDead());
    EXPECT_EQ(cinematic->currentHurtIndex, 2);
}

TEST_F(BossRoomTest, ABossAlreadyDeadWhenTheBarFillsIsDefeatedOnceAndNotHitAgain) {
    Build();
    room->boss = boss;
    boss->TakeDamage(1000, Vector3::zero, false);
    ASSERT_EQ(deaths, 1);
    const float hp = boss->CurrentHp();
    room->currentProgress = 9;
    room->AddProgress(1);
    EXPECT_EQ(defeated, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(boss->CurrentHp(), hp);
}

TEST_F(BossRoomTest, AStepAfterTheLevelEndedChangesNothing) {
    Build();
    Enter();
    GameObject* go = GameObject::Create("Level");
    auto* level = go->AddComponent<LevelController>();
    level->LoseGame();
    room->HandleUserInput();
    Frames(60);
    EXPECT_EQ(room->currentProgress, 0);
    EXPECT_EQ(hooks->starts, 0);
}

// A move order lasts one frame: the swing room walks the player every frame until it stands there.
TEST_F(BossRoomTest, TheSwingRoomWalksThePlayerAllTheWayToItsStandPoint) {
    player = MakeUnit("Player", Vector3::zero, false);
    boss = MakeUnit("Boss", Vector3(0, 0, 8), false);
    GameObject* go = GameObject::Create("Swing Room");
    auto* swing = go->AddComponent<SwingBossRoom>();
    swing->playerStandPoint = Child(go, "Stand Point", Vector3(0, 0, 4))->transform();
    swing->player = player;
    swing->boss = boss;
    swing->StartRoomPhase();
    ASSERT_TRUE(RunUntil([&] { return swing->isReadyForSwing; }, 5));
    EXPECT_LE(Vector3::Distance(player->transform()->position(), Vector3(0, 0, 4)), 0.1f);
    swing->HandleUserInput();
    EXPECT_EQ(swing->currentProgress, 1);
}

// The notice names the next boss level: the level just won, rounded down to a multiple of 4, plus 4.
TEST_F(BossRoomTest, TheDefeatedNoticeNamesTheNextFinisherLevel) {
    auto* game = GameObject::Create("Game")->AddComponent<GameManager>();
    GameObject* go = GameObject::Create("Notice");
    auto* notice = go->AddComponent<DefeatedBossNoti>();
    notice->content = Child(go, "Text", Vector3::zero)->AddComponent<Text>();
    go->SetActive(false);
    const std::pair<int, const char*> cases[] = {{4, "lv8"}, {8, "lv12"}, {5, "lv8"}};
    for (const auto& [level, next] : cases) {
        game->levelPlayer.SetLevel(level);
        notice->Open();
        EXPECT_TRUE(go->activeSelf());
        EXPECT_EQ(notice->content->text(),
                  std::string("Next finisher\nunlock at <color=#2CC5C7>") + next + "</color>")
            << "after level " << level;
        notice->Close();
        EXPECT_FALSE(go->activeSelf());
    }
}

// The praise shows from the second kill on, one icon further each kill, the last one repeating; a kill
// during a running praise restarts it.
TEST_F(BossRoomTest, PraiseStartsAtTheSecondKillAndRestartsOnEachKill) {
    auto* level = GameObject::Create("Level")->AddComponent<LevelController>();
    GameObject* go = GameObject::Create("Praise");
    go->SetActive(false);
    auto* praise = go->AddComponent<CongrationUI>();
    praise->icon = Child(go, "Icon", Vector3::zero)->AddComponent<Image>();
    praise->icon->gameObject()->SetActive(false);
    praise->icons = {AssetRef<Sprite>("Icon"), AssetRef<Sprite>("Icon 2"), AssetRef<Sprite>("Icon 3")};
    go->SetActive(true);
    UnitController* enemy = MakeUnit("Enemy");
    // kill -> the icon shown (-1: none)
    const int shown[] = {-1, 0, 1, 2, 2};
    for (int k = 0; k < 5; ++k) {
        level->OnEnemyDie.Invoke(enemy);
        Frames(12); // a new kill lands mid-praise
        Image* icon = praise->icon.get();
        if (shown[k] < 0) {
            EXPECT_FALSE(icon->gameObject()->activeSelf());
            continue;
        }
        EXPECT_TRUE(icon->gameObject()->activeSelf()) << "kill " << k + 1;
        EXPECT_EQ(icon->sprite(), praise->icons[static_cast<std::size_t>(shown[k])].get())
            << "kill " << k + 1;
        EXPECT_EQ(icon->color().a, 1.0f);
        EXPECT_LT(icon->transform()->localScale().x, 1.2f) << "popped in afresh";
    }
    Frames(120);
    EXPECT_LT(praise->icon->color().a, 0.01f) << "faded out";
    // A new level's view counts from zero again.
    go->SetActive(false);
    go->SetActive(true);
    level->OnEnemyDie.Invoke(enemy);
    EXPECT_EQ(praise->cache, 1);
}

} // namespace
} // namespace combattest
