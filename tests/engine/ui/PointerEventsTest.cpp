// Pointer events through the event system: presses, clicks, drags and what keeps a click from happening.
#include "UiTestSupport.h"

#include <functional>

using namespace engine;
using uitest::UiTest;

namespace {

// Records the events it gets as short words.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // Words in order of arrival, so one comparison checks both which events came and their
    // sequence.
    std::vector<std::string> log;
    Vector2 lastDelta;
    Vector2 pressPosition;
    void OnPointerDown(PointerEventData& e) override {
        log.push_back("down");
        pressPosition = e.pressPosition;
    }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        // Runs of drag events collapse into one word, so the expected logs do not depend on how
        // many moves a script makes. The delta is still stored for each event, leaving the last
        // one to inspect.
        if (log.empty() || log.back() != "drag") log.push_back("drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
};

using Log = std::vector<std::string>;

// Gives the tests a button on a larger panel and counts the button's clicks. The setup lives in
// Build, apart from SetUp, so that a test can clear the canvases and start again with fresh
// objects.
class PointerEventsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Build();
    }
    void Build() {
        // The counter restarts with the new button, so clicks on an earlier one do not carry over.
        clicks = 0;
        canvas = MakeCanvas();
        panel = MakeImage("Panel", canvas->transform(), {0, 0}, {800, 800});
        button = MakeButton("PlayButton", panel->transform(), {0, 0}, {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
    }
    Vector2 OnButton() const { return CentreOf(button->gameObject()); }
    // The button reaches 50 above its centre and the panel 400, so 300 up is off the one and on
    // the other.
    Vector2 OffButton() const { return OnButton() + Vector2(0, 300); } // still on the panel

    Canvas* canvas = nullptr;
    Image* panel = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerEventsTest, ClicksOnlyWhenReleasedOnThePressedButton) {
    struct Case {
        const char* name;
        // The script is built from positions passed in when the case runs, because the table
        // itself holds no screen coordinates.
        std::function<InputScript(Vector2 on, Vector2 off)> script;
        int clicks;
    };
    // What counts is where the pointer is released, not the path it took: leaving the button and
    // coming back still clicks. The wobble ends 30 across and 10 up, inside the button's half size
    // of 100 x 50. No Recorder sits on the panel here, so no drag on it takes the press away from
    // the button.
    const Case cases[] = {
        {"tap", [](Vector2 on, Vector2) { return InputScript().Tap(on); }, 1},
        {"held, then released", [](Vector2 on, Vector2) { return InputScript().Hold(on, 30); }, 1},
        {"small wobble inside",
         [](Vector2 on, Vector2) { return InputScript().Drag(on, on + Vector2(30, 10), 3); }, 1},
        {"drag off and release", [](Vector2 on, Vector2 off) { return InputScript().Drag(on, off, 4); }, 0},
        {"drag off and back",
         [](Vector2 on, Vector2 off) {
             return InputScript().Press(on).Wait().MoveTo(off).Wait().MoveTo(on).Wait().Release();
         },
         1},
        {"pressed elsewhere, released on it",
         [](Vector2 on, Vector2 off) { return InputScript().Drag(off, on, 4); }, 0},
        {"mouse click", [](Vector2 on, Vector2) { return InputScript(InputScript::Source::Mouse).Tap(on); },
         1},
        {"tap beside it", [](Vector2, Vector2 off) { return InputScript().Tap(off); }, 0},
    };
    for (const Case& c : cases) {
        // The same button serves all the cases, so the count has to restart for each.
        clicks = 0;
        Play(c.script(OnButton(), OffButton()));
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(PointerEventsTest, AButtonThatCannotBeUsedIgnoresClicks) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The lambdas capture this and not the pointers, so each one acts on the panel and button that
    // the latest Build made. The popup sits on its own canvas with a higher order and covers the
    // whole screen, so it takes the tap first.
    const Case cases[] = {
        {"not interactable", [this] { button->SetInteractable(false); }},
        {"group above not interactable",
         [this] { panel->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }},
        {"button disabled", [this] { button->SetEnabled(false); }},
        {"button inactive", [this] { button->gameObject()->SetActive(false); }},
        {"covered by a popup",
         [] {
             Canvas* popup = MakeCanvas("Popup", 10);
             MakeImage("Blocker", popup->transform(), {0, 0}, {1080, 1920});
         }},
    };
    for (const Case& c : cases) {
        c.change();
        Tap(button->gameObject());
        EXPECT_EQ(clicks, 0) << c.name;
        // Each change is left in place on the old objects, so they are thrown away, popup canvas
        // included, and built anew before the next case.
        ClearCanvases();
        Build();
    }
    // Positive counterpart to the cases above: the panel's group would block the button, but the
    // button's own group stops looking upwards, so the tap counts.
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    button->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    Tap(button->gameObject());
    EXPECT_EQ(clicks, 1) << "a group that ignores its parents";
}

TEST_F(PointerEventsTest, ListenersAddedAndRemovedAtRunTime) {
    std::vector<std::string> calls;
    // Kept in a variable because removal needs the same delegate again; the third listener is
    // removed through its token instead.
    Delegate<> second([&] { calls.push_back("second"); });
    button->onClick.AddListener([&] { calls.push_back("first"); });
    button->onClick.AddListener(second);
    EventToken third = button->onClick.AddListener([&] {
        calls.push_back("third");
        button->onClick.RemoveListener(second); // takes effect from the next click
    });

    Tap("Canvas/Panel/PlayButton");
    // Listeners run in the order they were added. The second is removed during this click but has
    // already run, so it still shows in the log.
    EXPECT_EQ(calls, (Log{"first", "second", "third"}));

    calls.clear();
    button->onClick.RemoveListener(third);
    Tap("Canvas/Panel/PlayButton");
    // The second was removed from inside the previous click and the third by token just now, which
    // leaves the first.
    EXPECT_EQ(calls, (Log{"first"}));

    calls.clear();
    button->onClick.RemoveAllListeners();
    Tap("Canvas/Panel/PlayButton");
    EXPECT_TRUE(calls.empty());
    // The count includes the listener added in Build, so zero shows that it went too.
    EXPECT_EQ(button->onClick.GetListenerCount(), 0);
}

TEST_F(PointerEventsTest, HandlersGetTheEventsInOrderAndBubbleUp) {
    auto* rec = panel->gameObject()->AddComponent<Recorder>();
    // The image on top handles nothing: the panel above it gets the events.
    Image* label = MakeImage("Label", panel->transform(), {0, -250}, {100, 100});
    // The label lies 250 below the button's centre, clear of the button, so it is the topmost
    // element at the start of the drag.
    Vector2 from = CentreOf(label->gameObject());
    Play(InputScript().Drag(from, from + Vector2(0, -100), 4));
    // The drag ends 350 below the panel's centre, off the label but still on the panel. The panel
    // took both the press and the drag, so the click is kept, and it arrives between the release
    // and the end of the drag.
    EXPECT_EQ(rec->log, (Log{"enter", "down", "begin", "drag", "up", "click", "end", "exit"}));
    EXPECT_EQ(rec->pressPosition, from);
    // A move of -100 in 4 steps gives -25 a step.
    EXPECT_NEAR(rec->lastDelta.y, -25, 1e-3f);
}

TEST_F(PointerEventsTest, ADragInsideAScrollViewDoesNotClickItsButton) {
    auto* rec = panel->gameObject()->AddComponent<Recorder>(); // the panel takes drags
    // The drag ends 40 above the centre, within the button's half height of 50. The click is
    // therefore lost because the panel took over the drag, not because the pointer left the
    // button.
    Play(InputScript().Drag(OnButton(), OnButton() + Vector2(0, 40), 4));
    EXPECT_EQ(clicks, 0);
    // No down, up or click reaches the panel, since the button handles the press itself. Enter and
    // exit still do, because the panel is the button's parent.
    EXPECT_EQ(rec->log, (Log{"enter", "begin", "drag", "end", "exit"}));
    EXPECT_FALSE(button->IsPressed());

    Tap(button->gameObject()); // a tap still clicks
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, DestroyingThePressedButtonIsSafe) {
    InputScript().Press(OnButton()).Wait(2).Release().Play();
    // This one frame delivers the press, so the button is destroyed while held; the three frames
    // that follow carry the release.
    Frame();
    Destroy(button->gameObject());
    Frames(3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEventsTest, PressSelectsAndPressingNothingClears) {
    Tap(button->gameObject());
    EXPECT_EQ(events->currentSelectedGameObject(), button->gameObject());
    // The panel starts at (140, 560), so this point near the screen's corner hits nothing and the
    // selection is dropped.
    Tap(Vector2(5, 5));
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

} // namespace
