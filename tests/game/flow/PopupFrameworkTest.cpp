// Popups opened by key: cached and uncached loads, the two canvases, placement at the canvas centre,
// closing with and without KeepInScene, the close button, and templates of the wrong class.
#include "engine/ui/UiTestSupport.h"
#include "game/foundation/UIBaseManager.h"
#include "game/foundation/AddressableService.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts the calls to its own Hide, then lets UIBase do the closing. A close that went round the
// override would leave `hides` behind.
class FlowTestPopup : public UIBase {
public:
    COMPONENT_TYPE(FlowTestPopup)
    int hides = 0;
    void Hide() override {
        ++hides;
        UIBase::Hide();
    }
};

// Stands for the wrong class: the "Test Other" template carries it, and the test asks for a
// FlowTestPopup.
class FlowOtherPopup : public UIBase {
public:
    COMPONENT_TYPE(FlowOtherPopup)
};

} // namespace

REGISTER_COMPONENT(FlowTestPopup);
REGISTER_COMPONENT(FlowOtherPopup);

namespace {

// Drives a plain UIBaseManager on small test templates instead of the game's content. The two
// canvases are sibling rects of equal size and place, so tests tell them apart by the popup's
// parent, not by its position.
class PopupFrameworkTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "tests/content/flow", &error))
            << error;
        Canvas* canvas = MakeCanvas();
        scene = MakeRect("Scene", canvas->transform(), {}, {1080, 1920});
        dialog = MakeRect("Dialog", canvas->transform(), {}, {1080, 1920});
        manager = GameObject::Create("Manager")->AddComponent<UIBaseManager>();
        manager->canvasScene = scene;
        manager->canvasDialog = dialog;
    }
    void TearDown() override {
        Frames(2);
        Catalog::Unload();
        UiTest::TearDown();
    }
    // Returns null both when the load has not ended within `frames` and when the task ends without
    // a popup; the first also fails the test.
    template <class T> T* Open(const std::string& key, Transform* parent, int frames = 5) {
        Task<T*> task = manager->OpenUI<T>(key, parent);
        for (int i = 0; i < frames && !task.IsDone(); ++i)
            Frame();
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result() : nullptr;
    }

    RectTransform* scene = nullptr;
    RectTransform* dialog = nullptr;
    UIBaseManager* manager = nullptr;
};

TEST_F(PopupFrameworkTest, AnUncachedPopupOpensAFrameLaterACachedOneInTheCall) {
    // Started before the first opening, so the trace holds the asset load as well as both
    // openings.
    TraceCapture trace;
    Task<FlowTestPopup*> first = manager->OpenUI<FlowTestPopup>("Test Popup", dialog);
    // A popup is listed when its load has ended, not when it is asked for.
    EXPECT_FALSE(first.IsDone());
    EXPECT_TRUE(manager->lstUI.empty());
    Frame();
    ASSERT_TRUE(first.IsDone());
    FlowTestPopup* a = first.Result();
    ASSERT_NE(a, nullptr);

    Task<FlowTestPopup*> second = manager->OpenUI<FlowTestPopup>("Test Popup", dialog);
    // No frame has run since the second call: with the template cached, the task comes back
    // already done.
    ASSERT_TRUE(second.IsDone());
    FlowTestPopup* b = second.Result();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b); // no de-duplication: two copies
    // Both popups are copies of one loaded template, hence one load against two list entries.
    EXPECT_EQ(KeyedAssets::LoadsStarted("Test Popup"), 1);
    EXPECT_EQ(manager->lstUI.size(), 2u);

    for (FlowTestPopup* p : {a, b}) {
        EXPECT_EQ(p->transform()->parent(), dialog);
        EXPECT_TRUE(p->gameObject()->activeInHierarchy());
        EXPECT_EQ(GetRectTransform(p)->sizeDelta(), Vector2::zero); // fills its parent
    }
    EXPECT_EQ(trace.Texts(), (std::vector<std::string>{"asset load Test Popup", "popup open Test Popup",
                                                       "popup open Test Popup"}));
}

TEST_F(PopupFrameworkTest, TheCanvasFollowsIsScreenAndThenTheOpenersParent) {
    struct Case {
        const char* key;
        bool toScene; // the opener's parent
        bool placedOnScene;
    };
    // The two "Test Popup" rows open the same template for different parents and find it under the
    // parent asked for, so the template alone does not fix the canvas.
    const Case cases[] = {
        {"Test Screen", true, true},
        {"Test Popup", false, false},
        {"Test Popup", true, true}, // a dialog template opened for the scene canvas moves there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.toScene ? " to scene" : " to dialog"));
        Transform* parent = c.toScene ? static_cast<Transform*>(scene) : dialog;
        FlowTestPopup* p = Open<FlowTestPopup>(c.key, parent);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->transform()->parent(), c.placedOnScene ? static_cast<Transform*>(scene) : dialog);
    }
}

TEST_F(PopupFrameworkTest, ARootWithAnAnchoredOffsetOpensCentred) {
    // The template's root gives only an anchored position; its child's offset is its own and stays.
    for (int opening = 0; opening < 2; ++opening) { // uncached, then cached
        SCOPED_TRACE(opening);
        FlowTestPopup* p = Open<FlowTestPopup>("Test Popup Offset", dialog);
        ASSERT_NE(p, nullptr);
        // The position is read two frames on, so an offset put back after the placement would show
        // as well.
        Frames(2);
        auto* rt = GetRectTransform(p);
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->localPosition(), Vector3::zero);
        EXPECT_EQ(rt->anchoredPosition(), Vector2::zero);
        EXPECT_EQ(rt->position(), dialog->position());
        Transform* badge = rt->Find("Badge");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->localPosition(), Vector3(10, 20, 0));
    }
}

TEST_F(PopupFrameworkTest, HidingDestroysOrDeactivatesAndUnlistsOnce) {
    struct Case {
        const char* key;
        bool keep;
    };
    // The test does not set KeepInScene itself; the second template brings it.
    for (const Case& c : {Case{"Test Popup", false}, Case{"Test Popup Keep", true}}) {
        SCOPED_TRACE(c.key);
        int removed = 0;
        // The listener holds a reference to this case's counter, so it is removed at the end of
        // the case, before the counter goes out of scope.
        EventToken token = UIBaseManager::EV_REMOVE_UI.Add([&removed] { ++removed; });
        Ref<FlowTestPopup> p = Open<FlowTestPopup>(c.key, dialog);
        ASSERT_TRUE(p);
        // Starts after the opening, so the close is the one line expected.
        TraceCapture trace;
        p->Hide();
        // The list, the event and the trace are up to date when Hide returns; the object itself is
        // looked at a frame later.
        EXPECT_TRUE(manager->lstUI.empty());
        EXPECT_EQ(removed, 1);
        EXPECT_EQ(trace.Texts(), (std::vector<std::string>{std::string("popup close ") + c.key}));
        Frame();
        EXPECT_EQ(static_cast<bool>(p), c.keep);
        if (c.keep) {
            EXPECT_FALSE(p->gameObject()->activeSelf());
            // Never reused: the next opening makes a new copy.
            FlowTestPopup* again = Open<FlowTestPopup>(c.key, dialog);
            EXPECT_NE(again, p.get());
            EXPECT_EQ(manager->lstUI.size(), 1u);
            // Hiding a copy no longer listed changes nothing.
            manager->MoveUIHide(p.get());
            EXPECT_EQ(removed, 1);
            again->Hide();
        }
        UIBaseManager::EV_REMOVE_UI.Remove(token);
    }
}

TEST_F(PopupFrameworkTest, TheCloseButtonRunsThePopupsOwnHideOncePerActivation) {
    // The kept template is needed here, since the popup has to outlive its first close to be
    // activated again.
    Ref<FlowTestPopup> p = Open<FlowTestPopup>("Test Popup Keep", dialog);
    ASSERT_TRUE(p);
    Button* close = p->ButtonClose.get();
    ASSERT_NE(close, nullptr);
    Tap(close->gameObject());
    EXPECT_EQ(p->hides, 1);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // Hiding takes the listener off and the next activation adds it back. Had they stacked, the
    // second tap would take `hides` from 1 to 3 instead of 2.
    EXPECT_EQ(close->onClick.GetListenerCount(), 0);

    p->gameObject()->SetActive(true);
    EXPECT_EQ(close->onClick.GetListenerCount(), 1); // one listener per activation, never stacked
    Tap(close->gameObject());
    EXPECT_EQ(p->hides, 2);
}

TEST_F(PopupFrameworkTest, ATemplateOfTheWrongClassIsDestroyedAndLogged) {
    LogCapture log;
    int removed = 0;
    UIBaseManager::EV_REMOVE_UI.Add([&removed] { ++removed; });
    FlowTestPopup* p = Open<FlowTestPopup>("Test Other", dialog);
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(manager->lstUI.empty());
    // EV_REMOVE_UI is raised although the popup was never listed, so a listener cannot assume that
    // the list got shorter.
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Test Other\" is a FlowOtherPopup, not a FlowTestPopup"));
    // The rejected copy may stay under the canvas until the frame ends, so the children are
    // counted after it.
    Frame();
    EXPECT_EQ(dialog->childCount(), 0);
}

TEST_F(PopupFrameworkTest, AMissingKeyOpensNothingAndFaultsTheTask) {
    Task<FlowTestPopup*> task = manager->OpenUI<FlowTestPopup>("Nope", dialog);
    Frame();
    ASSERT_TRUE(task.IsDone());
    // A missing key ends the task with a fault. A manager that has gone, in the next test, ends it
    // with a null result instead.
    EXPECT_TRUE(task.IsFaulted());
    task.Error();
    EXPECT_TRUE(manager->lstUI.empty());
}

TEST_F(PopupFrameworkTest, AManagerGoneBeforeTheLoadEndsPlacesNothing) {
    Task<FlowTestPopup*> task = manager->OpenUI<FlowTestPopup>("Test Popup", dialog);
    // The load has begun but not ended, so its end has to notice that the manager is gone. The
    // task still completes, and whoever waits for it is not left hanging.
    DestroyImmediate(manager->gameObject());
    Frame();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), nullptr);
    EXPECT_EQ(dialog->childCount(), 0);
}

} // namespace
