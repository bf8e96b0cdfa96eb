// Toasts: their life under the manager and its list; the countdown text's formats.
#include "engine/ui/UiTestSupport.h"
#include "game/flow/ToastManager.h"
#include "game/flow/CountdownText.h"

#include <gtest/gtest.h>

namespace {

// The toast fixture wires a manager and an inactive pattern toast by hand, and the tests drive
// them through ShowMessage, with frames standing in for time at 60 to the second. The countdown is
// checked first through its static Format and then on a live object, through Init and the
// ICountdown routine. Time::timeScale is global, so a test that changes it relies on the teardown
// to restore it.
class ToastTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        manager = CreateUIObject("Toasts", canvas->transform())->AddComponent<ToastManager>();
        GameObject* original = CreateUIObject("Toast", canvas->transform());
        // The pattern stays hidden under the canvas; what ShowMessage lists is an active toast
        // under the manager.
        original->SetActive(false);
        ToastElement* element = original->AddComponent<ToastElement>();
        element->imgBackground = original->AddComponent<Image>();
        element->txtContent = CreateUIObject("Text", original->transform())->AddComponent<Text>();
        manager->element = element;
    }
    void TearDown() override {
        // The last case of the first test leaves the scale at 0, which would stop scaled waits in
        // later tests.
        Time::timeScale = 1;
        UiTest::TearDown();
    }
    ToastManager* manager = nullptr;
};

TEST_F(ToastTest, AToastFadesInSlidesAndGoesAfterItsScaledWait) {
    struct Case {
        float timeScale;
        bool gone;
    };
    // The entrance runs on real time, so both cases finish it; the wait runs on scaled time, so at
    // scale 0 the toast stays until the scene changes.
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.timeScale);
        Time::timeScale = c.timeScale;
        manager->ShowMessage("Saved!");
        // In the second pass a size of 1 also shows that the first toast has left the list.
        ASSERT_EQ(manager->lstToastElement.size(), 1u);
        Ref<ToastElement> toast = manager->lstToastElement[0];
        EXPECT_EQ(toast->transform()->parent(), manager->transform());
        EXPECT_TRUE(toast->gameObject()->activeSelf());
        EXPECT_EQ(toast->txtContent->text(), "Saved!");
        EXPECT_FLOAT_EQ(toast->imgBackground->color().a, 0);
        // It starts 40 units above its resting place at 500 and slides down.
        EXPECT_FLOAT_EQ(toast->transform()->localPosition().y, 540);

        Frames(66); // 1.1 s of real time
        // The background stops at 0.8 and stays slightly see-through, while the text becomes fully
        // opaque.
        EXPECT_NEAR(toast->imgBackground->color().a, 0.8f, 1e-4);
        EXPECT_NEAR(toast->txtContent->color().a, 1, 1e-4);
        EXPECT_NEAR(toast->transform()->localPosition().y, 500, 1e-3);

        Frames(84); // 2.5 s in all: the 2 s wait and the 0.2 s fade are over at time scale 1
        EXPECT_EQ(!toast, c.gone);
        EXPECT_EQ(manager->lstToastElement.empty(), c.gone);
        // A scene change removes a toast that is still waiting, and must also cope with the empty
        // list that the first case leaves.
        manager->Instance_OnChangeScene();
        Frame();
        EXPECT_FALSE(toast);
        EXPECT_TRUE(manager->lstToastElement.empty());
    }
}

TEST_F(ToastTest, TheSameToastIsListedOnce) {
    manager->ShowMessage("a");
    ToastElement* toast = manager->lstToastElement.at(0).get();
    manager->AddToast(toast);
    EXPECT_EQ(manager->lstToastElement.size(), 1u);
    manager->RemoveToast(toast);
    // Removing a toast that is no longer listed changes nothing.
    manager->RemoveToast(toast);
    EXPECT_TRUE(manager->lstToastElement.empty());
}

TEST(CountdownFormatTest, TheFormatFollowsTheRemainingTime) {
    using D = CountdownText::DISPLAY_TYPE;
    struct Case {
        TimeSpan remain;
        D type;
        const char* shown;
    };
    // Three numbers are hours, minutes and seconds; four put days in front. Parts the format has
    // no place for are dropped, and the day count is not padded.
    const Case cases[] = {
        {TimeSpan(0, 4, 5), D::MM_SS, "04:05"},
        {TimeSpan(1, 0, 0), D::MM_SS, "00:00"}, // components, not totals
        {TimeSpan(1, 4, 5), D::HH_MM_SS, "01:04:05"},
        {TimeSpan(1, 0, 0, 0), D::HH_MM_SS, "00:00:00"},
        {TimeSpan(1, 0, 0, 1), D::D_HH_MM_SS, "1D 00:00:01"},
        {TimeSpan(3, 2, 1, 0), D::D_HH_MM_SS, "3D 02:01:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountdownText::Format(c.type, c.remain), c.shown);
}

class CountdownTest : public EngineTest {};

TEST_F(CountdownTest, InitPicksTheFormatAndTheCountEndsWithTheCallback) {
    struct Case {
        TimeSpan remain;
        CountdownText::DISPLAY_TYPE type;
    };
    // Each limit still belongs to the shorter format: exactly one hour picks MM_SS and one second
    // more picks HH_MM_SS, and the same holds at one day.
    const Case cases[] = {
        {TimeSpan(1, 0, 0), CountdownText::DISPLAY_TYPE::MM_SS},
        {TimeSpan(1, 0, 1), CountdownText::DISPLAY_TYPE::HH_MM_SS},
        {TimeSpan(1, 0, 0, 0), CountdownText::DISPLAY_TYPE::HH_MM_SS},
        {TimeSpan(1, 0, 0, 1), CountdownText::DISPLAY_TYPE::D_HH_MM_SS},
    };
    GameObject* go = GameObject::Create("Countdown");
    auto* countdown = go->AddComponent<CountdownText>();
    countdown->target = go->AddComponent<Text>();
    for (const Case& c : cases) {
        countdown->Init(c.remain, {});
        EXPECT_EQ(countdown->displayType, c.type);
        EXPECT_TRUE(countdown->isCounting);
    }

    countdown->Init(TimeSpan(0, 0, 2), {});
    int calls = 0;
    countdown->StartRoutine(countdown->ICountdown(TimeSpan(0, 0, 2), [&calls] { ++calls; }));
    // The routine writes the first text as it starts, before any frame has run.
    EXPECT_EQ(countdown->target->text(), "00:02");
    // One second is 60 frames, and the extra one carries the count past it. After 60 more, 121 in
    // all, both seconds are over: the text is cleared and the callback has run once.
    Frames(61);
    EXPECT_EQ(countdown->target->text(), "00:01");
    Frames(60);
    EXPECT_EQ(countdown->target->text(), "");
    EXPECT_FALSE(countdown->isCounting);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(countdown->startcount, 1);
}

} // namespace
