// The settings popup's toggles and feedback mail, the reward display's reveal, and, in a running game,
// the rating prompt with the store's review flow and the more-hearts refill paid with gold or an ad.
#include "LobbyRunTest.h"
#include "ScreenManagerSupport.h"
#include "engine/core/Trace.h"
#include "game/flow/UIPopupMoreHeart.h"
#include "game/flow/UIPopupRate.h"
#include "game/flow/UIPopupSetting.h"
#include "game/flow/UIShowReward.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/SoundManager.h"
#include "game/meta/HeartController.h"
#include "platform/mail/Mail.h"
#include "platform/review/Review.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace engine;
using Manager::SoundManager;

// A gameplay screen manager on a bare canvas, as the popups' own tests need.
class PopupTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        manager = flowtest::AddScreenManager(MakeCanvas());
    }
    // The opening has already begun when the task is passed in; up to five frames are run for it
    // to end. Null means it did not, or that it ended without a popup.
    template <class T> T* Opened(Task<T*> task) {
        for (int i = 0; i < 5 && !task.IsDone(); ++i)
            Frame();
        return task.IsDone() ? task.Result() : nullptr;
    }
    UIGamePlayManager* manager = nullptr;
};

TEST_F(PopupTest, SettingsTogglesStoreOneOrZeroAndAnyPositiveValueCountsAsOn) {
    struct Case {
        const char* row;
        // Plain function pointers to the setting's getter and setter, so the three rows of the
        // popup go through the same steps.
        float (*value)();
        void (*set)(float);
    };
    const Case cases[] = {{"Sound", &SoundManager::ValueFXSound, &SoundManager::SetValueFXSound},
                          {"Music", &SoundManager::ValueBGMusic, &SoundManager::SetValueBGMusic},
                          {"Vibration", &SoundManager::ValueVibration, &SoundManager::SetValueVibration}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Neither of the values the toggles store, so the popup has to take any positive value as
        // on.
        c.set(0.5f);
        Ref<UIPopupSetting> popup = Opened(manager->OpenUIPopupSetting());
        ASSERT_TRUE(popup);
        EXPECT_EQ(Time::timeScale, 0); // paused while open
        const std::string row = "Canvas/Dialog/UI Setting(Clone)/Panel/" + std::string(c.row);
        // ButtonOn is the one shown while the setting is on, and pressing it turns the setting
        // off. The buttons show the state, not what a press will do.
        EXPECT_TRUE(Find(row + "/ButtonOn")->activeSelf());
        EXPECT_FALSE(Find(row + "/ButtonOff")->activeSelf());
        Frames(30); // the panel's pop-in runs on unscaled time
        Tap(row + "/ButtonOn");
        EXPECT_EQ(c.value(), 0.0f);
        EXPECT_TRUE(Find(row + "/ButtonOff")->activeSelf());
        // Turning the setting on again stores 1, not the 0.5 it had before.
        Tap(row + "/ButtonOff");
        EXPECT_EQ(c.value(), 1.0f);
        EXPECT_TRUE(Find(row + "/ButtonOn")->activeSelf());

        Tap("Canvas/Dialog/UI Setting(Clone)/Panel/ButtonClose");
        Frames(15);
        EXPECT_FALSE(popup);
        EXPECT_EQ(Time::timeScale, 1);
    }
}

TEST_F(PopupTest, TheFeedbackMailCarriesTheCurrentLevelPercentEncoded) {
    LevelPlayer saved;
    // Saved before the popup opens, for the mail to pick up as its level.
    saved.SetLevel(7);
    ASSERT_TRUE(Opened(manager->OpenUIPopupSetting()));
    Frames(30);
    Tap("Canvas/Dialog/UI Setting(Clone)/Panel/ButtonContact");
    ASSERT_EQ(platform::Mail::Opened().size(), 1u);
    const std::string link = platform::Mail::Opened().back();
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // test. It stops just before the app version, whose value is not checked.
    EXPECT_EQ(link.rfind("mailto:" + platform::Mail::FeedbackAddress() +
                             "?subject=Driftle&body=App%20version%3A%20",
                         0),
              0u)
        << link;
    // %0A is a line break, %3A a colon and %20 a space, so this is the line "OS: Other" between
    // two breaks.
    EXPECT_NE(link.find("%0AOS%3A%20Other%0A"), std::string::npos) << link;
    EXPECT_NE(link.find("%0ALevel%3A%207%20%0AWe%20would%20love%20to%20hear%20your%20feedback%21"),
              std::string::npos)
        << link;
    // The seven characters skipped are "mailto:", whose own colon has to stay plain.
    EXPECT_EQ(link.substr(7).find_first_of(" \n!:"), std::string::npos) << link; // after "mailto:"
}

TEST_F(PopupTest, RewardsAreRevealedOneStepApartAndPastThirtyTheRestTogether) {
    struct Case {
        int cells;
        // The time the whole reveal is spread over. The step is this time divided by the number of
        // cells, counted up to thirty: 2 s over 4 cells gives 0.5 s, and 3 s with 45 cells gives 3
        // / 30 = 0.1 s.
        float timeOn;
        std::vector<float> expected; // seconds after the start, cell by cell
    };
    // Cells 1 to 30 come at 0, 0.1 and so on up to 2.9 s; cells 31 to 45 all come at 3 s.
    std::vector<float> many;
    for (int i = 0; i < 45; ++i)
        many.push_back(i < 30 ? 0.1f * static_cast<float>(i) : 3.0f);
    // The last row has no rewards at all, which must pass without a cell or a reveal.
    const Case cases[] = {{45, 3, many}, {4, 2, {0, 0.5f, 1, 1.5f}}, {0, 2, {}}};
    GameObject::Create("Pools")->AddComponent<ObjectPooler>();
    constexpr float dt = 0.01f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        Ref<UIShowReward> popup = Opened(manager->OpenUIShowReward());
        ASSERT_TRUE(popup);
        for (int i = 0; i < c.cells; ++i)
            popup->AppendItem(EItem::GOLD, 10 + i);
        popup->ShowRewardsSequentially(false, false, {}, false, c.timeOn);
        Transform* holder = popup->holder.get();
        // The cells are all in the holder from the start, not yet active; being revealed means
        // being set active.
        ASSERT_EQ(holder->childCount(), c.cells);
        // A cell that is never shown keeps -1 and fails the comparison below.
        std::vector<float> shownAt(c.cells, -1);
        // Each pass looks before it runs its frame, so a cell shown by the call itself is noted at
        // 0. The extra half second takes in the group that comes exactly at `timeOn`.
        for (float t = 0; t < c.timeOn + 0.5f; t += dt) {
            for (int i = 0; i < c.cells; ++i)
                if (shownAt[i] < 0 && holder->GetChild(i)->gameObject()->activeSelf()) shownAt[i] = t;
            Frame(dt);
        }
        // A reveal is noticed at the next look, up to a frame late, so one and a half frames of
        // difference are allowed.
        for (int i = 0; i < c.cells; ++i)
            EXPECT_NEAR(shownAt[i], c.expected[i], dt * 1.5f) << "cell " << i + 1;
        popup->Hide();
        Frames(2);
    }
}

// For popups that need the running game with its player data, hearts and store, which PopupTest
// does not start.
class LobbyPopupTest : public LobbyRunTest {
protected:
    template <class T> T* Opened(Task<T*> task) {
        for (int i = 0; i < 5 && !task.IsDone(); ++i)
            Frame();
        return task.IsDone() ? task.Result() : nullptr;
    }
};

TEST_F(LobbyPopupTest, FiveStarsSaveTheRatingAndStartTheReviewFlowFewerOnlySave) {
    struct Case {
        const char* name;
        const char* star;   // pressed before the submit, or none
        const char* review; // the store's answer to the request
        int rating;
        std::vector<std::string> calls;
        // With 30 frames of latency, 70 leaves room for a wait on the request and another on the
        // launch. Three stars start no review, so the button is back within a frame. A refusal
        // leaves the overlay to its time-out: 3 s are 180 frames, plus five to spare.
        int closeShownAfter; // frames after the submit, at most
    };
    const Case cases[] = {
        {"five by default", nullptr, "ok", 5, {"request", "launch"}, 70},
        {"three stars", "Star3", "ok", 3, {}, 1},
        {"review refused", nullptr, "ErrorRequestingFlow", 5, {"request"}, 185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case makes a fresh install, so the rating read below is the one
        // this case saved.
        testsupport::TempDir install;
        StartIn(install.Path(), {{"review", {{"request", c.review}, {"latency_frames", 30}}}});
        platform::ReviewManager::Reset();
        Ref<UIPopupRate> popup = Opened(UIGamePlayManager::Instance()->OpenPopupRating());
        ASSERT_TRUE(popup);
        // The index counts from 0, so 4 means five stars, which is what a submit without a pressed
        // star saves.
        EXPECT_EQ(popup->currentIndex, 4);
        int completed = 0;
        popup->OnComplete = [&completed] { ++completed; };
        const std::string panel = "Canvas/Screens/UI Popup Rating(Clone)/Panel/";
        if (c.star) Press(panel + c.star);
        Press(panel + "ButtonRate");
        EXPECT_EQ(KestroPlayerPrefs::GetInt(PlayerData::RATING, 0), c.rating);
        EXPECT_EQ(completed, 1);
        GameObject* close = popup->ButtonClose->gameObject();
        int frames = 0;
        // The limit turns a close button that never comes back into a failed check instead of an
        // endless loop.
        while (!close->activeSelf() && frames < 400) {
            Frame();
            ++frames;
        }
        EXPECT_LE(frames, c.closeShownAfter);
        if (c.closeShownAfter > 100)
            EXPECT_GT(frames, 150); // only the overlay's 3 s time-out brought it back
        // The rate button stays hidden after the submit, so the same popup cannot send a second
        // rating.
        EXPECT_FALSE(popup->btnRate->gameObject()->activeSelf());
        EXPECT_EQ(platform::ReviewManager::Calls(), c.calls);
        Press(close);
        EXPECT_FALSE(popup);
        // OnComplete runs once at the submit and once more at the close, so whatever is set there
        // has to bear two calls.
        EXPECT_EQ(completed, 2);
    }
}

TEST_F(LobbyPopupTest, HeartsRefillWithExactlyThePriceOrOneHeartForAWatchedAd) {
    enum class Pay { Gold, Ad };
    struct Case {
        const char* name;
        Pay pay;
        // How many coins the player lacks, to test the price from both sides: 0 has to be enough
        // and 1 has to be refused.
        int goldShort;       // below the price
        const char* showEnd; // how the stand-in ad ends
        int hearts;          // after
        bool closes;
    };
    const Case cases[] = {
        {"exactly the price", Pay::Gold, 0, "watched", HeartController::CONFIG_MAX_HEART, true},
        {"one coin short", Pay::Gold, 1, "watched", 0, false},
        {"ad watched", Pay::Ad, 0, "watched", 1, true},
        {"ad closed early", Pay::Ad, 0, "closed_early", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir install;
        const nlohmann::json end = {{"show_end", c.showEnd}, {"show_frames", 60}};
        StartIn(install.Path(), {{"ads", {{"max", end}, {"pangle", end}}}});
        HeartController* hearts = HeartController::Instance();
        // The hearts button opens the refill when no heart is left; with some left it leads to the
        // shop.
        hearts->SubHeart(HeartController::CONFIG_MAX_HEART);
        ASSERT_EQ(hearts->QuantityHeartCurrent(), 0);
        Press("Canvas/Screens/TopBar/Hearts");
        Frames(2);
        Ref<UIPopupMoreHeart> popup = Find<UIPopupMoreHeart>("Canvas/Dialogs/UI Popup More Heart(Clone)");
        ASSERT_TRUE(popup);
        // Read from the popup, so the test keeps working when the price in the content changes.
        const int price = popup->cachePrice;
        ASSERT_GT(price, 0);
        // AddItem takes a difference, so what the player holds is subtracted. With a price of 100,
        // 30 coins held and one coin short, it adds 69 and leaves 99.
        PlayerData::Instance()->AddItem(EItem::GOLD, price - c.goldShort - Gold());
        const std::int64_t goldBefore = Gold();
        TraceCapture trace;
        const std::string panel = "Canvas/Dialogs/UI Popup More Heart(Clone)/Panel/";
        if (c.pay == Pay::Gold) {
            Press(panel + "ButtonBuyByCoin");
            Frames(3);
        } else {
            Press(panel + "ButtonBuyByAds");
            // Stops at the first heart gained. An ad closed early brings none, so that case waits
            // the full 300 frames, well past the ad's 60, before the hearts are checked.
            RunUntil([&] { return hearts->QuantityHeartCurrent() > 0; }, 300);
        }
        EXPECT_EQ(hearts->QuantityHeartCurrent(), c.hearts);
        EXPECT_EQ(static_cast<bool>(popup), !c.closes);
        // A paid refill leaves exactly 0, because the player was given just the price. In the
        // other cases the gold must not have moved.
        const bool paid = c.pay == Pay::Gold && c.closes;
        EXPECT_EQ(Gold(), paid ? 0 : goldBefore);
        const auto texts = trace.Texts();
        const bool shop =
            std::find(texts.begin(), texts.end(), "popup open UI Popup Shop Ingame") != texts.end();
        // When the gold is short the coin shop opens and the refill stays open as well, so the
        // player can come back to it.
        EXPECT_EQ(shop, c.pay == Pay::Gold && !c.closes); // short of gold: the coin shop
    }
}

} // namespace
