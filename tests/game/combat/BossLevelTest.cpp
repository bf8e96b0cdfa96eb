// Level 4 of the shipped game, booted at its lobby: the shipped script wins it through the boss room, and
// the finisher choice before the last step answers the free option and the rewarded one, whose ad may
// be granted, refused or fail.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/ChoseWeaponBoss.h"
#include "game/combat/CurrentAmountEnemyController.h"
#include "game/combat/DefeatedBossNoti.h"
#include "game/combat/FloorController.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/TapBossRoom.h"
#include "game/combat/UnitController.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/merge/WeaponItemDataSO.h"
#include "game/meta/LevelPlayer.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/ads/TestAdProvider.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace combattest {
namespace {

using namespace engine;
using platform::TestAdProvider;

// Drives level 4 from the Boot scene, once through an input script and otherwise by taps and
// direct calls. SetUp merely starts the boot; tests of the finisher choice then run Play,
// ToTheFinisherChoice and OnlyAds in that order, since the second uses the level that Play stored
// and the ad provider is swapped once the opening ad is gone. These helpers fill the fixture's
// pointers, through which the tests click the buttons and read the room's progress and the panel's
// state. The ad's outcome is set on the test provider before the rewarded button is clicked.
class BossLevel : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // The level and weapon are saved before the boot scene is loaded, so the game starts from
        // them.
        KestroPlayerPrefs::SetInt(LevelPlayer::PREF_SAVE_LEVEL_PLAYER, 4);
        PlayerPrefs::SetString(Merge3D::kCurrentWeaponIdKey, "3");
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
    }
    // Converts seconds at 60 frames each, so 3 allows 180 frames. The condition is tested before
    // each frame, and one that already holds costs none. It is evaluated once more for the result,
    // so a condition with side effects must bear an extra call.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            Frame();
        return done();
    }
    // The midpoint of two opposite corners: (100, 200) and (300, 260) give (200, 230). The cast
    // requires a transform that really is a RectTransform, as a UI element's is.
    static Vector2 ScreenOf(const Transform* t) {
        Vector3 c[4];
        static_cast<const RectTransform*>(t)->GetWorldCorners(c);
        return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    }
    // The frame between down and up lets the game see the press before its release, and the two
    // after it let the click take effect before the caller looks.
    void Tap(Vector2 at) {
        InputEvents::PointerDown(1, at);
        Frame();
        InputEvents::PointerUp(1, at);
        Frames(2);
    }
    void Click(const Ref<Button>& button) { Tap(ScreenOf(button->transform())); }

    // The lobby of level 4 with its opening ad gone, then Play and the first tap.
    void Play() {
        ASSERT_TRUE(
            RunUntil([] { return UIGamePlayManager::Instance() && LevelController::Instance(); }, 30));
        // The ad needs time to appear: without this wait the next condition could hold before it
        // was ever up.
        Frames(60);
        ASSERT_TRUE(RunUntil([] { return !GameObject::Find("AdOverlay"); }, 10));
        Frames(30);
        GameObject* play = GameObject::Find("ButtonPlay");
        ASSERT_NE(play, nullptr);
        Tap(ScreenOf(play->transform()));
        Tap(Vector2(540, 600));
        level = LevelController::Instance();
        // The combat manager must be initialised before ToTheFinisherChoice asks it for enemies.
        ASSERT_TRUE(RunUntil([&] { return level->LevelCombatManager()->isInit; }, 5));
    }
    // Every regular enemy falls as the player reaches it; the boss's room takes nine steps, after which
    // the finisher choice is up with its buttons live.
    void ToTheFinisherChoice() {
        LevelCombatManager* combat = level->LevelCombatManager();
        UnitController* player = level->PlayerUnit();
        ASSERT_TRUE(RunUntil(
            [&] {
                // There may be no current enemy at a given moment, so the pointer is tested in
                // both uses below.
                UnitController* enemy = combat->CurrentEnemy();
                // The condition does the fighting itself: a regular enemy is struck once the loop
                // is engaging it. The cinematic boss is left out, as it has to fall through its
                // room's steps.
                if (enemy && !enemy->IsCinematicBoss() && !enemy->IsDead() &&
                    combat->CurrentState() == CombatState::Engaging)
                    enemy->TakeDamage(1000, player->transform()->forward(), false);
                // Short-circuiting keeps the cast to TapBossRoom for the cinematic boss, whose
                // room is expected to be of that type.
                return enemy && enemy->IsCinematicBoss() &&
                       static_cast<TapBossRoom*>(enemy->AttachedBossRoom.get())->isReadyForTap;
            },
            180));
        boss = combat->CurrentEnemy();
        room = static_cast<TapBossRoom*>(boss->AttachedBossRoom.get());
        // Nine of the ten steps, which leaves the progress at 9; the chosen finisher supplies the
        // tenth. Waiting for readiness matters because a tap during a running step is ignored.
        for (int k = 0; k < 9; ++k) {
            room->HandleUserInput();
            ASSERT_TRUE(RunUntil([&] { return room->isReadyForTap; }, 3));
        }
        choice = static_cast<ChoseWeaponBoss*>(UIGamePlayManager::Instance()->choseWeaponBoss.get());
        ASSERT_TRUE(choice->gameObject()->activeInHierarchy());
        // The panel shows before its buttons respond, so a click made at once could be lost.
        ASSERT_TRUE(RunUntil([&] { return choice->option1Btn->interactable(); }, 2));
    }
    // Replaces the provider list, so the requests that follow can reach only this one. The
    // component belongs to the new game object, and the returned pointer does not own it.
    TestAdProvider* OnlyAds() {
        auto* ads = Kestro::SDK::KestroSDKManager::Instance()->AdsManager();
        auto* p = GameObject::Create("Test Ads")->AddComponent<TestAdProvider>();
        p->priority = 1000;
        ads->adProviders.clear();
        ads->adProviders.push_back(p);
        return p;
    }
    static std::int64_t Gold() { return PlayerData::Instance()->gold(); }
    // A file that does not exist reads as an empty string, so a search in it finds nothing.
    std::string Analytics() const {
        std::ifstream in(dataDir.Path() / "analytics.jsonl");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Non-owning pointers into the running game. They go stale when the engine is torn down, and a
    // test that restarts it has to run Play and ToTheFinisherChoice again before using them.
    LevelController* level = nullptr;
    UnitController* boss = nullptr;
    TapBossRoom* room = nullptr;
    ChoseWeaponBoss* choice = nullptr;
};

TEST_F(BossLevel, TheShippedScriptWinsLevel4ThroughItsBossRoom) {
    // Capturing starts before the script plays, so that the level's first line is included.
    TraceCapture trace;
    std::ifstream file(std::filesystem::path(GAME_SOURCE_DIR) / "content" / "input" / "level4_win.txt");
    std::stringstream text;
    text << file.rdbuf();
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text.str(), script, &error)) << error;
    // This is the script's own Play; the fixture's helper of that name is not used in this test.
    script.Play();
    auto has = [&](const std::string& line) {
        const auto texts = trace.Texts();
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    };
    ASSERT_TRUE(RunUntil([&] { return has("level win 4"); }, 300));

    std::vector<std::string> expected = {"level start 4", "boss start 4"};
    for (int k = 1; k <= 10; ++k)
        expected.push_back("boss step " + std::to_string(k) + " 4");
    expected.insert(expected.end(), {"boss defeated 4", "level win 4"});
    std::vector<std::string> seen;
    // Keeps just the lines that begin with "boss " or "level ", since rfind with position 0
    // matches only at the start. Comparing the whole list then catches a missing, repeated or
    // misplaced step, while other trace output has no effect.
    for (const std::string& t : trace.Texts())
        if (t.rfind("boss ", 0) == 0 || t.rfind("level ", 0) == 0) seen.push_back(t);
    EXPECT_EQ(seen, expected);

    // The free finisher was picked, the counter went down with every death the boss's included, and the
    // notice names the next boss level.
    LevelController* lvl = LevelController::Instance();
    // The boss is the first enemy on the last floor. The fixture's own room pointer is still null
    // here, because ToTheFinisherChoice did not run.
    auto* room4 = static_cast<TapBossRoom*>(lvl->floors.back()->Enemies().front()->AttachedBossRoom.get());
    EXPECT_TRUE(room4->weapon1->activeSelf());
    EXPECT_FALSE(room4->weapon2->activeSelf());
    GameObject* counter = GameObject::Find("EnemyCounter");
    ASSERT_NE(counter, nullptr);
    auto* amount = counter->GetComponent<CurrentAmountEnemyController>();
    EXPECT_EQ(amount->totalAmount, lvl->totalEnemy);
    EXPECT_EQ(amount->amountTxt->text(), "0/" + std::to_string(lvl->totalEnemy));
    auto* notice = static_cast<DefeatedBossNoti*>(UIGamePlayManager::Instance()->defeatedBossNoti.get());
    EXPECT_TRUE(notice->gameObject()->activeSelf());
    // Level 4 rounded down to a multiple of 4 is 4, and 4 more makes 8.
    EXPECT_EQ(notice->content->text(), "Next finisher\nunlock at <color=#2CC5C7>lv8</color>");
    // The event goes with the rewarded choice, which this run did not take.
    EXPECT_EQ(Analytics().find("chose_weapon_boss"), std::string::npos);
}

// One outcome of the rewarded ad: ready, reward and failShow configure the provider, and granted
// is the result expected from the game.
struct AdCase {
    const char* name;
    bool ready;
    TestAdProvider::RewardTiming reward;
    bool failShow;
    bool granted;
};

// The rewarded finisher: on the reward the second weapon lands the last step and the bonus is paid; a
// refused or failed ad leaves the choice open with both buttons, and the free one still finishes.
TEST_F(BossLevel, TheRewardedFinisherPaysItsBonusOnlyWhenTheAdRewards) {
    using R = TestAdProvider::RewardTiming;
    // The three refusals differ in where they stop: no ad is ready, a ready ad fails to show, or
    // it shows and ends without a reward.
    const AdCase cases[] = {
        {"granted", true, R::BeforeFinish, false, true},
        {"refused", false, R::BeforeFinish, false, false},
        {"failed", true, R::BeforeFinish, true, false},
        {"closed early", true, R::None, false, false},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp once, so each case closes the running game before
        // starting its own. The last one is closed by the framework's TearDown, which keeps the
        // calls paired.
        TearDown();
        SetUp();
        Play();
        ToTheFinisherChoice();
        TestAdProvider* ads = OnlyAds();
        ads->ready = c.ready ? AdsType::Rewarded : AdsType::None;
        ads->reward = c.reward;
        ads->failShow = c.failShow;
        // Read before the click, so the comparisons below measure what the choice alone paid.
        const std::int64_t before = Gold();
        const int coins = choice->coins;
        EXPECT_GE(coins, 120);
        EXPECT_LE(coins, 199);
        EXPECT_EQ(choice->coinsTxt->text(), "+" + std::to_string(coins));
        Click(choice->option2Btn);
        Frames(10);
        if (c.granted) {
            EXPECT_FALSE(choice->gameObject()->activeSelf());
            EXPECT_TRUE(room->weapon2->activeSelf());
            EXPECT_FALSE(room->weapon1->activeSelf());
            EXPECT_EQ(Gold(), before + coins);
            ASSERT_TRUE(RunUntil([&] { return boss->IsDead(); }, 3));
            // Gives the event time to reach the analytics file before it is read.
            Frames(60);
            EXPECT_NE(Analytics().find("chose_weapon_boss"), std::string::npos);
            continue;
        }
        EXPECT_TRUE(choice->gameObject()->activeSelf());
        EXPECT_TRUE(choice->option1Btn->interactable());
        EXPECT_TRUE(choice->option2Btn->interactable());
        EXPECT_EQ(Gold(), before);
        // Still 9: an ad without a reward must not use up the last step, or the free finisher
        // below would have nothing left to complete.
        EXPECT_EQ(room->currentProgress, 9);
        Click(choice->option1Btn);
        EXPECT_FALSE(choice->gameObject()->activeSelf());
        EXPECT_TRUE(room->weapon1->activeSelf());
        EXPECT_FALSE(room->weapon2->activeSelf());
        ASSERT_TRUE(RunUntil([&] { return boss->IsDead(); }, 3));
        // Checked again after the boss's death, to show that the free finisher pays no bonus
        // either.
        EXPECT_EQ(Gold(), before);
    }
}

// While the ad for the second finisher shows, neither button answers: no free finisher under it, no
// second ad.
TEST_F(BossLevel, TheFinisherButtonsWaitWhileTheRewardedAdShows) {
    Play();
    ToTheFinisherChoice();
    TestAdProvider* ads = OnlyAds();
    ads->ready = AdsType::Rewarded;
    // Holds the ad open until Finish is called, so the clicks below land while it is showing.
    ads->finishAfterFrames = TestAdProvider::kNever;
    const std::int64_t before = Gold();
    Click(choice->option2Btn);
    ASSERT_TRUE(ads->IsShowing());
    Click(choice->option1Btn);
    Click(choice->option2Btn);
    // One request although the rewarded button was clicked twice.
    EXPECT_EQ(ads->CallsOf("ShowFullscreenAd").size(), 1u);
    EXPECT_EQ(room->currentProgress, 9);
    EXPECT_TRUE(choice->gameObject()->activeSelf());
    ads->Finish();
    Frames(2);
    EXPECT_FALSE(choice->gameObject()->activeSelf());
    EXPECT_TRUE(room->weapon2->activeSelf());
    EXPECT_EQ(Gold(), before + choice->coins);
}

// A reward that lands after the level was decided changes nothing.
TEST_F(BossLevel, AChoiceAfterTheLevelEndedChangesNothing) {
    Play();
    ToTheFinisherChoice();
    TestAdProvider* ads = OnlyAds();
    ads->ready = AdsType::Rewarded;
    ads->finishAfterFrames = TestAdProvider::kNever;
    const std::int64_t before = Gold();
    Click(choice->option2Btn);
    // The player falls while the ad is still open. The level has to be over at once, with no frame
    // between, so the reward from Finish arrives after the defeat.
    level->PlayerUnit()->TakeDamage(10000, Vector3::zero, false);
    ASSERT_TRUE(level->IsLevelEnded());
    ads->Finish();
    Frames(2);
    EXPECT_EQ(Gold(), before);
    // Progress of 9 and a living boss show that the late reward did not land the final step, just
    // as the unchanged gold shows that no bonus was paid.
    EXPECT_EQ(room->currentProgress, 9);
    EXPECT_FALSE(boss->IsDead());
}

} // namespace
} // namespace combattest
