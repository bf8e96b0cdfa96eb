// The popups at a level's end, in the game booted from its first scene and pressed through the event
// system: the win popup's multiplier from the needle's zone, its payments on next and on the rewarded
// ad, refused and failed ads; the lose popup's two buttons; the revive offer by gold and by ad; the
// give-up confirmation's retry and home.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"
#include "engine/ui/Ui.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/RewardSystemEndGame.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UIPopupGiveUp.h"
#include "game/flow/UIPopupLose.h"
#include "game/flow/UIPopupRevive.h"
#include "game/flow/UIPopupWin.h"
#include "game/meta/LevelPlayer.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/GameConfigManager.h"
#include "platform/profile/DeviceProfile.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using platform::DeviceProfile;

namespace {

// How long an ad stays on screen, in frames, handed to every network by Network(). Where a test
// cannot wait for a reward line, because the ad may pay nothing, it runs twice this after the tap:
// 40 frames cover 1 of loading, 20 of showing and the closing. Raising the number moves the ad and
// the wait together.
constexpr int kShowFrames = 20;

// Boots the whole game for a test, brings up a popup through the managers and presses its buttons
// at their screen positions. Results are read from three places: the popup's own fields, the
// player's gold, and the trace, whose exact lines tell how often something happened. Tests that
// need a new boot per case call TearDown() and SetUp() by hand at the end of the loop body, so
// pointers to popups or managers must not be carried from one case to the next.
class EndGamePopupsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // The default ad behaviour has to be in place before a boot, which already shows an ad. A
        // case that wants another calls Network() again ahead of BootToLobby().
        Network({});
        trace = std::make_unique<TraceCapture>(); // each case of a table starts a fresh trace
        lobbyDone = GameManager::EV_GO_LOBBY_DONE.Add([this] { ++lobbyDoneCount; });
    }
    // The ad networks' stand-ins answer quickly; `values` overrides their behaviour.
    static void Network(DeviceProfile::Json values) {
        // Defaults first, then `values` on top: {"fill_rate": 0} gives a latency of 1, 20 show
        // frames and a fill rate of 0. An empty argument leaves the defaults. All three networks
        // get the same settings, so the outcome does not depend on which of them serves the ad.
        DeviceProfile::Json net = {{"load_latency_frames", 1}, {"show_frames", kShowFrames}};
        for (auto& [k, v] : values.items())
            net[k] = v;
        DeviceProfile::Overlay({{"ads", {{"max", net}, {"admob", net}, {"pangle", net}}}});
    }
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. The default limit is 1800 frames, 30 seconds at 60 a second.
    // Running out is no failure here; the caller asserts on the result.
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * 30) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Boots at `level`; past the app-open ad (which closes by itself without a window).
    void BootToLobby(int level = 1) {
        // Saved before the scene load so that the boot finds it. It is written for level 1 too,
        // which replaces the progress an earlier case's win may have stored.
        LevelPlayer saved;
        saved.SetLevel(level);
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
        ASSERT_TRUE(RunUntil([this] { return lobbyDoneCount >= 2; }));
        Frames(200);
        // Both managers belong to this boot, so they are fetched again each time instead of being
        // kept from the last one.
        game = GameManager::Instance();
        ui = UIGamePlayManager::Instance();
        ASSERT_NE(ui, nullptr);
    }
    // The first popup of type T in the screen manager's list, or null. The tests read null as
    // "closed", so they rely on a popup leaving the list when it closes. An empty reference in the
    // list is passed over, as a cast of null gives null.
    template <class T> T* Open() const {
        for (const Ref<UIBase>& p : ui->lstUI)
            if (auto* t = dynamic_cast<T*>(p.get())) return t;
        return nullptr;
    }
    // A popup may appear some frames after it is asked for, hence up to 120 frames of waiting. The
    // result of the wait is dropped and the list asked again, so a popup that never came is
    // returned as null and the caller must check it.
    template <class T> T* WaitFor() {
        RunUntil([this] { return Open<T>() != nullptr; }, 120);
        return Open<T>();
    }
    // The level is won (or lost) as the level run reports it; the popup once its buttons have shown.
    UIPopupWin* Win() {
        GamePlayManager::Instance()->WinLevel();
        UIPopupWin* popup = WaitFor<UIPopupWin>();
        Frames(160);
        return popup;
    }
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 40) and (300,
    // 100) give (200, 70). The point goes to the input script unconverted, which needs a canvas
    // whose world units are screen pixels.
    static Vector2 CentreOf(const Component* c) {
        Vector3 corners[4];
        GetRectTransform(c)->GetWorldCorners(corners);
        return Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    }
    // Presses through the event system, so a covered or disabled button does not react as it would
    // to a direct call of its handler. A null component fails here, but the assertion leaves only
    // this helper and the test goes on.
    void Tap(const Component* c) {
        ASSERT_NE(c, nullptr);
        InputScript script;
        script.Tap(CentreOf(c));
        script.Play();
        // One frame more than the script is long, so that the release has been handled before the
        // caller looks at the result.
        Frames(script.Length() + 1);
    }
    // Null if either the path or the component is missing; Tap() turns that into a failure. The
    // popup itself must not be null.
    template <class T = Button> T* Child(const Component* popup, const std::string& path) const {
        Transform* t = popup->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    static std::int64_t Gold() { return PlayerData::Instance()->gold(); }
    // Compares whole lines, so "gold 50 150" is not found in "gold 50 1500". The count starts at
    // the SetUp() that made the current trace.
    int Count(const std::string& line) const {
        const auto texts = trace->Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), line));
    }
    // Stops the needle over the named zone (or at the bar's left end for none).
    static void NeedleOver(UIPopupWin* popup, const std::string& zone) {
        RewardSystemEndGame* bar = popup->rewardSystemEndGame.get();
        // The tween goes first; left running, it would carry the needle away from the chosen place
        // in the next frame.
        bar->moveTween.Kill();
        RectTransform* needle = bar->indicator.get();
        // Half the width to the left and 40 further: for a bar 600 wide that is -340, beyond an
        // edge at -300, where no zone lies.
        float x = -bar->progressBar->rect().width / 2 - 40; // beside the bar
        if (!zone.empty()) {
            RectTransform* target = GetRectTransform(bar->progressBar->Find(zone)->gameObject());
            // The zone's x is used as it stands, which needs needle and zones to be placed against
            // the same anchor.
            x = target->anchoredPosition().x;
        }
        needle->SetAnchoredPosition(Vector2(x, needle->anchoredPosition().y));
        // Nothing moves the needle any more, so the reward text is brought up to date by hand for
        // the new position.
        bar->UpdateRewardTextRealtime();
    }

    // Held by pointer so that SetUp() can replace it in the middle of a test.
    std::unique_ptr<TraceCapture> trace;
    GameManager* game = nullptr;
    UIGamePlayManager* ui = nullptr;
    // Not set back by SetUp(). Waits for a return to the lobby therefore compare it with the value
    // noted just before.
    int lobbyDoneCount = 0;
    EventToken lobbyDone = 0;
};

// One popup serves all five cases, and the case that renames a zone has to stay last, since the
// new name remains on the bar.
TEST_F(EndGamePopupsTest, TheMultiplierIsTheZoneUnderTheNeedle) {
    BootToLobby();
    UIPopupWin* popup = Win();
    ASSERT_NE(popup, nullptr);
    RewardSystemEndGame* bar = popup->rewardSystemEndGame.get();
    ASSERT_NE(bar, nullptr);
    // With no coins every label would read "+0" and the text check could not tell the multipliers
    // apart.
    ASSERT_GT(popup->coinsRecive, 0);
    struct Case {
        const char* zone;
        const char* renamed; // the zone's name for the case
        int multi;
    } cases[] = {
        {"", nullptr, 1},
        {"Vung_x2_Left", nullptr, 2},
        {"Vung_x3_Right", nullptr, 3},
        {"Vung_x5", nullptr, 5},
        {"Vung_x2_Right", "Vung_x2 Vung_x5", 5}, // one name with both: the five counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Renamed before the needle is placed, because NeedleOver() looks the zone up by its new
        // name.
        if (c.renamed) bar->progressBar->Find(c.zone)->gameObject()->SetName(c.renamed);
        NeedleOver(popup, c.renamed ? c.renamed : c.zone);
        EXPECT_EQ(bar->DetectMultiplierByRaycast(), c.multi);
        EXPECT_EQ(bar->cachedMulti, c.multi);
        EXPECT_EQ(bar->rewardText->text(), fmt::format("+{0}", c.multi * popup->coinsRecive));
    }
}

// The needle stands over x5 in the first case too, yet next pays the plain amount: with 20 coins,
// next gives 20 and the ad 100. The third case, beside the bar, still goes through the ad but pays
// only 20.
TEST_F(EndGamePopupsTest, NextPaysAtOnceAndTheMultiplierOnlyOnTheAdsReward) {
    struct Case {
        const char* button;
        const char* zone;
        int multi;
        const char* source;
    } cases[] = {{"ButtonNext", "Vung_x5", 1, "win_level"},
                 {"Panel/ButtonX2", "Vung_x5", 5, "win_level_x2"},
                 {"Panel/ButtonX2", "", 1, "win_level_x2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " over " + c.zone);
        BootToLobby();
        UIPopupWin* popup = Win();
        ASSERT_NE(popup, nullptr);
        NeedleOver(popup, c.zone);
        const std::int64_t before = Gold();
        // Worked out before the tap, while the popup is sure to be open; later checks use this
        // number and leave the popup alone.
        const std::int64_t paid = static_cast<std::int64_t>(c.multi) * popup->coinsRecive;
        Tap(Child(popup, c.button));
        // The multiplier alone cannot tell the two ways apart, as the ad beside the bar pays 1 as
        // well; there the source decides.
        const bool byAd = c.multi > 1 || std::string(c.source) == "win_level_x2";
        // Both buttons are locked by the first press, whichever it was, so a second one cannot pay
        // again.
        EXPECT_FALSE(popup->btnNext->interactable());
        EXPECT_FALSE(popup->btnNextX2->interactable());
        EXPECT_EQ(Gold(), byAd ? before : before + paid) << "next pays at once, the ad only on its reward";
        if (byAd) {
            ASSERT_TRUE(RunUntil([&] { return Count("ad rewarded win_placement rewarded") == 1; }, 120));
            EXPECT_EQ(Gold(), before + paid);
        }
        // The line holds the amount and the new balance: 100 paid onto 400 reads "gold 100 500".
        EXPECT_EQ(Count("gold " + std::to_string(paid) + " " + std::to_string(before + paid)), 1);
        // Two seconds on, the next level's lobby.
        const int arrivals = lobbyDoneCount;
        ASSERT_TRUE(RunUntil([&] { return lobbyDoneCount >= arrivals + 2; }, 60 * 8));
        EXPECT_EQ(game->Level(), 2);
        EXPECT_EQ(game->currentState, GameState::Lobby);
        EXPECT_EQ(Open<UIPopupWin>(), nullptr);
        EXPECT_EQ(Count("popup close UI Popup Win"), 1);
        // Asked again after the return to the lobby, so a payment that came late would show.
        EXPECT_EQ(Gold(), before + paid) << "paid once";
        TearDown();
        SetUp();
    }
}

// Four ways for the ad to bring no reward, with the same outcome wanted from each: no gold, both
// buttons free again and the popup still there to pay.
TEST_F(EndGamePopupsTest, RefusedFailedAndUnrewardedAdsLeaveThePopupUsable) {
    struct Case {
        const char* name;
        DeviceProfile::Json network;
        DeviceProfile::Json profile;
    } cases[] = {
        {"no network", DeviceProfile::Json::object(), {{"network", false}}},
        {"no fill", {{"fill_rate", 0}}, DeviceProfile::Json::object()},
        {"closed early", {{"show_end", "closed_early"}}, DeviceProfile::Json::object()},
        {"display failed", {{"show_end", "display_failed"}}, DeviceProfile::Json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network(c.network);
        BootToLobby();
        // Laid over only after the boot, so the start-up still runs with a network and just the
        // popup's ad is refused.
        DeviceProfile::Overlay(c.profile);
        UIPopupWin* popup = Win();
        ASSERT_NE(popup, nullptr);
        const std::int64_t before = Gold();
        Tap(Child(popup, "Panel/ButtonX2"));
        Frames(kShowFrames * 2);
        EXPECT_TRUE(popup->btnNext->interactable());
        EXPECT_TRUE(popup->btnNextX2->interactable());
        EXPECT_TRUE(popup->rewardSystemEndGame->moveTween.IsPlaying()) << "the needle moves again";
        EXPECT_EQ(Gold(), before);
        // Longer than the two seconds after which a paid popup moves on, so a wrongly started next
        // level would be noticed.
        Frames(60 * 3);
        // The win itself has already raised the level from 1 to 2; it is the state, still
        // Gameplay, that shows no return to the lobby.
        EXPECT_EQ(game->Level(), 2) << "no next level started";
        EXPECT_EQ(game->currentState, GameState::Gameplay);
        // The popup still pays on next.
        Tap(Child(popup, "ButtonNext"));
        EXPECT_EQ(Gold(), before + popup->coinsRecive);
        TearDown();
        SetUp();
    }
}

// Level 2 is used because level 1 would start again by itself at the lobby, and the final state
// could then not be Lobby.
TEST_F(EndGamePopupsTest, BothLoseButtonsShowAnInterstitialAndReturnToTheSameLevel) {
    for (const char* button : {"Content/Panel/ButtonRetry", "Content/ButtonHome"}) {
        SCOPED_TRACE(button);
        BootToLobby(2);
        game->ClickGamePlayLevel();
        GamePlayManager::Instance()->LoseLevel();
        UIPopupLose* popup = WaitFor<UIPopupLose>();
        ASSERT_NE(popup, nullptr);
        Frames(30);
        EXPECT_EQ(popup->canvasGroup->alpha(), 1);
        const int arrivals = lobbyDoneCount;
        Tap(Child(popup, button));
        // Shown or refused both count: what matters is that the press asks for exactly one
        // interstitial, not whether the network had one.
        EXPECT_EQ(Count("ad interstitial lose_placement shown") +
                      Count("ad interstitial lose_placement refused"),
                  1);
        ASSERT_TRUE(RunUntil([&] { return lobbyDoneCount >= arrivals + 2; }, 60 * 8));
        EXPECT_EQ(game->Level(), 2);
        EXPECT_EQ(game->currentState, GameState::Lobby);
        EXPECT_EQ(Count("popup close UI Popup Lose"), 1);
        TearDown();
        SetUp();
    }
}

// Tests the two sides of the limit. At a price of 100, 99 gold stays untouched, the popup remains
// and the shop is asked for; 100 gold drops to 0 and the popup closes.
TEST_F(EndGamePopupsTest, ReviveByGoldTakesExactlyThePriceOrOpensTheShop) {
    // Read from the configuration, so the test follows a changed price.
    const int price = Kestro::Manager::GameConfigManager::Instance().CONFIG_COIN_REVIVE();
    for (const std::int64_t gold : {static_cast<std::int64_t>(price) - 1, static_cast<std::int64_t>(price)}) {
        SCOPED_TRACE(gold);
        BootToLobby();
        // Exactly `gold`, whatever an earlier case left in the data folder.
        PlayerData::Instance()->ConsumeItem(EItem::GOLD, Gold());
        PlayerData::Instance()->AddItem(EItem::GOLD, gold);
        ui->OpenPopupRevive(ETypeLoseRevive::Out_Of_Time);
        UIPopupRevive* popup = WaitFor<UIPopupRevive>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->txtPriceRevive->text(), std::to_string(price));
        EXPECT_EQ(popup->txtTitleLevel->text(), "LEVEL 1");
        Tap(Child(popup, "Panel/ButtonReviveCoin"));
        Frames(2);
        const bool enough = gold >= price;
        EXPECT_EQ(Gold(), enough ? 0 : gold);
        EXPECT_EQ(Open<UIPopupRevive>() != nullptr, !enough);
        // Either line will do, because two frames after the press the shop may still be loading.
        const int shopAsked =
            Count("asset load UI Popup Shop Ingame") + Count("popup open UI Popup Shop Ingame");
        EXPECT_EQ(shopAsked > 0, !enough) << "short of gold, the shop at gold";
        TearDown();
        SetUp();
    }
}

// Runs all reasons on one boot. Give_Up shows neither picture, which also proves that nothing is
// left over from the reason before it.
TEST_F(EndGamePopupsTest, ReviveReasonsShowTheirTextsAndPictures) {
    BootToLobby();
    struct Case {
        ETypeLoseRevive reason;
        bool time, shield;
        const char* desc;
    } cases[] = {
        {ETypeLoseRevive::Out_Of_Time, true, false, "+30 seconds to continue playing this level"},
        {ETypeLoseRevive::Out_Of_Shield, false, true, "Add shield to continue playing this leve"},
        {ETypeLoseRevive::Give_Up, false, false, "Keep going and finish this level"}, // the template's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.reason));
        ui->OpenPopupRevive(c.reason);
        UIPopupRevive* popup = WaitFor<UIPopupRevive>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objOutOfTime->activeSelf(), c.time);
        EXPECT_EQ(popup->objOutOfShield->activeSelf(), c.shield);
        for (const Ref<GameObject>& icon : popup->objIconOutOfShield)
            EXPECT_EQ(icon->activeSelf(), c.shield);
        EXPECT_EQ(popup->txtDescRevive->text(), c.desc);
        // Hidden and given two frames to leave the list; otherwise WaitFor() could return this
        // popup for the next reason.
        popup->Hide();
        Frames(2);
    }
}

TEST_F(EndGamePopupsTest, RewardedReviveIsAskedByItsReasonAndOnlyItsRewardCloses) {
    struct Case {
        const char* name;
        DeviceProfile::Json network;
        DeviceProfile::Json profile;
        bool closes;
    } cases[] = {
        {"refused", DeviceProfile::Json::object(), {{"network", false}}, false},
        {"closed early", {{"show_end", "closed_early"}}, DeviceProfile::Json::object(), false},
        {"watched", DeviceProfile::Json::object(), DeviceProfile::Json::object(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network(c.network);
        BootToLobby();
        DeviceProfile::Overlay(c.profile);
        ui->OpenPopupRevive(ETypeLoseRevive::Out_Of_Time);
        UIPopupRevive* popup = WaitFor<UIPopupRevive>();
        ASSERT_NE(popup, nullptr);
        const std::int64_t gold = Gold();
        Tap(Child(popup, "Panel/ButtonReviveAds"));
        Frames(kShowFrames * 2);
        // Only the list is asked from here on, since a watched ad has closed the popup and its
        // pointer may no longer be used.
        EXPECT_EQ(Open<UIPopupRevive>() == nullptr, c.closes);
        // The placement keeps the reason's capitals.
        EXPECT_EQ(Count("ad rewarded rw_ads_revive_Out_Of_Time rewarded"), c.closes ? 1 : 0);
        // Reviving by ad costs no gold, whichever way the ad ends.
        EXPECT_EQ(Gold(), gold);
        TearDown();
        SetUp();
    }
}

// Retry leaves the level through the lobby, whose play starts it again: one start whichever level.
TEST_F(EndGamePopupsTest, GiveUpRetryStartsTheLevelOnceAndHomeStaysInTheLobby) {
    // `retry` both picks the button the popup offers and tells the expected end: Gameplay after a
    // retry, Lobby after going home.
    struct Case {
        int level;
        bool retry;
    } cases[] = {{1, true}, {2, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.retry ? " retry" : " home"));
        BootToLobby(c.level);
        // Level 1 is already being played after the boot; any later level waits in the lobby for
        // this click.
        if (c.level > 1) game->ClickGamePlayLevel();
        ui->OpenPopupGiveUp(c.retry);
        UIPopupGiveUp* popup = WaitFor<UIPopupGiveUp>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->btnRetry->activeSelf(), c.retry);
        EXPECT_EQ(popup->btnBackHome->activeSelf(), !c.retry);
        // Getting into the level has already raised the event, so only the difference after the
        // press counts.
        const int plays = Count("event EV_PLAY_GAME");
        const int arrivals = lobbyDoneCount;
        Tap(Child(popup, c.retry ? "Panel/ButtonRetry" : "Panel/ButtonBackHome"));
        ASSERT_TRUE(RunUntil([&] { return lobbyDoneCount >= arrivals + 2; }, 60 * 8));
        // A further second in which a second start of the level would show up in the count.
        Frames(60);
        EXPECT_EQ(Count("event EV_PLAY_GAME") - plays, c.retry ? 1 : 0);
        EXPECT_EQ(game->currentState, c.retry ? GameState::Gameplay : GameState::Lobby);
        EXPECT_EQ(game->Level(), c.level);
        EXPECT_EQ(Open<UIPopupGiveUp>(), nullptr);
        TearDown();
        SetUp();
    }
}

} // namespace
