// The on-screen stick: values from where the pointer holds it, the dead zone, one-axis sticks, snapping
// to eight directions, the handle following, and the release back to rest.
#include "engine/ui/Joystick.h"
#include "UiTestSupport.h"

namespace uitest {
namespace {

struct StickCase {
    const char* name;
    Vector2 offset; // from the stick's centre, in pixels; the radius is 100
    float deadZone;
    AxisOptions axes;
    bool snapX, snapY;
    Vector2 expected;
};

class JoystickValues : public UiTest, public ::testing::WithParamInterface<StickCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        Image* base = MakeImage("Stick", canvas->transform(), Vector2(0, 0), Vector2(200, 200));
        handle = MakeImage("Handle", base->transform(), Vector2::zero, Vector2(80, 80))->rectTransform();
        handle->gameObject()->GetComponent<Image>()->raycastTarget = false;
        stick = base->gameObject()->AddComponent<Joystick>();
        stick->handle = handle;
        Frame();
        centre = CentreOf(base->gameObject());
    }
    Joystick* stick = nullptr;
    RectTransform* handle = nullptr;
    Vector2 centre;
};

TEST_P(JoystickValues, PressAndDragGiveTheStickValues) {
    const StickCase& c = GetParam();
    stick->deadZone = c.deadZone;
    stick->axisOptions = c.axes;
    stick->snapX = c.snapX;
    stick->snapY = c.snapY;
    // Pressed off-centre and dragged to the point: both the press and the drag set the values.
    InputScript().Press(centre + Vector2(5, -5)).Wait().MoveTo(centre + c.offset).Play();
    Frames(2);
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
    // The handle shows the input before snapping, one radius at most from the centre.
    const Vector2 shown = handle->anchoredPosition() / 100.0f;
    EXPECT_NEAR(shown.x, stick->RawInput().x, 1e-4f);
    EXPECT_NEAR(shown.y, stick->RawInput().y, 1e-4f);
    EXPECT_LE(stick->RawInput().magnitude(), 1.0001f);

    InputScript().Release().Play();
    Frame();
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    EXPECT_EQ(handle->anchoredPosition(), Vector2::zero);
}

INSTANTIATE_TEST_SUITE_P(
    Sticks, JoystickValues,
    ::testing::Values(
        StickCase{"HalfRight", {50, 0}, 0, AxisOptions::Both, false, false, {0.5f, 0}},
        StickCase{"Diagonal", {-30, 40}, 0, AxisOptions::Both, false, false, {-0.3f, 0.4f}},
        StickCase{"PastTheRimIsClamped", {300, 400}, 0, AxisOptions::Both, false, false, {0.6f, 0.8f}},
        StickCase{"InsideTheDeadZone", {10, 10}, 0.2f, AxisOptions::Both, false, false, {0, 0}},
        StickCase{"PastTheDeadZone", {0, -30}, 0.2f, AxisOptions::Both, false, false, {0, -0.3f}},
        StickCase{"HorizontalOnly", {50, 80}, 0, AxisOptions::Horizontal, false, false, {0.5f, 0}},
        StickCase{"VerticalOnly", {50, 80}, 0, AxisOptions::Vertical, false, false, {0, 0.8f}},
        StickCase{"SnapsNearlyUpToUp", {30, 80}, 0, AxisOptions::Both, true, true, {0, 1}},
        StickCase{"SnapsDiagonal", {-60, -80}, 0, AxisOptions::Both, true, true, {-1, -1}},
        StickCase{"SnapsSmallDiagonalToo", {12, 16}, 0, AxisOptions::Both, true, true, {1, 1}},
        StickCase{"SnapsOnlyX", {60, 80}, 0, AxisOptions::Both, true, false, {1, 0.8f}},
        StickCase{"SnapOfNothingIsNothing", {0, 0}, 0, AxisOptions::Both, true, true, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace uitest
