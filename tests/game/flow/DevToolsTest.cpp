// The developer tools in the running game: the quick panel's eight-tap opener, the developer login, the
// cheat popup's level field and coins, and tester mode reaching any level.
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UiTestSupport.h"
#include "game/flow/ButtonCheat.h"
#include "game/flow/GameManager.h"
#include "game/flow/HackUI.h"
#include "game/flow/UIPopupCheat.h"
#include "game/foundation/DebugCustom.h"
#include "game/meta/PlayerData.h"
#include "platform/ads/MediationSdk.h"
#include "platform/analytics/AnalyticsService.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

using namespace engine;

namespace {

constexpr const char* kSwitch = "HackUI/Switch";
constexpr const char* kPanel = "HackUI/Content";
constexpr const char* kPopup = "UI Popup Cheat(Clone)";
constexpr const char* kCheatButton = "Canvas/Screens/ButtonCheat";

class DevToolsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
    // The game from its first scene to a playable lobby, with the opening ad closed.
    void Boot(bool tester = false) {
        if (tester) PlayerPrefs::SetInt("is_tester", 1);
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
        Frames(150);
        for (int i = 0; i < 60 * 10 && GameObject::Find("AdOverlay"); ++i)
            Frame();
        ASSERT_FALSE(GameObject::Find("AdOverlay"));
        ASSERT_NE(GameManager::Instance(), nullptr);
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * 20) {
        for (int i = 0; i < limit && !done(); ++i)
            Frame();
        return done();
    }
    bool Shown(const std::string& path) {
        GameObject* go = DevFind(path);
        return go && go->activeInHierarchy();
    }
    // The tools live on the gameplay scene's "DevTools" canvas.
    static GameObject* DevFind(const std::string& path) {
        if (GameObject* go = Find("DevTools/" + path)) return go;
        return Find(path);
    }
    void TapDev(const std::string& path) {
        GameObject* go = DevFind(path);
        ASSERT_NE(go, nullptr) << path;
        Tap(go);
    }
    void TapTimes(const std::string& path, int n) {
        for (int i = 0; i < n; ++i)
            TapDev(path);
    }
    // Focuses the field by a tap and types into it, as a player would.
    void TypeInto(const std::string& path, const std::string& text) {
        auto* field = DevFind(path) ? DevFind(path)->GetComponent<InputField>() : nullptr;
        ASSERT_NE(field, nullptr) << path;
        field->SetText("");
        Tap(field->gameObject());
        InputField::TypeText(text);
        Frame();
    }
    static int Level() { return GameManager::Instance()->Level(); }
    // After a jump the lobby reloads behind the loading overlay and shows the level's own scene.
    bool LobbyShowsLevel(int level) {
        const std::string key = GameManager::Instance()->CurrentLevelAddress();
        return RunUntil([&] {
            Scene* active = SceneManager::GetActiveScene();
            GameObject* overlay = GameObject::Find("UIPopupLoading");
            return Level() == level && active && active->name() == key && !SceneManager::IsLoadPending() &&
                   !(overlay && overlay->activeInHierarchy());
        });
    }
    void OpenCheatPopup() {
        ASSERT_TRUE(RunUntil([&] { return Shown(kCheatButton); })) << "no cheat button";
        Tap(kCheatButton);
        ASSERT_TRUE(RunUntil([&] { return Find(kPopup) != nullptr; }));
    }
};

// Eight taps, each within a second of the last, open the panel and pause the game; a longer pause
// starts the count again. Once open, every single tap toggles it, until the panel is switched on anew.
TEST_F(DevToolsTest, QuickPanelOpensOnEightQuickTaps) {
    platform::RemoteValues::Overlay({{"hack", true}});
    Boot();
    GameObject* hack = DevFind("HackUI");
    const struct {
        const char* name;
        int before;  // taps before the pause
        float pause; // seconds
        int after;   // taps after it
        bool open;
    } cases[] = {
        {"eight quick taps", 8, 0, 0, true},
        {"seven quick taps", 7, 0, 0, false},
        {"seven, a short pause, one", 7, 0.9f, 1, true},
        {"seven, a long pause, one", 7, 1.1f, 1, false},
        {"seven, a long pause, eight", 7, 1.1f, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hack->SetActive(false);
        hack->SetActive(true); // a fresh count
        TapTimes(kSwitch, c.before);
        Frames(static_cast<int>(c.pause * 60));
        TapTimes(kSwitch, c.after);
        EXPECT_EQ(Shown(kPanel), c.open);
        EXPECT_EQ(Time::timeScale, c.open ? 0.0f : 1.0f);
        if (!c.open) continue;
        Frames(120);
        for (bool open : {false, true, false}) {
            TapDev(kSwitch);
            EXPECT_EQ(Shown(kPanel), open);
            EXPECT_EQ(Time::timeScale, open ? 0.0f : 1.0f);
        }
    }
}

TEST_F(DevToolsTest, QuickPanelIgnoresTapsWithoutTheRemoteSwitch) {
    Boot();
    TapTimes(kSwitch, 12);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// The quick panel's buttons: gold and level fields (a non-number changes nothing, a level below 1 is
// level 1), the hide-UI and no-ads switches and the mediation debugger.
TEST_F(DevToolsTest, QuickPanelButtons) {
    platform::RemoteValues::Overlay({{"hack", true}});
    Boot();
    TapTimes(kSwitch, 8);
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(DevFind("HackUI/Content/Panel/InputLevel")->GetComponent<InputField>()->text(), "01");
    const std::int64_t gold = PlayerData::Instance()->gold();
    TypeInto("HackUI/Content/Panel/InputCoin", "250");
    TapDev("HackUI/Content/Panel/ButtonCoin");
    EXPECT_EQ(PlayerData::Instance()->gold(), gold + 250);
    TypeInto("HackUI/Content/Panel/InputCoin", "x");
    TapDev("HackUI/Content/Panel/ButtonCoin");
    EXPECT_EQ(PlayerData::Instance()->gold(), gold + 250);

    // Hiding the UI switches off the game's canvases but never the panel's own.
    Canvas* game = Find<Canvas>("Canvas");
    for (bool enabled : {false, true}) {
        TapDev("HackUI/Content/Panel/ButtonHideUI");
        EXPECT_EQ(game->enabled(), enabled);
        EXPECT_TRUE(Find<Canvas>("DevTools")->enabled());
    }
    // The no-ads label names the flag's state.
    Text* label = DevFind("HackUI/Content/Panel/ButtonNoAds/Text")->GetComponent<Text>();
    for (bool noAds : {true, false}) {
        TapDev("HackUI/Content/Panel/ButtonNoAds");
        EXPECT_EQ(PlayerPrefs::GetInt(HackUI::kNoAdsKey), noAds ? 1 : 0);
        EXPECT_EQ(label->text(), noAds ? "Ads" : "No Ads");
    }
    TapDev("HackUI/Content/Panel/ButtonMediation");
    EXPECT_TRUE(platform::MediationSdk::Instance().IsMediationDebuggerShown());
    platform::MediationSdk::Instance().HideMediationDebugger();

    TypeInto("HackUI/Content/Panel/InputLevel", "0");
    TapDev("HackUI/Content/Panel/ButtonLevel");
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(LobbyShowsLevel(1));
}

// A hold of five seconds on the top-left corner shows the login; the login compares the trimmed input
// with the configured pair exactly and never writes either into the log.
TEST_F(DevToolsTest, LoginRevealsTheCheatButtonOnlyForTheConfiguredPair) {
    platform::RemoteValues::Overlay({{"account_admin", "dev"}, {"password_admin", "Pw-S3CRET"}});
    Boot();
    DebugCustom::SetLogBug(true);
    LogCapture log;
    const Vector2 corner = CentreOf(DevFind("LoginHold"));
    Play(InputScript().Hold(corner, 4 * 60));
    EXPECT_FALSE(Shown("Login"));
    const struct {
        const char* account;
        const char* password;
        bool ok;
    } cases[] = {
        {"dev", "pw-s3cret", false},
        {"Dev", "Pw-S3CRET", false},
        {"", "", false},
        {"  dev ", " Pw-S3CRET  ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password);
        GameManager::setTester(false);
        Play(InputScript().Hold(corner, 5 * 60 + 2));
        ASSERT_TRUE(Shown("Login"));
        TypeInto("Login/Panel/InputAccount", c.account);
        TypeInto("Login/Panel/InputPassword", c.password);
        TapDev("Login/Panel/ButtonLogin");
        EXPECT_FALSE(Shown("Login"));
        EXPECT_EQ(Shown(kCheatButton), c.ok);
        EXPECT_EQ(GameManager::isTester(), c.ok);
        EXPECT_EQ(PlayerPrefs::GetInt("is_tester"), c.ok ? 1 : 0);
    }
    for (const LogLine& line : log.Lines())
        EXPECT_EQ(line.text.find("S3CRET"), std::string::npos) << line.text;
}

TEST_F(DevToolsTest, LoginNeverSucceedsWithTheEmptyDefaults) {
    Boot();
    for (const auto& [account, password] : {std::pair{"", ""}, std::pair{" ", " "}}) {
        EXPECT_FALSE(ButtonCheat::Matches(account, password));
    }
    Play(InputScript().Hold(CentreOf(DevFind("LoginHold")), 5 * 60 + 2));
    TapDev("Login/Panel/ButtonLogin");
    EXPECT_FALSE(Shown(kCheatButton));
    EXPECT_FALSE(GameManager::isTester());
}

// The cheat popup's level field: text that is not a number changes nothing, 0 plays level 1, 7 plays
// level 7; each played level is the lobby's freshly loaded scene.
TEST_F(DevToolsTest, CheatPopupPlaysTheTypedLevel) {
    Boot(true);
    const struct {
        const char* typed;
        int level;
        bool reloads;
    } cases[] = {{"abc", 1, false}, {"0", 1, true}, {"7", 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenCheatPopup();
        TypeInto(std::string(kPopup) + "/Panel/InputLevel", c.typed);
        TraceCapture trace;
        Tap(std::string(kPopup) + "/Panel/ButtonPlayLevel");
        EXPECT_TRUE(GameManager::isTester());
        if (!c.reloads) {
            Frames(60);
            EXPECT_EQ(Level(), c.level);
            EXPECT_NE(Find(kPopup), nullptr);
            Tap(std::string(kPopup) + "/Panel/ButtonClose");
            continue;
        }
        EXPECT_EQ(Find(kPopup), nullptr);
        EXPECT_TRUE(LobbyShowsLevel(c.level));
        const std::string load = "scene load " + GameManager::Instance()->CurrentLevelAddress() + " additive";
        EXPECT_TRUE(std::ranges::count(trace.Texts(), load) == 1) << load;
    }
}

// Tester mode, saved from an earlier run, shows the in-level cheat button; its popup grants coins and
// jumps to a level past the shipped list.
TEST_F(DevToolsTest, TesterModeReachesAnyLevelAndGrantsCoins) {
    Boot(true);
    OpenCheatPopup();
    const std::int64_t gold = PlayerData::Instance()->gold();
    Tap(std::string(kPopup) + "/Panel/ButtonAddCoin");
    EXPECT_EQ(PlayerData::Instance()->gold(), gold + UIPopupCheat::kCoinGrant);
    TypeInto(std::string(kPopup) + "/Panel/InputLevel", "40");
    Tap(std::string(kPopup) + "/Panel/ButtonPlayLevel");
    EXPECT_TRUE(LobbyShowsLevel(40));
}

// "UI OFF" hides the popup and the game's screens (the cheat button stays to bring them back); the tool
// button replaces every scene with the developer scene.
TEST_F(DevToolsTest, CheatPopupSwitchesTheScreensAndLoadsTheToolScene) {
    Boot(true);
    CanvasGroup* screens = Find<CanvasGroup>("Canvas/Screens");
    for (bool shown : {false, true}) {
        OpenCheatPopup();
        EXPECT_EQ(CanvasGroup::EffectiveAlpha(Find(kPopup)), 1.0f); // seen even while the screens are not
        EXPECT_EQ(Find<Text>(std::string(kPopup) + "/Panel/ButtonActiveUI/Text")->text(),
                  shown ? "UI ON" : "UI OFF");
        Tap(std::string(kPopup) + "/Panel/ButtonActiveUI");
        Frame();
        EXPECT_EQ(Find(kPopup), nullptr);
        EXPECT_EQ(GameManager::Instance()->IsActiveUI(), shown);
        EXPECT_EQ(screens->alpha(), shown ? 1.0f : 0.0f);
    }
    OpenCheatPopup();
    Tap(std::string(kPopup) + "/Panel/ButtonToolScene");
    ASSERT_TRUE(RunUntil([] { return SceneManager::GetSceneByName(UIPopupCheat::kToolScene) != nullptr; }));
    Frames(3);
    EXPECT_EQ(SceneManager::GetSceneByName("GamePlay"), nullptr);
    EXPECT_NE(GameManager::Instance(), nullptr);
}

TEST_F(DevToolsTest, CheatButtonStaysHiddenOutsideTesterMode) {
    Boot();
    Frames(120); // level 1 plays by itself and shows its bar
    EXPECT_FALSE(Shown(kCheatButton));
}

} // namespace
