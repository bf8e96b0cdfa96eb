// The splash, the scene-transition overlay and the network overlay: timings, callbacks that run once,
// and percentages rounded halves to even.
#include "engine/ui/UiTestSupport.h"
#include "game/flow/LoadingPercent.h"
#include "game/flow/UILoading.h"

#include <gtest/gtest.h>

namespace {

// Drives the splash, the transition overlay and the network overlay frame by frame and checks when
// their callbacks fire. FramesFor turns seconds into the nearest number of frames at 60 per
// second, so 1.25 s gives 75. Several tests stop just short of a deadline, check that nothing has
// fired, then step across it, so a changed duration fails on one side or the other. Callbacks
// raise counters, which tell a callback that ran twice from one that ran once.
int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

TEST(LoadingPercentTest, HalvesRoundToTheEvenNeighbour) {
    struct Case {
        float value, full;
        int percent;
    };
    // 12.5 goes down to 12 and 13.5 goes up to 14, so rounding halves in one fixed direction would
    // fail. 50 of 400 reaches the same 12.5 by division. A full of zero has to give 0 rather than
    // divide.
    const Case cases[] = {{12.5f, 100, 12}, {13.5f, 100, 14}, {0.5f, 100, 0}, {99.5f, 100, 100},
                          {50, 400, 12},    {300, 600, 50},   {1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadingPercent(c.value, c.full), c.percent) << c.value << " of " << c.full;
}

class SplashTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        GameObject* go = CreateUIObject("Splash", canvas->transform());
        // The object stays inactive while its references are filled in; LoadingStartGame turns it
        // on.
        go->SetActive(false);
        splash = go->AddComponent<UISplashLoading>();
        splash->LoadingIcon = MakeRect("Bar", go->transform(), {}, {0, 40});
        // Full width of the bar, which starts at 0, so half full is 300.
        splash->sizeIcon = 600;
        splash->txtProgress = CreateUIObject("Progress", go->transform())->AddComponent<Text>();
        splash->txtLoading = CreateUIObject("Loading", go->transform())->AddComponent<Text>();
    }
    float Width() const { return splash->LoadingIcon->rect().width; }
    std::string Progress() const { return splash->txtProgress->text(); }

    UISplashLoading* splash = nullptr;
    int done = 0, pass = 0, forced = 0;
    void Begin() {
        // Asks for a 100 s fill. The first callback belongs to the end of the fill, the second to
        // the halfway mark.
        splash->LoadingStartGame(100, [this] { ++done; }, [this] { ++pass; });
    }
};

TEST_F(SplashTest, FillsToHalfInThreeSecondsAndAnimatesItsLoadingLine) {
    Begin();
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    EXPECT_EQ(Progress(), "0%");
    EXPECT_EQ(splash->txtLoading->text(), "Loading");
    Frames(FramesFor(1.25f));
    EXPECT_EQ(splash->txtLoading->text(), "Loading..");
    EXPECT_EQ(pass, 0);
    // 75 frames and 108 more make 183, or 3.05 s, just past the 3 s half. The slow second stage
    // has barely begun, so the width may be off by 1 from 300.
    Frames(FramesFor(1.8f));
    EXPECT_EQ(pass, 1);
    EXPECT_NEAR(Width(), 300, 1);
    EXPECT_EQ(Progress(), "50%");
    EXPECT_EQ(done, 0);
}

TEST_F(SplashTest, ForcingFinishesInHalfASecondOrAtOnceAfterTheFill) {
    struct Case {
        const char* name;
        float forceAt;
        int framesToForced; // after the force
    };
    const Case cases[] = {
        {"within the first stage", 1.0f, FramesFor(0.5f) + 1},
        {"after the whole fill", 101.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        done = pass = forced = 0;
        Begin();
        // Frames here are one second long, so forceAt is also the number of frames: 101 steps
        // instead of 6060.
        Frames(static_cast<int>(c.forceAt), 1.0f);
        splash->ForceHideLoading([this] { ++forced; });
        if (c.framesToForced > 0) {
            EXPECT_EQ(forced, 0);
            // 29 of the 31 frames pass without the callback, and the last two must bring it.
            Frames(c.framesToForced - 2);
            EXPECT_EQ(forced, 0);
            Frames(2);
        }
        EXPECT_EQ(forced, 1);
        EXPECT_EQ(done, 1); // once, whichever way the fill ended
        EXPECT_EQ(Progress(), "100%");
        EXPECT_NEAR(Width(), 600, 0.01);
        // Ten more seconds would show a fill that was still running after the force and called
        // done again.
        Frames(10, 1.0f);
        EXPECT_EQ(done, 1);
        splash->Hide();
        EXPECT_FALSE(splash->gameObject()->activeSelf());
    }
}

// Sets up the transition overlay with its references and counts its callbacks. StartLoading begins
// a 10 s bar whose end asks for a hide itself, while Hide asks from outside, so the tests can play
// the two requests in either order.
class TransitionTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        GameObject* go = CreateUIObject("Loading", canvas->transform());
        go->SetActive(false);
        loading = go->AddComponent<UIPopupLoading>();
        loading->bgShader = MakeImage("Bg", go->transform());
        loading->iconScale = MakeRect("Icon", go->transform());
        loading->loadingIcon = MakeRect("Bar", go->transform(), {}, {0, 30});
        loading->txtProgress = CreateUIObject("Progress", go->transform())->AddComponent<Text>();
        go->SetActive(true); // created with its references set
        go->SetActive(false);
    }
    // The game manager's use: the bar running out asks for a hide without callbacks.
    void StartLoading() {
        loading->Loading(
            10, [this] { ++loadingDone, loading->HideLoading({}, {}); }, [this] { ++iconDone; });
    }
    void Hide() {
        loading->HideLoading([this] { ++quick; }, [this] { ++finalHide; });
    }

    UIPopupLoading* loading = nullptr;
    // Hide's first callback raises quick once the bar is full, and its second raises finalHide
    // once the overlay has gone.
    int loadingDone = 0, iconDone = 0, quick = 0, finalHide = 0;
};

TEST_F(TransitionTest, ClosesInSixTenthsAndGoesAwayAboutOnePointThreeSecondsAfterTheHide) {
    StartLoading();
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    EXPECT_EQ(loading->txtProgress->text(), "Loading 0%");
    // 1 is the open cut-out and 0 the closed one, so the radius falls while the overlay covers the
    // screen.
    EXPECT_FLOAT_EQ(loading->CutoutRadius(), 1);
    // 34 frames are short of the 36 that 0.6 s takes; the three after them pass it.
    Frames(FramesFor(0.6f) - 2);
    EXPECT_EQ(iconDone, 0);
    Frames(3);
    EXPECT_EQ(iconDone, 1);
    EXPECT_FLOAT_EQ(loading->CutoutRadius(), 0);
    EXPECT_EQ(loading->iconScale->localScale(), Vector3::one);

    Hide();
    // The hide first runs the bar to its end in 0.2 s, or 12 frames, and that ends the loading as
    // well.
    Frames(FramesFor(0.2f) + 1);
    EXPECT_EQ(quick, 1);
    EXPECT_EQ(loadingDone, 1); // from the hide; its own hide request is ignored
    EXPECT_EQ(loading->txtProgress->text(), "Loading 100%");
    // Together with the 13 frames above this makes 73. The whole hide takes 0.2 + 0.5 + 0.6 = 1.3
    // s, or 78 frames, so the last callback is still due and comes within the next ten.
    Frames(60); // the icon shrinks (0.5 s), then the cut-out opens (0.6 s)
    EXPECT_EQ(finalHide, 0);
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    Frames(10);
    EXPECT_EQ(finalHide, 1);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(loading->CutoutRadius(), 1);

    Hide(); // after a completed hide: ignored with its callbacks
    // Longer than a whole hide, so a request that had been accepted would have called back by now.
    Frames(FramesFor(2));
    EXPECT_EQ(quick, 1);
    EXPECT_EQ(finalHide, 1);
    EXPECT_EQ(iconDone, 1);
}

TEST_F(TransitionTest, ABarThatRunsOutFirstHidesWithoutTheFinalCallback) {
    StartLoading();
    Frames(FramesFor(10.0f) + 1);
    EXPECT_EQ(loadingDone, 1);
    // The bar's own hide passes empty callbacks, and 1.5 s is enough for it to finish.
    Frames(FramesFor(1.5f));
    EXPECT_FALSE(loading->gameObject()->activeSelf());

    Hide(); // the lobby finished loading after the overlay had gone
    Frames(FramesFor(2));
    EXPECT_EQ(quick, 0);
    EXPECT_EQ(finalHide, 0);
    EXPECT_EQ(loadingDone, 1);
}

class NetworkOverlayTest : public uitest::UiTest {};

TEST_F(NetworkOverlayTest, DoneRunsOnceAtTheTimeOutOrFromTheHide) {
    struct Case {
        const char* name;
        float hideAt; // < 0: never
        int hides;
    };
    // The time-out is 2 s, so a hide at 1 s comes before it.
    const Case cases[] = {{"time-out", -1, 0}, {"hidden first", 1.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Network");
        go->SetActive(false);
        auto* overlay = go->AddComponent<UIPopupLoadingLoop>();
        int done = 0, hide = 0;
        overlay->Loading(2, [&done] { ++done; });
        EXPECT_TRUE(go->activeSelf());
        if (c.hideAt >= 0) {
            Frames(FramesFor(c.hideAt));
            overlay->HideLoadding([&hide] { ++hide; }, [] { FAIL() << "hideDone is not used"; });
            // No frame has run since the hide, so the hide itself must have called done.
            EXPECT_EQ(done, 1);
        }
        // This goes past the time-out in both cases; one still armed after the hide would bring
        // done to 2.
        Frames(FramesFor(3));
        EXPECT_EQ(done, 1);
        EXPECT_EQ(hide, c.hides);
        EXPECT_FALSE(go->activeSelf());
        DestroyImmediate(go);
    }
}

} // namespace
