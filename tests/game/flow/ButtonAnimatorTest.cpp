// The press animation of buttons, pressed through the event system: the release from mid-press, with and
// without the punch, a rest scale of zero, a button switched off while pressed, and the time scale.
#include "engine/ui/UiTestSupport.h"
#include "game/flow/UIButtonAnimator.h"

using engine::InputScript;

namespace {

class ButtonAnimatorTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    UIButtonAnimator* MakeAnimated(Vector3 restScale, bool punch) {
        Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {300, 120});
        button->transform()->SetLocalScale(restScale);
        auto* animator = button->gameObject()->AddComponent<UIButtonAnimator>();
        animator->usePunchOnRelease = punch;
        return animator;
    }
    void Press(const Component* c) {
        InputScript().Press(CentreOf(c->gameObject())).Play();
        Frame();
    }
    void Release() {
        InputScript().Release().Play();
        Frame();
    }
    static float ScaleX(const Component* c) { return c->transform()->localScale().x; }

    Canvas* canvas = nullptr;
};

TEST_F(ButtonAnimatorTest, ReleaseFromMidPressStartsWhereThePressHadGot) {
    struct Case {
        bool punch;
        Vector3 rest;
        float expectedRest; // the scale the animation swings around
    } cases[] = {{false, Vector3::one, 1},
                 {true, Vector3::one, 1},
                 {false, Vector3(2, 2, 1), 2},
                 {false, Vector3::zero, 1}}; // a button at scale zero presses around one
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.punch ? "punch" : "plain") + " rest " + std::to_string(c.rest.x));
        UIButtonAnimator* animator = MakeAnimated(c.rest, c.punch);
        EXPECT_EQ(animator->originalScale.x, c.expectedRest);
        animator->transform()->SetLocalScale(
            animator->originalScale); // where the rest of the screen shows it
        Time::timeScale = 0;          // paused game: the press still moves
        Press(animator);
        Frames(2); // part way through the 0.1 s press
        const float mid = ScaleX(animator);
        EXPECT_LT(mid, c.expectedRest);
        EXPECT_GT(mid, c.expectedRest * animator->pressedScale);
        Release();
        if (c.punch)
            EXPECT_NEAR(ScaleX(animator), c.expectedRest, c.expectedRest * 0.1f) << "from the rest scale";
        else // one frame of the 0.1 s out-quad back, from where the press had got
            EXPECT_NEAR(ScaleX(animator), mid + (c.expectedRest - mid) * (1 - (5 / 6.0f) * (5 / 6.0f)),
                        1e-3f);
        Frames(30);
        EXPECT_FLOAT_EQ(ScaleX(animator), c.expectedRest);
        Time::timeScale = 1;
        DestroyImmediate(animator->gameObject());
    }
}

TEST_F(ButtonAnimatorTest, AButtonSwitchedOffWhilePressedComesBackAtRest) {
    UIButtonAnimator* animator = MakeAnimated(Vector3::one, true);
    Press(animator);
    Frames(3);
    EXPECT_LT(ScaleX(animator), 1);
    animator->gameObject()->SetActive(false);
    Frames(10);
    EXPECT_EQ(ScaleX(animator), 1);
    animator->gameObject()->SetActive(true);
    Frames(10);
    EXPECT_EQ(ScaleX(animator), 1);
}

} // namespace
