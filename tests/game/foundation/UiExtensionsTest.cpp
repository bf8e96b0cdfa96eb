// UI extensions: rectangle visibility, scrolling a child into view, and the animator shortcuts.
#include "engine/anim/AnimTestSupport.h"
#include "engine/ui/UiTestSupport.h"
#include "game/foundation/UiExtensions.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

using animtest::AnimTest;
using uitest::UiTest;

// A screen-space box: left, bottom, width, height in pixels.
struct Box {
    // left and bottom count from the screen's bottom-left corner, so the right edge is left +
    // width and the top edge is bottom + height.
    float left, bottom, width, height;
};

// Checks each expected box twice, through a pixel-matched camera and with no camera, so both ways
// of finding screen corners must agree.
class RectExtensionsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // A rect covering `box` on the full-screen overlay canvas (origin at the screen's centre).
    RectTransform* Place(const Box& b) {
        // MakeRect takes a centre and a size, so the box's corner is moved by half its size and
        // then by half the screen. On a 1080 x 1920 screen the box {100, 100, 200, 200} gets its
        // centre at (200 - 540, 200 - 960) = (-340, -760).
        return MakeRect("Rect", canvas->transform(),
                        {b.left + b.width / 2 - Screen::width / 2.0f, b.bottom + b.height / 2 - Screen::height / 2.0f},
                        {b.width, b.height});
    }
    // An orthographic camera whose screen pixels are world units, so overlay corners map onto themselves.
    static Camera* PixelCamera() {
        GameObject* go = GameObject::Create("Camera");
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        // An orthographic size is half the visible height, so half the screen's height makes one
        // world unit one pixel. Centring the camera at half the screen then puts world (0, 0) on
        // the bottom-left pixel.
        camera->orthographicSize = Screen::height / 2.0f;
        go->transform()->SetPosition(Vector3(Screen::width / 2.0f, Screen::height / 2.0f, -10));
        return camera;
    }
    Canvas* canvas = nullptr;
};

TEST_F(RectExtensionsTest, CornersCountOnTheLeftAndBottomEdgesButNotTheRightAndTop) {
    // The expected counts treat the screen as half-open: a corner at x = 0 counts and one at x =
    // 1080 does not. The box {880, 100, 200, 200} therefore keeps its two left corners and loses
    // the two at 880 + 200 = 1080. The row at -0.5 shows that there is no rounding or tolerance.
    // The last row covers the screen with no corner on it, so it counts 0 and is reported as not
    // visible.
    const struct {
        const char* name;
        Box box;
        int corners;
    } cases[] = {
        {"inside", {100, 100, 200, 200}, 4},
        {"on the left and bottom edges", {0, 0, 200, 200}, 4},
        {"on the right edge", {880, 100, 200, 200}, 2},
        {"on the top edge", {100, 1720, 200, 200}, 2},
        {"on the right and top edges", {880, 1720, 200, 200}, 1},
        {"half off the left", {-100, 100, 200, 200}, 2},
        {"just past the bottom", {100, -0.5f, 200, 200}, 2},
        {"off the screen", {-300, 100, 200, 200}, 0},
        {"around the whole screen", {-10, -10, 1100, 1940}, 0},
    };
    Camera* camera = PixelCamera();
    for (const auto& c : cases) {
        RectTransform* rt = Place(c.box);
        // A null camera means that the rect's corners are already screen pixels, as on an overlay
        // canvas.
        for (const Camera* cam : {static_cast<const Camera*>(camera), static_cast<const Camera*>(nullptr)}) {
            const char* through = cam ? "camera" : "overlay";
            EXPECT_EQ(MRectTransform::CountCornersVisibleFrom(rt, cam), c.corners) << c.name << " " << through;
            EXPECT_EQ(MRectTransform::IsFullyVisibleFrom(rt, cam), c.corners == 4) << c.name << " " << through;
            EXPECT_EQ(MRectTransform::IsVisibleFrom(rt, cam), c.corners > 0) << c.name << " " << through;
        }
        // Removed at once, so the rects of earlier rows don't pile up on the canvas.
        DestroyImmediate(rt->gameObject());
    }
}

TEST_F(RectExtensionsTest, CornersFollowTheCamera) {
    Camera* camera = PixelCamera();
    RectTransform* rt = Place({100, 100, 200, 200});
    // Moving the camera 200 to the right shifts everything 200 pixels to the left: the corners at
    // x = 100 land on -100 and those at x = 300 land on 100.
    camera->transform()->SetPosition(Vector3(Screen::width / 2.0f + 200, Screen::height / 2.0f, -10));
    EXPECT_EQ(MRectTransform::CountCornersVisibleFrom(rt, camera), 2); // the left corners went off
}

TEST_F(RectExtensionsTest, OutOfScrollViewOnlyWhenWhollyOutside) {
    RectTransform* view = Place({100, 100, 400, 400}); // [100, 500] both ways
    // Touching edges still count as in view: an item whose bottom is at 500 meets the view's top
    // and stays in, while one at 501 is out. The last row has none of its corners inside the view
    // and yet is not out, so the check has to compare edges and not look for contained corners.
    const struct {
        const char* name;
        Box box;
        bool out;
    } cases[] = {
        {"inside", {200, 200, 50, 50}, false},
        {"overlapping the top", {200, 480, 50, 50}, false},
        {"touching the top", {200, 500, 50, 50}, false},
        {"above", {200, 501, 50, 50}, true},
        {"touching the bottom", {200, 50, 50, 50}, false},
        {"below", {200, 49, 50, 50}, true},
        {"right", {501, 200, 50, 50}, true},
        {"left", {49, 200, 50, 50}, true},
        {"touching the left", {50, 200, 50, 50}, false},
        {"larger than the view", {0, 0, 600, 600}, false},
    };
    for (const auto& c : cases) {
        RectTransform* target = Place(c.box);
        EXPECT_EQ(MRectTransform::IsOutOfScrollView(view, target), c.out) << c.name;
        DestroyImmediate(target->gameObject());
    }
}

// A 400 x 400 scroll view at the screen's centre whose 1000 x 1000 content hangs from its bottom-left
// corner (anchor and pivot there), with items placed by their centre from the content's corner.
class ScrollToTest : public UiTest {
protected:
    // Unrestricted movement without inertia keeps the scroll rect from pulling the content back or
    // drifting on by itself, so the position read later is the one ScrollTo set. The tests need
    // this because a horizontal goal may lie beyond the scrollable range.
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        RectTransform* view = MakeRect("Scroll", canvas->transform(), {0, 0}, {400, 400});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        scroll->inertia = false;
        content = MakeRect("Content", view, {0, 0}, {1000, 1000});
        content->SetAnchorMin({0, 0});
        content->SetAnchorMax({0, 0});
        content->SetPivot({0, 0});
        scroll->SetContent(content);
        // Set after the anchors and the pivot, because an anchored position is measured between
        // those two points.
        content->SetAnchoredPosition(kStart);
    }
    // The position is the item's centre seen from the content's corner, so with its 100 x 100 size
    // an item at (450, 50) covers x from 400 to 500.
    RectTransform* Item(Vector2 at) {
        RectTransform* item = MakeRect("Item", content, {}, {100, 100});
        item->SetAnchorMin({0, 0});
        item->SetAnchorMax({0, 0});
        item->SetAnchoredPosition(at);
        return item;
    }
    // Neither axis starts at 0, so a scroll that wrongly touched the other axis would show up.
    static constexpr Vector2 kStart{-30, -10};
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollToTest, InstantJumpsToTheGoalAndNeverCallsBack) {
    // The goal is the item's position negated: an item at x = 450 sends the content to x = -450.
    // The vertical goal is clamped to [400 - 1000, 0] = [-600, 0], so an item at y = 950 stops at
    // -600 and one at y = -300 stops at 0. The horizontal goal is left as it is, hence -950.
    const struct {
        const char* name;
        RectTransform::Axis axis;
        Vector2 item;
        Vector2 goal;
    } cases[] = {
        {"horizontal keeps y", RectTransform::Axis::Horizontal, {450, 50}, {-450, kStart.y}},
        {"horizontal is not clamped", RectTransform::Axis::Horizontal, {950, 50}, {-950, kStart.y}},
        {"vertical keeps x", RectTransform::Axis::Vertical, {50, 450}, {kStart.x, -450}},
        {"vertical near the pivot", RectTransform::Axis::Vertical, {50, 50}, {kStart.x, -50}},
        {"vertical clamped to the far end", RectTransform::Axis::Vertical, {50, 950}, {kStart.x, -600}},
        {"vertical clamped to the near end", RectTransform::Axis::Vertical, {50, -300}, {kStart.x, 0}},
    };
    int calls = 0;
    for (const auto& c : cases) {
        // Each row starts from the same place, so the axis that must not move has a known value.
        content->SetAnchoredPosition(kStart);
        RectTransform* item = Item(c.item);
        // The negative duration asks for the jump. The callback is passed anyway, to show that
        // this path leaves it alone.
        MScrollRect::ScrollTo(scroll, item, c.axis, -1, Ease::InSine, [&] { ++calls; });
        EXPECT_EQ(content->anchoredPosition(), c.goal) << c.name;
        DestroyImmediate(item->gameObject());
    }
    content->SetAnchoredPosition(kStart);
    MScrollRect::ScrollTo(scroll, Item({450, 50})); // all defaults: horizontal, at once
    EXPECT_EQ(content->anchoredPosition(), Vector2(-450, kStart.y));
    // Half a second of frames gives a late callback the chance to show itself before the count is
    // read.
    Frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(ScrollToTest, AnimatedCallsBackAtEveryUpdate) {
    RectTransform* item = Item({50, 450});
    std::vector<float> seen;
    // Each call records the content's y at that moment, so the list tells both how often the
    // callback ran and whether the content had already moved by then.
    MScrollRect::ScrollTo(scroll, item, RectTransform::Axis::Vertical, 0.5f, Ease::Linear,
                          [&] { seen.push_back(content->anchoredPosition().y); });
    EXPECT_EQ(content->anchoredPosition(), kStart); // nothing before the first update
    EXPECT_TRUE(seen.empty());

    Frames(10);
    ASSERT_EQ(seen.size(), 10u); // before the end, once per frame
    EXPECT_LT(seen.back(), kStart.y);
    EXPECT_GT(seen.back(), -450);
    Frames(30);
    const std::size_t calls = seen.size();
    // Half a second is about 30 updates at 60 frames a second. One more or less is accepted
    // because the summed frame times may round to either side of the end.
    EXPECT_GE(calls, 29u);
    EXPECT_LE(calls, 31u);
    for (std::size_t i = 1; i < calls; ++i)
        EXPECT_LT(seen[i], seen[i - 1]) << i;
    // The last callback has to see the exact goal, not the value of the step before it.
    EXPECT_FLOAT_EQ(seen.back(), -450);
    EXPECT_EQ(content->anchoredPosition(), Vector2(kStart.x, -450));
    Frames(10);
    EXPECT_EQ(seen.size(), calls); // done
}

TEST_F(ScrollToTest, AnimatedDefaultsToInSine) {
    RectTransform* item = Item({450, 50});
    MScrollRect::ScrollTo(scroll, item, RectTransform::Axis::Horizontal, 1);
    Frame(0.5f);
    // InSine at half time is 1 - cos(45°), about 0.293, so x should be near -30 - 420 * 0.293 =
    // -153. A linear ease would be at -240, far outside the tolerance.
    const float expected = kStart.x + (-450 - kStart.x) * Evaluate(Ease::InSine, 0.5f);
    EXPECT_NEAR(content->anchoredPosition().x, expected, 0.5f);
    // 0.5 + 0.6 s runs past the 1 s duration, so the end value must be exact.
    Frame(0.6f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -450);
}

TEST_F(ScrollToTest, EndsSetTheNormalizedPosition) {
    // Vertically 1 is the top and 0 the bottom; horizontally 0 is the left and 1 the right. Each
    // move sets one axis and must leave the other at its starting 0.25 or 0.75.
    const struct {
        void (*move)(ScrollRect*);
        float horizontal, vertical;
    } cases[] = {
        {MScrollRect::ToTop, 0.25f, 1}, {MScrollRect::ToBottom, 0.25f, 0},
        {MScrollRect::ToLeft, 0, 0.75f}, {MScrollRect::ToRight, 1, 0.75f},
    };
    for (const auto& c : cases) {
        scroll->SetNormalizedPosition({0.25f, 0.75f});
        c.move(scroll);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.horizontal, 1e-4f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.vertical, 1e-4f);
    }
}

// States A (2 s, holding x = 0), B (4 s, x = 8) and C (1 s, x = -8) on the rig's animator.
class AnimatorExtensionsTest : public AnimTest {
protected:
    // The clips are named differently from the states that play them, so a lookup by clip name
    // can't pass by matching a state name. The closing frame starts the animator, which leaves A
    // playing when a test begins.
    void SetUp() override {
        AnimTest::SetUp();
        controller = Controller();
        a = Slide("Idle", 0, 0, 2);
        controller->AddState("A", a);
        controller->AddState("B", Slide("Run", 8, 8, 4));
        controller->AddState("C", Slide("Jump", -8, -8, 1));
        animator->SetRuntimeAnimatorController(controller);
        Frame(0.1f);
    }
    bool Current(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
    bool Next(const char* state) const { return animator->GetNextAnimatorStateInfo(0).IsName(state); }
    AnimatorController* controller = nullptr;
    // Kept so that ClipsByName can compare the very clip and not just its name.
    AnimationClip* a = nullptr;
};

TEST_F(AnimatorExtensionsTest, WaitPlayLeavesARunningTransitionAlone) {
    MAnimator::WaitPlay(animator, "B", 0.5f); // 1 s: half of A's length
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(Next("B"));
    Frame(0.3f);

    // The running fade has had 0.3 s of its 1 s, so this request has to be dropped.
    MAnimator::WaitPlay(animator, "C", 0.1f);
    EXPECT_TRUE(Current("A"));
    EXPECT_TRUE(Next("B"));
    Frame(0.3f);
    EXPECT_TRUE(animator->IsInTransition(0)); // not restarted or shortened
    // 1.05 s have now passed since the fade began. Had the second call restarted it at 0.3 s, it
    // would still be running here.
    Frame(0.45f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Current("B"));

    MAnimator::WaitPlay(animator, "C", 0.1f); // free again
    EXPECT_TRUE(Next("C"));
}

TEST_F(AnimatorExtensionsTest, WaitPlayCanCutInWhenAsked) {
    MAnimator::WaitPlay(animator, "B", 0.5f);
    Frame(0.3f);
    // The last argument switches the waiting off, so C replaces B as the target in the middle of
    // the fade.
    MAnimator::WaitPlay(animator, "C", 0.1f, false);
    EXPECT_TRUE(Next("C"));
}

TEST_F(AnimatorExtensionsTest, CrossFadeLengthsAreRelativeOrInSeconds) {
    // The same 0.5 is a share of the current state's length for one function and plain seconds for
    // the other. Each fade is sampled 0.05 s before and 0.05 s after its expected end.
    const struct {
        const char* name;
        void (*play)(Animator*, const std::string&, float);
        float seconds; // of the fade for 0.5
    } cases[] = {
        {"ImmediatePlay: half of A's 2 s", MAnimator::ImmediatePlay, 1.0f},
        {"SamePlay: 0.5 s", MAnimator::SamePlay, 0.5f},
    };
    for (const auto& c : cases) {
        // Puts A back as the current state. The round before ended in B, whose 4 s would make a
        // relative fade of 0.5 last 2 s.
        MAnimator::HarshPlay(animator, "A");
        Frame(0.1f);
        c.play(animator, "B", 0.5f);
        EXPECT_TRUE(Next("B")) << c.name;
        Frame(c.seconds - 0.05f);
        EXPECT_TRUE(animator->IsInTransition(0)) << c.name;
        Frame(0.1f);
        EXPECT_FALSE(animator->IsInTransition(0)) << c.name;
        EXPECT_TRUE(Current("B")) << c.name;
    }
}

TEST_F(AnimatorExtensionsTest, HarshPlayJumpsToTheStartWithoutATransition) {
    MAnimator::HarshPlay(animator, "B");
    Frame(1);
    // One second into B's 4 s is a normalized time of 0.25, which shows that B really was under
    // way before the restart.
    ASSERT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-3f);
    MAnimator::WaitPlay(animator, "C", 0.5f);
    ASSERT_TRUE(animator->IsInTransition(0));

    MAnimator::HarshPlay(animator, "B"); // even the state already playing starts over
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Current("B"));
    // Read without a frame in between: the jump takes effect within the call itself.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6f);
    Frame(0.01f);
    // x is exactly B's 8. A remainder of the fade to C would pull it towards -8.
    EXPECT_NEAR(X(), 8, 1e-4f);
}

TEST_F(AnimatorExtensionsTest, ClipsByName) {
    AnimationClip* second = Clip("Idle"); // a later clip with the same name
    controller->AddState("D", second);
    controller->Changed();
    // With two clips of the same name, the one from the state added first is returned.
    EXPECT_EQ(MAnimator::GetAnimationClip(animator, "Idle"), a);
    EXPECT_EQ(MAnimator::GetAnimationClip(animator, "Jump")->name(), "Jump");
    // Names are compared with their case.
    EXPECT_EQ(MAnimator::GetAnimationClip(animator, "jump"), nullptr);
    EXPECT_EQ(MAnimator::GetAnimationClip(animator, "Walk"), nullptr);

    // An animator without a controller has no clips to search, and the lookup answers null, as it
    // does for a null animator.
    Animator* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    EXPECT_EQ(MAnimator::GetAnimationClip(bare, "Idle"), nullptr);
    EXPECT_EQ(MAnimator::GetAnimationClip(nullptr, "Idle"), nullptr);
}

TEST_F(AnimatorExtensionsTest, NullAnimatorIsLoggedAndIgnored) {
    LogCapture log;
    MAnimator::WaitPlay(nullptr, "B", 0.5f);
    MAnimator::ImmediatePlay(nullptr, "B", 0.5f);
    MAnimator::SamePlay(nullptr, "B", 0.5f);
    MAnimator::HarshPlay(nullptr, "B");
    // One error for each of the four calls, and none of them may crash.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

} // namespace
