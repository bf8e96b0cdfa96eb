// The window as the player meets it: system events (pushed as SDL delivers them) reach the UI, pause the
// game and size the screen. Each test opens a hidden window and is skipped where none can be had.
#include "../ui/UiTestSupport.h"
#include "engine/content/Content.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/window/Window.h"

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Keeps each pause call in order rather than the latest state, so a test can tell one notification
// from a repeated one.
class PauseRecorder : public Behaviour {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Tests push events first and then call PumpAndStep, which has the window read them and runs the
// frame in which Input and the UI are checked. Several events pushed before one PumpAndStep share
// that frame.
class WindowTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        // The skip leaves SetUp here with `ui` still null. The test body doesn't run, but TearDown
        // does, so Window::Close is also reached when the window failed to open.
        if (!Window::Open(540, 960, true, &error)) GTEST_SKIP() << "no window here: " << error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        ui = Instantiate("Test UI");
        ASSERT_NE(ui, nullptr);
        // Drained before the test pushes anything, so events from opening can't mix with the
        // test's own. The frame after it runs with the new UI in place, before a test measures any
        // widget.
        Window::PumpEvents(); // whatever the system queued at open
        Frame();
    }
    void TearDown() override {
        Window::Close();
        UiTest::TearDown();
    }
    static std::string At(const std::string& path) { return "Canvas(Clone)/Panel/" + path; }
    // A screen point (origin bottom-left) as the window reports it (origin top-left).
    static int WindowX(Vector2 p) { return static_cast<int>(std::lround(p.x)); }
    // Flips y against the current Screen::height: on a screen 960 high, a point at y 700 is
    // reported at 260.
    static int WindowY(Vector2 p) { return static_cast<int>(std::lround(static_cast<float>(Screen::height) - p.y)); }
    static void Mouse(bool down, Vector2 p) {
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // goes on.
        ASSERT_TRUE(Window::PushMouseButtonForTest(0, down, WindowX(p), WindowY(p)));
    }
    static void MoveMouse(Vector2 p) { ASSERT_TRUE(Window::PushMouseMotionForTest(WindowX(p), WindowY(p))); }
    // The system's events, then one frame.
    void PumpAndStep() {
        // EXPECT rather than ASSERT, so the frame still runs after a failure.
        EXPECT_FALSE(Window::PumpEvents());
        Frame();
    }
    GameObject* ui = nullptr;
};

TEST_F(WindowTest, TheWindowOwnsTheScreenSizeAndAMouseClickPressesAButton) {
    // The base SetUp had set the screen to 1080 x 1920 before the window was opened at 540 x 960,
    // so a match shows the window's size took over.
    EXPECT_EQ(Screen::width, Window::width());
    EXPECT_EQ(Screen::height, Window::height());
    EXPECT_TRUE(Input::simulateTouchWithMouse);

    auto* button = Find<Button>(At("PlayButton"));
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button sits in the upper half: a y left unflipped misses it.
    Vector2 on = CentreOf(button->gameObject());
    // Guards the premise of the flip check: at 960 high the button is above 576, so its mirror
    // image falls below 384, well away from it.
    ASSERT_GT(on.y, Screen::height * 0.6f);

    Mouse(true, on);
    PumpAndStep();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The pushed position was rounded to whole pixels, hence the tolerance of one.
    EXPECT_NEAR(Input::mousePosition().x, on.x, 1.0f);
    EXPECT_NEAR(Input::mousePosition().y, on.y, 1.0f);
    ASSERT_EQ(Input::touchCount(), 1); // the mouse is also the first finger
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(clicks, 0);

    Mouse(false, on);
    PumpAndStep();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere and released on the button: no click.
    Vector2 off = on - Vector2(0, 300);
    Mouse(true, off);
    PumpAndStep();
    MoveMouse(on);
    PumpAndStep();
    Mouse(false, on);
    PumpAndStep();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, FingersAreTouchesAndTheFirstDrivesPointerZero) {
    using Phase = Window::FingerPhase;
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Finger positions are fractions of the window with y from the top, so 0.25 down becomes 0.75
    // of the height in screen coordinates.
    ASSERT_TRUE(Window::PushFingerForTest(9001, Phase::Down, 0.25f, 0.25f)); // upper left
    PumpAndStep();
    ASSERT_EQ(Input::touchCount(), 1);
    const int first = Input::GetTouch(0).fingerId;
    EXPECT_NE(first, 0); // 0 is the mouse's touch
    EXPECT_NEAR(Input::GetTouch(0).position.x, w * 0.25f, 1.0f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, h * 0.75f, 1.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // The second finger lands and the first moves within one pump. The first must keep index 0,
    // and the pointer must read half the width, not the second finger's 0.75.
    ASSERT_TRUE(Window::PushFingerForTest(-7, Phase::Down, 0.75f, 0.5f));
    ASSERT_TRUE(Window::PushFingerForTest(9001, Phase::Move, 0.5f, 0.5f));
    PumpAndStep();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_NE(Input::GetTouch(1).fingerId, first);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::mousePosition().x, w * 0.5f, 1.0f); // pointer 0 follows the first finger only

    ASSERT_TRUE(Window::PushFingerForTest(9001, Phase::Up, 0.5f, 0.5f));
    ASSERT_TRUE(Window::PushFingerForTest(-7, Phase::Up, 0.75f, 0.5f));
    PumpAndStep();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Lifted fingers stay listed for one frame as Ended; the next frame drops them.
    for (const Touch& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Ended) << t.fingerId;
    PumpAndStep();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowTest, AMouseDragScrollsAScrollView) {
    auto* scroll = Find<ScrollRect>(At("ScrollView"));
    auto* content = Find<RectTransform>(At("ScrollView/Viewport/Content"));
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(content, nullptr);
    // Without inertia the content's final offset comes from the drag alone.
    scroll->inertia = false;
    Vector3 c[4];
    GetRectTransform(scroll->gameObject())->GetWorldCorners(c);
    // Starts a fifth of the way up the view and travels half its height, ending at 70%, so the
    // pointer stays inside the view.
    Vector2 from((c[0].x + c[2].x) * 0.5f, c[0].y + (c[2].y - c[0].y) * 0.2f);
    const float up = (c[2].y - c[0].y) * 0.5f;

    Mouse(true, from);
    PumpAndStep();
    for (int i = 1; i <= 8; ++i) {
        MoveMouse(from + Vector2(0, up * static_cast<float>(i) / 8));
        PumpAndStep();
    }
    EXPECT_TRUE(scroll->IsDragging());
    Mouse(false, from + Vector2(0, up));
    PumpAndStep();
    EXPECT_FALSE(scroll->IsDragging());
    // Dragging up on the screen (up the window's y) lifts the content, less the drag threshold.
    EXPECT_GT(content->anchoredPosition().y, 0.5f * up / ui->transform()->lossyScale().y);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(WindowTest, LosingFocusPausesAndSavesAndRegainingItResumes) {
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    PlayerPrefs::SetInt("window.test", 7);
    const std::filesystem::path prefs = dataDir.Path() / PlainPrefsStore::kFileName;
    // Holds the button down so that the focus loss has something to release.
    Mouse(true, Vector2(100, 100));
    PumpAndStep();
    ASSERT_TRUE(Input::GetMouseButton(0));

    ASSERT_TRUE(Window::PushFocusForTest(false));
    ASSERT_TRUE(Window::PushFocusForTest(false)); // a second loss changes nothing
    PumpAndStep();
    EXPECT_TRUE(Window::paused());
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true}));
    EXPECT_FALSE(Input::GetMouseButton(0)); // nothing stays held while away
    // Read while still paused and with no explicit save in the test, so the stored key must come
    // from losing focus. A file that can't be opened gives empty text and fails the check.
    std::ifstream saved(prefs);
    std::string text(std::istreambuf_iterator<char>(saved), {});
    EXPECT_NE(text.find("window.test"), std::string::npos) << text;

    ASSERT_TRUE(Window::PushFocusForTest(true));
    PumpAndStep();
    EXPECT_FALSE(Window::paused());
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, AResizeSetsTheScreenAndNeverToZero) {
    struct Case {
        int width, height;
        int screenWidth, screenHeight;
    };
    // Each axis is clamped to 1 separately, so 800 x 0 becomes 800 x 1. The last case checks that
    // a normal size is restored after the clamped ones.
    const Case cases[] = {{300, 500, 300, 500}, {0, 0, 1, 1}, {800, 0, 800, 1}, {540, 960, 540, 960}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Window::PushResizeForTest(c.width, c.height));
        PumpAndStep();
        EXPECT_EQ(Screen::width, c.screenWidth) << c.width << "x" << c.height;
        EXPECT_EQ(Screen::height, c.screenHeight) << c.width << "x" << c.height;
    }
    EXPECT_GE(Window::width(), 1);
    EXPECT_GE(Window::height(), 1);
}

} // namespace
