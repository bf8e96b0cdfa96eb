// Rect layout: anchors, pivot, size and anchored position against the parent's rect, and what follows
// the rect when the parent changes or the transform is moved directly.
#include "UiTestSupport.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Checks how a rect is placed from its anchors, pivot, size and anchored position, and how those
// values hold up when something around it changes. The fixture puts one parent rect of known size
// on a canvas; the tests hang children on it, change one thing and compare local values and screen
// positions with hand-worked numbers through ExpectNear. Most of the arithmetic starts from the
// parent's edges, so changing its size or place in SetUp would alter the expected numbers
// throughout. Tests that reparent or rescale update the canvases before reading, while the others
// read straight after the setters.
class RectTransformTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // 400 x 200 at the screen's centre (540, 960): x 340..740, y 860..1060.
        parent = MakeRect("Parent", canvas->transform(), {0, 0}, {400, 200});
    }
    Canvas* canvas = nullptr;
    RectTransform* parent = nullptr;
};

// Compares x and y separately within a thousandth, so a failure names the case, the quantity and
// the axis. The expected value comes first; swapping the two would still pass or fail alike but
// mislabel the message.
void ExpectNear(Vector2 expected, Vector2 actual, const char* what, const std::string& name) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3f) << name << ": " << what << ".x";
    EXPECT_NEAR(expected.y, actual.y, 1e-3f) << name << ": " << what << ".y";
}

TEST_F(RectTransformTest, LaysOutAgainstTheParentRect) {
    struct Case {
        const char* name;
        // The size is the span between the anchors plus sizeDelta. Stretched over the 400 x 200
        // parent, a sizeDelta of (-20, -40) gives 380 x 160.
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        // The origin is the pivot, so the position is minus pivot times size: a 380 x 160 rect
        // with its pivot in the middle starts at (-190, -80).
        Rect rect;                  // local
        Vector2 worldMin, worldMax; // bottom-left and top-right corners on screen
        // Distances from the lower-left anchor to the lower-left corner and from the upper-right
        // anchor to the upper-right corner. Margins of 10 and 20 inside a stretched rect therefore
        // read (10, 20) and (-10, -20).
        Vector2 offsetMin, offsetMax;
    };
    // In the last case the anchors span a quarter to three quarters of the parent's width. That is
    // 200 wide with a sizeDelta.x of 0, starting at 340 + 100 = 440; the bottom is 860 + 10 = 870.
    const Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 50},
         {0, 0},
         {-50, -25, 100, 50},
         {490, 935},
         {590, 985},
         {-50, -25},
         {50, 25}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {10, 20},
         {0, 0, 100, 50},
         {350, 880},
         {450, 930},
         {10, 20},
         {110, 70}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-20, -40},
         {0, 0},
         {-190, -80, 380, 160},
         {350, 880},
         {730, 1040},
         {10, 20},
         {-10, -20}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-5, -5},
         {-100, -50, 100, 50},
         {635, 1005},
         {735, 1055},
         {-105, -55},
         {-5, -5}},
        {"horizontal stretch, pivot on top",
         {0, .5f},
         {1, .5f},
         {.5f, 1},
         {0, 30},
         {0, 0},
         {-200, -30, 400, 30},
         {340, 930},
         {740, 960},
         {0, -30},
         {0, 0}},
        {"pivot top-left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {100, 50},
         {0, 0},
         {0, -50, 100, 50},
         {540, 910},
         {640, 960},
         {0, -50},
         {100, 0}},
        {"pivot moved off the anchor point",
         {.25f, 0},
         {.75f, 0},
         {0, 0},
         {0, 40},
         {0, 10},
         {0, 0, 200, 40},
         {440, 870},
         {640, 910},
         {0, 10},
         {0, 50}},
    };
    for (const Case& c : cases) {
        // Rects from earlier cases stay under the parent. They do not disturb one another, since
        // nothing on the parent lays its children out.
        auto* rt = MakeRect(c.name, parent);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        // Read right after the setters with no canvas update between, so the rect has to reflect
        // the new values at once.
        Rect r = rt->rect();
        ExpectNear(c.rect.position(), r.position(), "rect position", c.name);
        ExpectNear(c.rect.size(), r.size(), "rect size", c.name);
        Vector3 corners[4];
        // The corners run clockwise from the bottom left: bottom-left, top-left, top-right,
        // bottom-right. No rotation is applied here, so two corners are enough to work out the
        // other two.
        rt->GetWorldCorners(corners);
        ExpectNear(c.worldMin, Vector2(corners[0]), "bottom-left", c.name);
        ExpectNear(Vector2(c.worldMin.x, c.worldMax.y), Vector2(corners[1]), "top-left", c.name);
        ExpectNear(c.worldMax, Vector2(corners[2]), "top-right", c.name);
        ExpectNear(Vector2(c.worldMax.x, c.worldMin.y), Vector2(corners[3]), "bottom-right", c.name);
        ExpectNear(c.offsetMin, rt->offsetMin(), "offsetMin", c.name);
        ExpectNear(c.offsetMax, rt->offsetMax(), "offsetMax", c.name);
        ExpectNear(c.anchoredPosition, rt->anchoredPosition(), "anchoredPosition", c.name);
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeSettersKeepTheOtherEdge) {
    auto* rt = MakeRect("Child", parent);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Read again after offsetMax was set, to show that moving the upper-right corner left the
    // lower-left one alone.
    ExpectNear({10, 20}, rt->offsetMin(), "offsetMin", "stretched");
    ExpectNear({-30, -40}, rt->offsetMax(), "offsetMax", "stretched");
    // The offsets eat into the parent's 400 x 200: 400 - 10 - 30 = 360 and 200 - 20 - 40 = 140.
    ExpectNear({360, 140}, rt->rect().size(), "size", "stretched");

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    // The anchors still span 400, so a width of 100 needs a sizeDelta of 100 - 400 = -300.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -300);
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentResizes) {
    auto* stretched = MakeRect("Stretched", parent);
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({0, 0});
    auto* corner = MakeRect("Corner", parent, {0, 0}, {20, 20});
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    // Hangs on the stretched rect, not on the parent, so the resize has to pass through two levels
    // to reach it.
    auto* grandchild = MakeRect("Grandchild", stretched->transform(), {0, 0}, {10, 10});
    grandchild->SetAnchorMin({0, 0});
    grandchild->SetAnchorMax({0, 0});
    grandchild->SetPivot({0, 0});

    parent->SetSizeDelta({600, 300}); // now x 240..840, y 810..1110

    EXPECT_FLOAT_EQ(stretched->rect().width, 600);
    EXPECT_FLOAT_EQ(stretched->rect().height, 300);
    ExpectNear({-10, -10}, corner->anchoredPosition(), "anchoredPosition", "corner");
    // The position is that of the pivot: the parent's new top-right corner (840, 1110) less 10 on
    // each axis.
    ExpectNear({830, 1100}, Vector2(corner->position()), "position", "corner");
    // Anchor and pivot are both at the lower left, so it lands on the corner of the stretched
    // rect, which is also the parent's.
    ExpectNear({240, 810}, Vector2(grandchild->position()), "position", "grandchild");
}

TEST_F(RectTransformTest, DirectMovesShowInTheAnchoredPosition) {
    auto* rt = MakeRect("Child", parent, {0, 0}, {50, 50});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition({0, 0}); // pivot at the parent's bottom-left: (340, 860)

    // Sets the world position directly. The anchored position has to be worked back from it: (400,
    // 900) less the anchor at (340, 860) is (60, 40).
    rt->SetPosition({400, 900, 0});
    ExpectNear({60, 40}, rt->anchoredPosition(), "after SetPosition", "child");

    parent->SetSizeDelta({500, 300}); // the move is kept relative to the anchor
    ExpectNear({60, 40}, rt->anchoredPosition(), "after the parent resized", "child");
    // The larger parent starts at (290, 810), so the child moves on screen to (350, 850) while its
    // distance from the anchor stays the same.
    ExpectNear({290 + 60, 810 + 40}, Vector2(rt->position()), "position", "child");
}

TEST_F(RectTransformTest, ReparentingWithoutWorldPositionKeepsAnchoredValues) {
    auto* other = MakeRect("Other", canvas->transform(), {200, 0}, {100, 100});
    auto* rt = MakeRect("Child", parent, {0, 0}, {40, 40});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition({5, 5});
    // With false, the local layout values are kept and the world position gives way. The child
    // goes from (345, 865) to a spot 5 in from Other's corner.
    rt->SetParent(other, false);
    Canvas::ForceUpdateCanvases();
    ExpectNear({5, 5}, rt->anchoredPosition(), "anchoredPosition", "reparented");
    // Other spans x 690..790, y 910..1010.
    ExpectNear({695, 915}, Vector2(rt->position()), "position", "reparented");
}

TEST_F(RectTransformTest, TheObjectCarriesOneTransformAndKeepsItsPlaceWhenItBecomesARect) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* child = GameObject::Create("Child");
    a->transform()->SetParent(holder->transform(), false);
    // B gives A a later sibling. Without it, a rect put back at the end of the list would still
    // have index 0 and the check below would prove nothing.
    b->transform()->SetParent(holder->transform(), false);
    child->transform()->SetParent(a->transform(), false);
    a->transform()->SetLocalScale({2, 2, 2});

    // Adding the rect replaces the plain transform, so a pointer to the old one must not be used
    // afterwards. The checks below fetch everything through the objects or through rt.
    auto* rt = a->AddComponent<RectTransform>();

    EXPECT_EQ(a->transform(), rt);
    // Asks for the base type, so a leftover plain transform would be counted beside the rect.
    EXPECT_EQ(a->GetComponents<Transform>().size(), 1u);
    EXPECT_EQ(rt->parent(), holder->transform());
    EXPECT_EQ(rt->GetSiblingIndex(), 0);
    // Both directions of the link are checked, here and on the next line: the child must point at
    // the new transform, and the new transform must list the child.
    EXPECT_EQ(child->transform()->parent(), rt);
    EXPECT_EQ(rt->GetChild(0), child->transform());
    EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(UiTest::Find("Holder/A/Child"), child);
}

TEST_F(RectTransformTest, CanvasFillsTheScreenAtItsScale) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    // A value of 1 takes the scale from the height alone: 1920 / 960 = 2. The canvas rect is then
    // the screen divided by the scale, 540 x 960.
    scaler->matchWidthOrHeight = 1;
    Screen::SetSize(1080, 1920);
    Canvas::ForceUpdateCanvases();
    auto* rt = canvas->rectTransform();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    ExpectNear({540, 960}, rt->rect().size(), "canvas size", "scaled");
    // The 400 x 200 parent now covers 800 x 400 pixels around the centre.
    Vector3 c[4];
    parent->GetWorldCorners(c);
    // Half of 800 x 400 to either side of (540, 960) gives x 140 to 940 and y 760 to 1160.
    ExpectNear({140, 760}, Vector2(c[0]), "bottom-left", "scaled");
    ExpectNear({940, 1160}, Vector2(c[2]), "top-right", "scaled");

    Screen::SetSize(720, 1280); // the canvas follows the screen at the next update
    Canvas::ForceUpdateCanvases();
    // The new height gives 1280 / 960, about 1.33. The parent sits at the canvas centre, so it
    // moves to the middle of the new screen at (360, 640).
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1280.0f / 960.0f);
    ExpectNear({360, 640}, Vector2(parent->position()), "parent centre", "resized screen");
}

} // namespace
