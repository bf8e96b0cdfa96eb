// Raycasts: every element under a point, topmost first, and what does not take part.
#include "UiTestSupport.h"

#include <functional>

using namespace engine;
using uitest::UiTest;

namespace {

using RaycastTest = UiTest;

// Keeps the order in which RaycastAll returns the hits, so comparing the names checks order and
// membership together. An empty list means nothing was hit.
std::vector<std::string> NamesAt(Vector2 point) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(EventSystem::PointerAt(point), hits);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.gameObject->name());
    return names;
}

using Names = std::vector<std::string>;

TEST_F(RaycastTest, OrdersHitsTopmostFirst) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    Image* back = MakeImage("Back", low->transform(), {0, 0}, {400, 400});
    Image* front = MakeImage("Front", low->transform(), {0, 0}, {200, 200}); // later sibling
    MakeImage("Child", back->transform(), {0, 0}, {50, 50});                 // child of the earlier one
    MakeImage("Popup", high->transform(), {0, 0}, {100, 100});
    (void)front;
    Vector2 centre(540, 960);
    // The canvas order decides first, then the drawing order within a canvas: a child is above its
    // parent, and a later sibling is above the earlier one's whole subtree, so Front beats Child.
    // The parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(NamesAt(centre), (Names{"Popup", "Front", "Child", "Back"}));

    back->transform()->SetAsLastSibling(); // now drawn over Front, with its child
    EXPECT_EQ(NamesAt(centre), (Names{"Popup", "Child", "Back", "Front"}));

    // Popup drops below the whole Low canvas, whose order is 0, with no change to either
    // hierarchy.
    high->sortingOrder = -1;
    EXPECT_EQ(NamesAt(centre), (Names{"Child", "Back", "Front", "Popup"}));

    // At 150 from the centre just Back reaches, with a half width of 200; Front ends at 100, Popup
    // at 50 and Child at 25.
    EXPECT_EQ(NamesAt({540 + 150, 960}), (Names{"Back"}));
    EXPECT_TRUE(NamesAt({10, 10}).empty());
}

TEST_F(RaycastTest, LeavesOutWhatCannotBeHit) {
    struct Case {
        const char* name;
        // Receives the freshly made panel and target, so a case can alter either one, or reach the
        // canvas through the panel's root.
        std::function<void(GameObject* panel, Image* target)> change;
        Names expected;
    };
    const Case cases[] = {
        {"all hit", [](GameObject*, Image*) {}, {"Target", "Panel"}},
        {"raycastTarget off", [](GameObject*, Image* t) { t->raycastTarget = false; }, {"Panel"}},
        {"graphic disabled", [](GameObject*, Image* t) { t->SetEnabled(false); }, {"Panel"}},
        {"object inactive", [](GameObject*, Image* t) { t->gameObject()->SetActive(false); }, {"Panel"}},
        {"parent inactive", [](GameObject* p, Image*) { p->SetActive(false); }, {}},
        {"group lets raycasts through",
         [](GameObject* p, Image*) { p->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {}},
        {"a group that ignores its parents still blocks",
         [](GameObject* p, Image* t) {
             // The panel's group takes out the panel and would take out the target too; the
             // target's own group cuts that link, so the target alone remains.
             p->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             t->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         {"Target"}},
        {"not interactable still blocks",
         [](GameObject* p, Image*) { p->AddComponent<CanvasGroup>()->interactable = false; },
         {"Target", "Panel"}},
        {"transparent still blocks",
         [](GameObject*, Image* t) { t->SetColor(Color(1, 1, 1, 0)); },
         {"Target", "Panel"}},
        {"outside a mask above",
         [](GameObject* p, Image* t) {
             p->AddComponent<RectMask2D>();
             // The target now covers 130 to 230 right of the centre while the panel ends at 150.
             // The point tested, at 170, is on the target but past the panel, so the mask removes
             // the target and the panel is not there to be hit.
             GetRectTransform(t)->SetAnchoredPosition({180, 0}); // half outside the panel
         },
         {}},
        {"canvas disabled",
         [](GameObject* p, Image*) {
             // The root of the panel's hierarchy is the canvas object, so this switches off
             // everything in the case at once.
             GetRectTransform(p)->root()->gameObject()->GetComponent<Canvas>()->SetEnabled(false);
         },
         {}},
        {"raycaster disabled",
         [](GameObject* p, Image*) {
             GetRectTransform(p)->root()->gameObject()->AddComponent<GraphicRaycaster>()->SetEnabled(false);
         },
         {}},
        {"destroyed this frame", [](GameObject*, Image* t) { Destroy(t->gameObject()); }, {"Panel"}},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas();
        Image* panel = MakeImage("Panel", canvas->transform(), {0, 0}, {300, 300});
        Image* target = MakeImage("Target", panel->transform(), {0, 0}, {100, 100});
        c.change(panel->gameObject(), target);
        // Picks the point by the case's name, which must match the table's text exactly. Wrapping
        // it in std::string compares the characters rather than two pointers.
        Vector2 point =
            c.name == std::string("outside a mask above") ? Vector2(540 + 170, 960) : Vector2(540, 960);
        // No frame runs between the change and the raycast, so each change has to count at once,
        // even a Destroy made in the same frame.
        EXPECT_EQ(NamesAt(point), c.expected) << c.name;
        // Removed at once, so the next case's raycast does not also hit this panel and target.
        DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(RaycastTest, HitsFollowMovesRotationsAndScale) {
    Canvas* canvas = MakeCanvas();
    Image* bar = MakeImage("Bar", canvas->transform(), {0, 0}, {400, 40});
    EXPECT_EQ(NamesAt({540 + 150, 960}), Names{"Bar"});
    // The bar covered x 340 to 740; turned, it covers x 520 to 560 and y 760 to 1160. The first
    // point therefore misses, and one 150 above the centre hits.
    bar->transform()->SetLocalEulerAngles({0, 0, 90}); // now tall and thin
    EXPECT_TRUE(NamesAt({540 + 150, 960}).empty());
    EXPECT_EQ(NamesAt({540, 960 + 150}), Names{"Bar"});
    // At half scale the bar would reach up to 1060 and miss the point at 1110, so the hit below
    // shows that the scale was restored.
    canvas->transform()->SetLocalScale({0.5f, 0.5f, 1}); // the canvas puts its own scale back
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(NamesAt({540, 960 + 150}), Names{"Bar"});
    GetRectTransform(bar)->SetAnchoredPosition({300, 0});
    EXPECT_EQ(NamesAt({840, 960 + 150}), Names{"Bar"});
    EXPECT_TRUE(NamesAt({540, 960 + 150}).empty());
}

// The two images cover x 140 to 340 and x 740 to 940, which leaves the middle of the screen empty
// for the third case.
TEST_F(RaycastTest, PointerOverUiByLayer) {
    Canvas* canvas = MakeCanvas();
    Image* hud = MakeImage("Hud", canvas->transform(), {-300, 0}, {200, 200});
    Image* joystick = MakeImage("Joystick", canvas->transform(), {300, 0}, {200, 200});
    hud->gameObject()->SetLayer(5);
    joystick->gameObject()->SetLayer(16);

    struct Case {
        Vector2 point;
        bool over, onLayer5, onLayer16;
    };
    const Case cases[] = {
        {{240, 960}, true, true, false},
        {{840, 960}, true, false, true},
        {{540, 960}, false, false, false},
    };
    for (const Case& c : cases) {
        // Only starts the script; the frame after it delivers the press, and the finger stays down
        // during the checks.
        InputScript().Press(c.point).Play();
        Frame();
        EXPECT_EQ(events->IsPointerOverGameObject(), c.over) << c.point.x;
        EXPECT_EQ(events->IsPointerOverLayer(5), c.onLayer5) << c.point.x;
        EXPECT_EQ(events->IsPointerOverLayer(16), c.onLayer16) << c.point.x;
        // What game code does: RaycastAll at the pointer and look at each hit's layer.
        std::vector<RaycastResult> hits;
        // The simulated touch also drives the mouse position, so the raycast goes to the finger's
        // point.
        EventSystem::RaycastAll(EventSystem::PointerAt(Vector2(Input::mousePosition())), hits);
        bool any16 = false;
        for (auto& h : hits)
            any16 = any16 || h.gameObject->layer() == 16;
        EXPECT_EQ(any16, c.onLayer16);
        // The finger driving pointer 0 answers by its own id too.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(events->IsPointerOverGameObject(Input::GetTouch(0).fingerId), c.over);
        InputScript().Release().Play();
        // Lets the release go through, so the next case starts with no finger down and its touch
        // count is 1 again.
        Frames(2);
    }
}

} // namespace
