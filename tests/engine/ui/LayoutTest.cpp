// Layout groups and size fitters with fixed-size children: where each child ends up.
#include "UiTestSupport.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Runs layout groups and a size fitter over plain rects and compares where those rects end up with
// hand-worked numbers. The fixture supplies one canvas with one box. A test puts a layout
// component on the box, adds children through AddChildren, lets a frame or a forced rebuild do the
// layout, then reads the result back through TopLeft and Size. The children vector is shared
// state: its indices match the order in which rects were added under the box, so tests that loop
// over cases must empty it, and destroy the objects, before the next case.
class LayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // 500 x 300 with its top-left corner at screen (290, 1110).
        box = MakeRect("Box", canvas->transform(), {0, 0}, {500, 300});
    }
    // Appends to the vector and does not clear it. Names restart at C0 on each call, so a second
    // call without a clear would repeat names and leave the old rects at the low indices.
    void AddChildren(int n, Vector2 size) {
        for (int i = 0; i < n; ++i) {
            std::string name = "C";
            name += std::to_string(i);
            children.push_back(MakeRect(name, box, {0, 0}, size));
        }
    }
    // A child's top-left corner from the box's top-left corner, y growing down.
    Vector2 TopLeft(int i) const {
        Vector3 c[4], b[4];
        children[static_cast<std::size_t>(i)]->GetWorldCorners(c);
        box->GetWorldCorners(b);
        // Corner 1 is the top-left one. World y grows upwards, so the child is subtracted from the
        // box: a child whose top is at 1100 in a box whose top is at 1110 gives 10. The x axis
        // needs no flip.
        return Vector2(c[1].x - b[1].x, b[1].y - c[1].y);
    }
    Vector2 Size(int i) const { return children[static_cast<std::size_t>(i)]->rect().size(); }

    Canvas* canvas = nullptr;
    RectTransform* box = nullptr;
    std::vector<RectTransform*> children;
};

TEST_F(LayoutTest, RowsAndColumnsPlaceFixedSizeChildren) {
    // The centred rows follow from the free space. Three children and two gaps take 310 of the 480
    // inside the padding; half of the remaining 170 is 85, plus 10 of padding gives x = 95.
    // Vertically, (280 - 50) / 2 + 10 = 125. Lower right uses the whole remainder instead: 10 +
    // 170 = 180 and 10 + 230 = 240.
    struct Case {
        const char* name;
        bool vertical;
        TextAnchor alignment;
        bool expand;
        bool reverse;
        std::vector<Vector2> topLefts;
    };
    // Three 100 x 50 children, padding 10 all round, spacing 5.
    const Case cases[] = {
        {"row, upper left", false, TextAnchor::UpperLeft, false, false, {{10, 10}, {115, 10}, {220, 10}}},
        {"row, middle center",
         false,
         TextAnchor::MiddleCenter,
         false,
         false,
         {{95, 125}, {200, 125}, {305, 125}}},
        {"row, lower right",
         false,
         TextAnchor::LowerRight,
         false,
         false,
         {{180, 240}, {285, 240}, {390, 240}}},
        {"row, reversed", false, TextAnchor::UpperLeft, false, true, {{220, 10}, {115, 10}, {10, 10}}},
        // 480 of room less 10 of spacing: 470 / 3 a slot, each child left in its slot.
        {"row, expanded",
         false,
         TextAnchor::UpperLeft,
         true,
         false,
         {{10, 10}, {10 + 470.0f / 3 + 5, 10}, {10 + 2 * (470.0f / 3 + 5), 10}}},
        {"column, upper left", true, TextAnchor::UpperLeft, false, false, {{10, 10}, {10, 65}, {10, 120}}},
        {"column, middle center",
         true,
         TextAnchor::MiddleCenter,
         false,
         false,
         {{200, 70}, {200, 125}, {200, 180}}},
    };
    for (const Case& c : cases) {
        // The base pointer lets one block of settings serve rows and columns; the two concrete
        // groups differ just in the axis they stack along.
        HorizontalOrVerticalLayoutGroup* g = nullptr;
        if (c.vertical)
            g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
        else
            g = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
        g->padding = {10, 10, 10, 10};
        g->spacing = 5;
        g->childAlignment = c.alignment;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        g->reverseArrangement = c.reverse;
        AddChildren(3, {100, 50});
        // Nothing is read before this frame, since the group places its children during the frame
        // and not when its fields are set.
        Frame();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(TopLeft(i).x, c.topLefts[static_cast<std::size_t>(i)].x, 1e-3f)
                << c.name << " child " << i;
            EXPECT_NEAR(TopLeft(i).y, c.topLefts[static_cast<std::size_t>(i)].y, 1e-3f)
                << c.name << " child " << i;
            // The size is checked in the expanded case too: there the slots grow to about 156.7,
            // but the children must stay 100 wide because the group was not told to control their
            // size.
            EXPECT_EQ(Size(i), Vector2(100, 50)) << c.name;
        }
        // The box outlives the case, so the group has to be gone at once; otherwise the next case
        // would add a second layout group beside it.
        DestroyImmediate(g);
        for (RectTransform* child : children)
            DestroyImmediate(child->gameObject());
        children.clear();
    }
}

TEST_F(LayoutTest, ControlledSizesFillTheRowAndInactiveOrIgnoredChildrenAreSkipped) {
    auto* g = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Control lets the group write the children's sizes, and force expand hands them the spare
    // room. With both set, the height of the two laid-out children becomes the box's full 300.
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = true;
    AddChildren(4, {100, 50});
    // Children 1 and 2 drop out by different routes, one inactive and one active but flagged. If
    // either still counted, the spare room would be split three ways and the sizes below would
    // change.
    children[1]->gameObject()->SetActive(false);
    children[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    children[3]->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
    Frame();
    // Two children share 500: child 0 asks for nothing, child 3 for 100; the 400 left is split evenly.
    EXPECT_EQ(Size(0), Vector2(200, 300));
    EXPECT_EQ(Size(3), Vector2(300, 300));
    // Child 3 starts where child 0 ends, so the two skipped children between them leave no gap.
    EXPECT_NEAR(TopLeft(3).x, 200, 1e-3f);
    EXPECT_EQ(Size(2), Vector2(100, 50)); // left alone
}

// Four cells need 4 * 100 + 3 * 10 = 430, and a fifth would need 540, so the flexible grid wraps
// after four. With two fixed rows, five cells need three columns. The two-column cases have a
// third row from 220 to 320, past the box's height of 300, and it is still placed there. Starting
// at the upper right mirrors the order inside the block of cells: child 0 takes x = 110, not the
// box's right edge.
TEST_F(LayoutTest, GridFillsCellsByItsConstraint) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        std::vector<Vector2> topLefts; // of children 0..4
    };
    using G = GridLayoutGroup;
    // Five 100 x 100 cells, spacing 10: four fit across 500.
    const Case cases[] = {
        {"flexible",
         G::Constraint::Flexible,
         0,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {0, 110}}},
        {"two columns",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         {{0, 0}, {110, 0}, {0, 110}, {110, 110}, {0, 220}}},
        {"two rows",
         G::Constraint::FixedRowCount,
         2,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}},
        {"two rows, column first",
         G::Constraint::FixedRowCount,
         2,
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         {{0, 0}, {0, 110}, {110, 0}, {110, 110}, {220, 0}}},
        {"from the upper right",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::UpperRight,
         G::Axis::Horizontal,
         {{110, 0}, {0, 0}, {110, 110}, {0, 110}, {110, 220}}},
    };
    for (const Case& c : cases) {
        auto* g = box->gameObject()->AddComponent<GridLayoutGroup>();
        g->cellSize = {100, 100};
        g->spacing = {10, 10};
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        // The children start at 30 x 30, unlike the cell, so the size check below shows that the
        // grid resized them.
        AddChildren(5, {30, 30});
        Frame();
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(TopLeft(i).x, c.topLefts[static_cast<std::size_t>(i)].x, 1e-3f)
                << c.name << " child " << i;
            EXPECT_NEAR(TopLeft(i).y, c.topLefts[static_cast<std::size_t>(i)].y, 1e-3f)
                << c.name << " child " << i;
            EXPECT_EQ(Size(i), Vector2(100, 100)) << c.name;
        }
        DestroyImmediate(g);
        for (RectTransform* child : children)
            DestroyImmediate(child->gameObject());
        children.clear();
    }
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsChildren) {
    // Anchors and pivot go to the top edge, so a change of height moves the bottom edge and leaves
    // the top in place.
    box->SetAnchorMin({0.5f, 1});
    box->SetAnchorMax({0.5f, 1});
    box->SetPivot({0.5f, 1});
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The first two values are the horizontal padding and the last two the vertical: the expected
    // width has none added, while the height has 20 at each end.
    g->padding = {0, 0, 20, 20};
    g->spacing = 10;
    g->childForceExpandHeight = false;
    auto* fit = box->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    AddChildren(3, {120, 40});
    Frame();
    // The width is that of the widest child, and the height is padding, children and gaps: 20 +
    // 120 + 20 + 20 = 180.
    EXPECT_EQ(box->rect().size(), Vector2(120, 20 + 3 * 40 + 2 * 10 + 20));
    float top = box->position().y;
    children.push_back(MakeRect("Late", box, {0, 0}, {200, 40}));
    // Rebuilds on the spot, so the new size can be read without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    EXPECT_EQ(box->rect().size(), Vector2(200, 20 + 4 * 40 + 3 * 10 + 20));
    EXPECT_FLOAT_EQ(box->position().y, top); // grows down from its top pivot
    EXPECT_NEAR(TopLeft(3).y, 20 + 3 * 50, 1e-3f);
}

} // namespace
