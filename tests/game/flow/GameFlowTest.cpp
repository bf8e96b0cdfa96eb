// The game flow from the first scene: the start-up order, the lobby's scenes, play, the returns after a
// win and a loss, the lobby-ready event counts and the shop and notice openers.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/SceneController.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UINotice.h"
#include "game/merge/MergeWeaponManager.h"
#include "game/meta/LevelPlayer.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/profile/DeviceProfile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

using Kestro::SDK::KestroSDKManager;

namespace {

// Drives the managers directly, without popups or presses, and checks the flow mostly by the order
// of the trace's lines. The trace and the lobby count last as long as the test object and are not
// cleared by a SetUp() called by hand, so a test that boots again notes a position or count before
// it acts and looks only at what follows.
class GameFlowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        lobbyDone = GameManager::EV_GO_LOBBY_DONE.Add([this] { ++lobbyDoneCount; });
    }
    // Runs frames until `done` holds (at most `limit` frames).
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * 30) {
        // Tested before each frame and once after the last, so a limit of 120 allows 120 frames
        // and 121 looks.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void BootToLobby() {
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
        ASSERT_TRUE(RunUntil([this] { return lobbyDoneCount >= 2; }))
            << "lobby-ready count " << lobbyDoneCount;
        Frames(30); // the clean-up after the lobby is playable
    }
    // The trace's texts of one kind ("scene", "event", "state"), in order.
    std::vector<std::string> Of(const std::string& kind) const {
        // The kind must stand at the very start and be followed by a space: "scene" takes "scene
        // load Boot single" but not a line that merely mentions a scene further on.
        std::vector<std::string> out;
        for (const std::string& t : trace.Texts())
            if (t.rfind(kind + " ", 0) == 0) out.push_back(t);
        return out;
    }
    static std::string Level(int n) { return "Level_" + std::to_string(n); }

    // Records from the fixture's construction, before SetUp(), so the boot's first scene line is
    // in it.
    TraceCapture trace;
    int lobbyDoneCount = 0;
    EventToken lobbyDone = 0;
};

// Compares the complete list, so an extra, missing or swapped step fails, not just a wrong final
// scene. The level is loaded last and becomes the active scene, while GamePlay and Merge Weapon
// stay loaded beside it.
TEST_F(GameFlowTest, StartUpLoadsTheLobbyScenesInOrderAndAnnouncesTheLobbyTwice) {
    BootToLobby();
    const std::vector<std::string> expected = {
        "scene load Boot single",    "scene active Boot",
        "scene loaded Boot",         "scene load GamePlay single",
        "scene unload Boot",         "scene active GamePlay",
        "scene loaded GamePlay",     "scene load Merge Weapon additive",
        "scene loaded Merge Weapon", "scene load " + Level(1) + " additive",
        "scene loaded " + Level(1),  "scene active " + Level(1)};
    EXPECT_EQ(Of("scene"), expected);
    EXPECT_EQ(lobbyDoneCount, 2);
    // Level 1 plays at the lobby by itself: the lobby panel starts it on the first lobby-ready event.
    EXPECT_EQ(Of("state"), (std::vector<std::string>{"state Lobby", "state Gameplay"}));
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Level(), 1);
    EXPECT_EQ(Time::targetFrameRate, 60);
    EXPECT_NE(GamePlayManager::Instance(), nullptr);
    EXPECT_NE(UIGamePlayManager::Instance(), nullptr);
    ASSERT_NE(MergeWeaponManager::Instance(), nullptr);
    // Inactive because level 1 is already in play; in a lobby that waits for the player it is
    // shown.
    EXPECT_FALSE(MergeWeaponManager::Instance()->gameObject()->activeSelf());
}

TEST_F(GameFlowTest, PlayHidesTheMergeSceneAndRaisesPlayBeforeTheStateChanges) {
    LevelPlayer saved; // past level 1, which would play by itself
    saved.SetLevel(2);
    BootToLobby();
    GameManager* game = GameManager::Instance();
    // Takes down the state seen at each play event. Comparing it with a list of one Lobby proves
    // two things at once: the event came once, and it came before the state changed.
    std::vector<GameState> stateAtPlay;
    GameManager::EV_PLAY_GAME.Add([&] { stateAtPlay.push_back(game->currentState); });
    int scenesBefore = static_cast<int>(Of("scene").size());

    game->ClickGamePlayLevel();
    EXPECT_EQ(stateAtPlay, std::vector<GameState>{GameState::Lobby});
    EXPECT_EQ(game->currentState, GameState::Gameplay);
    EXPECT_FALSE(MergeWeaponManager::Instance()->gameObject()->activeSelf());
    // No frame has run since the click; these five give a scene load it might have started the
    // time to reach the trace.
    Frames(5);
    EXPECT_EQ(static_cast<int>(Of("scene").size()), scenesBefore); // play loads no scene
}

// After a loss on level 1 the same scene is unloaded and loaded afresh; after a win Level_1 goes
// and Level_2 comes. GamePlay and Merge Weapon must not appear among the loads, as they outlive a
// return.
TEST_F(GameFlowTest, ReturnsReloadTheLevelSceneAfterALossAndTheNextAfterAWin) {
    struct Case {
        bool win;
        int levelAfter;
    };
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.win ? "win" : "loss");
        BootToLobby();
        GameManager* game = GameManager::Instance();
        game->ClickGamePlayLevel();
        // Everything before this index belongs to the boot or an earlier case and is left out of
        // the comparison.
        const std::size_t mark = trace.Texts().size();
        const int before = lobbyDoneCount;
        // Two calls for each way: the first settles the result, and with a win the level number,
        // the second makes the journey. The empty arguments mean no callback.
        if (c.win) {
            game->WinLevel();
            game->NextLevel({});
        } else {
            game->LoseLevel();
            game->BackHome({});
        }
        ASSERT_TRUE(RunUntil([&] { return lobbyDoneCount >= before + 2; }));
        Frames(30);
        std::vector<std::string> scenes;
        const auto texts = trace.Texts();
        for (std::size_t i = mark; i < texts.size(); ++i)
            if (texts[i].rfind("scene ", 0) == 0) scenes.push_back(texts[i]);
        // Unloading the active level scene hands activity back to the gameplay scene for a moment.
        const std::vector<std::string> expected = {"scene unload " + Level(1), "scene active GamePlay",
                                                   "scene load " + Level(c.levelAfter) + " additive",
                                                   "scene loaded " + Level(c.levelAfter),
                                                   "scene active " + Level(c.levelAfter)};
        EXPECT_EQ(scenes, expected);
        EXPECT_EQ(lobbyDoneCount, before + 2);
        // Back on level 1, the lobby panel plays it again at once.
        const bool lobby = c.levelAfter != 1;
        EXPECT_EQ(game->currentState, lobby ? GameState::Lobby : GameState::Gameplay);
        EXPECT_EQ(game->Level(), c.levelAfter);
        EXPECT_EQ(MergeWeaponManager::Instance()->gameObject()->activeSelf(), lobby);
        TearDown();
        SetUp();
    }
}

TEST_F(GameFlowTest, WinRateNeverDividesByZero) {
    BootToLobby();
    GameManager::Instance()->WinLevel(); // no try counted yet
    // The new level shows that the win was carried through to its end.
    EXPECT_EQ(GameManager::Instance()->Level(), 2);
}

// Builds the root by hand, without the Boot scene, to separate the game manager's start from that
// of the data services.
TEST_F(GameFlowTest, SdkRootCreatedLaterStartsTheDataServicesOnItsFirstFrame) {
    LevelPlayer saved;
    saved.SetLevel(3);
    GameObject* root = GameObject::Create("GameManager");
    root->AddComponent<SceneController>();
    auto* game = root->AddComponent<GameManager>();
    Frames(5);
    // The save says 3, but nothing has read it yet, so the level is still the default 1.
    EXPECT_EQ(game->Level(), 1);
    engine::LogCapture quiet; // the bare SDK root reports its unset services
    GameObject::Create("SDK")->AddComponent<KestroSDKManager>();
    // A single frame is the point of the test: the data must be there at the end of the SDK root's
    // first one.
    Frame();
    EXPECT_EQ(game->Level(), 3); // the saved level progress was read
    EXPECT_EQ(game->currentState, GameState::Lobby);
}

TEST_F(GameFlowTest, ASecondGameManagerDestroysItself) {
    BootToLobby();
    GameManager* first = GameManager::Instance();
    // Set after the boot, so the manager already running did not see it then; a true flag at the
    // end has to come from the second one.
    PlayerPrefs::SetInt("is_tester", 1);
    // Held by a Ref, which turns false once its object is destroyed; a plain pointer could not be
    // asked that afterwards.
    Ref<GameObject> other = GameObject::Create("Second");
    other->AddComponent<GameManager>();
    Frame();
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_FALSE(other);
    EXPECT_TRUE(GameManager::isTester()); // it read the flag before leaving
}

// The usual return announces the lobby twice. If the bar runs out while the lobby cannot load, the
// late arrival must raise the event once.
TEST_F(GameFlowTest, LobbyIsAnnouncedOnceWhenTheLoadingBarRunsOutFirst) {
    BootToLobby();
    GameManager* game = GameManager::Instance();
    // Hold the lobby load: the gameplay manager disappears until the bar has run out.
    GameObject* gameplay = GamePlayManager::Instance()->gameObject();
    game->ClickGamePlayLevel();
    const int before = lobbyDoneCount;
    // Removes the component only. Its object, fetched beforehand, stays and takes the new
    // component further down.
    DestroyImmediate(GamePlayManager::Instance());
    game->BackHome({});
    // Twelve seconds at 60 frames each, enough for the bar to run out; with no gameplay manager
    // the lobby is not announced in that time.
    Frames(60 * 12);
    EXPECT_EQ(lobbyDoneCount, before);
    // A component added in code lacks the references the scene would give it, so the screen
    // manager is set by hand.
    gameplay->AddComponent<GamePlayManager>()->uIGamePlayManager = UIGamePlayManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return lobbyDoneCount > before; }));
    // Two more seconds after the first event, so that a second one would be caught by the exact
    // count.
    Frames(60 * 2);
    EXPECT_EQ(lobbyDoneCount, before + 1);
}

TEST_F(GameFlowTest, NoticeOpenersReachTheInGameManagerAndDoNothingWithoutOne) {
    // No screen manager yet: nothing opens and nothing breaks.
    GameObject* root = GameObject::Create("GameManager");
    root->AddComponent<SceneController>();
    GameManager* game = root->AddComponent<GameManager>();
    game->OpenUINoVideo({});
    game->OpenPopupShop(EItem::GOLD);
    game->OpenPopupBoosterBuyMore(EItem::BOOSTER_1);
    Frames(2);
    EXPECT_TRUE(Of("popup").empty());
    // Takes the root made by hand away before the boot; with it still there, the scene's own
    // GameManager would be the second and destroy itself.
    TearDown();
    SetUp();

    BootToLobby();
    struct Case {
        std::function<void(GameManager*)> open;
        const char* message;
    };
    const Case cases[] = {
        {[](GameManager* g) { g->OpenUINoInternet({}); },
         "You are not connected to the internet. Please connect and try again."},
        {[](GameManager* g) { g->OpenUINoVideo({}); }, "No videos available. Please try again later."},
        {[](GameManager* g) { g->ShowFailIap(); }, "Purchase Error! Please try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        c.open(GameManager::Instance());
        Frames(2);
        ASSERT_FALSE(Of("popup").empty());
        // The trace keeps the lines of earlier cases, so the newest one is checked: it has to be
        // an opening, made by this call.
        EXPECT_EQ(Of("popup").back(), "popup open UI Popup NOTICE");
        UINotice* notice = nullptr;
        for (const Ref<UIBase>& ui : UIGamePlayManager::Instance()->lstUI)
            if (auto* n = dynamic_cast<UINotice*>(ui.get())) notice = n;
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->txtTitle->text(), "NOTICE");
        EXPECT_EQ(notice->txtMessage->text(), c.message);
        // Closed before the next case, so that the search through the list finds that case's
        // notice and not this one.
        notice->Hide();
        Frames(2);
    }
}

} // namespace
