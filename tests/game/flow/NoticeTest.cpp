// The in-game screen manager's notice popup (the real template), its notice line and its screens switch.
#include "ScreenManagerSupport.h"
#include "engine/ui/UiTestSupport.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UINotice.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Opens notices through a screen manager on a bare canvas, with the real content loaded but no
// game manager running.
class NoticeTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        manager = flowtest::AddScreenManager(MakeCanvas());
    }
    void TearDown() override {
        // Gives popups hidden at the end of a test time to be destroyed while their content is
        // still loaded.
        Frames(2);
        Catalog::Unload();
        UiTest::TearDown();
    }
    // Runs up to five frames for the load. An empty `no` gives a notice without a cancel button.
    // The result is null if the load has not ended, so callers check it before use.
    UINotice* OpenNotice(UINotice::Action yes, UINotice::Action no) {
        Task<UINotice*> task = manager->OpenPopupNotice("NOTICE", "No videos available.", yes, no);
        for (int i = 0; i < 5 && !task.IsDone(); ++i)
            Frame();
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result() : nullptr;
    }

    UIGamePlayManager* manager = nullptr;
};

TEST_F(NoticeTest, EachButtonRunsItsOwnActionOnceAndCloses) {
    struct Case {
        const char* name;
        bool withCancel;
        const char* press; // button path under the dialog canvas
        int yes, no;
    };
    const Case cases[] = {
        {"confirm without cancel", false, "ButtonConfirm", 1, 0},
        {"confirm with cancel", true, "ButtonConfirm", 1, 0},
        {"cancel", true, "ButtonCancel", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int yes = 0, no = 0;
        UINotice::Action noAction;
        if (c.withCancel) noAction = [&no] { ++no; };
        Ref<UINotice> notice = OpenNotice([&yes] { ++yes; }, noAction);
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->txtTitle->text(), "NOTICE");
        EXPECT_EQ(notice->txtMessage->text(), "No videos available.");
        EXPECT_EQ(notice->btnCancel->gameObject()->activeSelf(), c.withCancel);

        Tap("Canvas/Dialog/UI Popup NOTICE(Clone)/Panel/" + std::string(c.press));
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_FALSE(notice); // destroyed
        EXPECT_TRUE(manager->lstUI.empty());
    }
}

TEST_F(NoticeTest, AnActionRunsOnceEvenWhenConfirmedAgainFromInsideIt) {
    int yes = 0;
    // Declared before the action, which captures it by reference: it is filled by the time the
    // button is pressed.
    UINotice* notice = nullptr;
    notice = OpenNotice(
        [&] {
            ++yes;
            notice->ClickConfirm();
        },
        {});
    ASSERT_NE(notice, nullptr);
    // This click runs the action, which clicks again from inside. The popup has to let go of the
    // action before calling it, or the inner click would run it again without end; so `yes` stops
    // at 1.
    notice->ClickConfirm();
    EXPECT_EQ(yes, 1);
}

TEST_F(NoticeTest, ANoticeKeptInTheSceneForgetsItsActionsWhenHidden) {
    int yes = 0;
    Ref<UINotice> notice = OpenNotice([&yes] { ++yes; }, {});
    ASSERT_TRUE(notice);
    // Without the flag, Hide would destroy the popup and there would be nothing left to confirm
    // below.
    notice->KeepInScene = true;
    notice->Hide();
    EXPECT_FALSE(notice->Confirm);
    notice->gameObject()->SetActive(true);
    notice->ClickConfirm();
    EXPECT_EQ(yes, 0);
}

TEST_F(NoticeTest, ASecondNoticeLineRestartsTheAnimationWithItsOwnText) {
    // The bare canvas has no notice line, so one is built with the group that fades and the text
    // that changes.
    GameObject* line = CreateUIObject("Noti", manager->transform());
    manager->notiGroup = line->AddComponent<CanvasGroup>();
    manager->notiTxt = line->AddComponent<Text>();

    manager->OpenNoti("first");
    Frames(60); // 1 s: popped in, holding
    EXPECT_EQ(line->transform()->localScale(), Vector3::one);
    // The first line is still holding here. The restart shows in the call itself, before any
    // frame: new text, scale back to zero, full alpha.
    manager->OpenNoti("second");
    EXPECT_EQ(manager->notiTxt->text(), "second");
    EXPECT_EQ(line->transform()->localScale(), Vector3::zero);
    EXPECT_FLOAT_EQ(manager->notiGroup->alpha(), 1);

    // The parts add up to 1.45 s and ninety frames are 1.5 s, so the sequence is over by three
    // frames.
    Frames(90); // 0.2 s pop, 1 s hold, 0.25 s slide and fade
    EXPECT_FALSE(manager->notiSeq.IsActive());
    EXPECT_FLOAT_EQ(manager->notiGroup->alpha(), 0);
    EXPECT_NEAR(line->transform()->localPosition().y, 30, 1e-3);
}

TEST_F(NoticeTest, LoadDataPublishesTheManagerAndAppliesTheScreensSwitch) {
    // Adding the manager does not publish it; LoadData does, so Instance() is null until then.
    EXPECT_EQ(UIGamePlayManager::Instance(), nullptr);
    CanvasGroup* group = CreateUIObject("Screens", manager->transform())->AddComponent<CanvasGroup>();
    manager->canvasGroups.emplace_back(group);
    // The switch hides through alpha and leaves `interactable` as it was.
    manager->SetActiveUI(false);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_TRUE(group->interactable);
    manager->LoadData(); // no game manager: the screens show
    EXPECT_EQ(UIGamePlayManager::Instance(), manager);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

} // namespace
