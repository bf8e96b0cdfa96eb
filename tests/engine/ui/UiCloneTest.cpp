/*
 * Copies live UI objects under the same canvas with Instantiate and checks what the copies hold.
 * One test reads the rect and button back from the copy. The other moves a copy through its plain
 * transform before a layout pass, then calls RefreshTree to check that layout keeps the move.
 */
#include "EngineFixture.h"
#include "UiTestSupport.h"

using namespace engine;

namespace {

class UiCloneTest : public EngineTest {};

TEST_F(UiCloneTest, CopyOfALiveWidgetKeepsItsRectAndButton) {
    GameObject* canvasObject = CreateUIObject("Canvas", nullptr);
    canvasObject->AddComponent<Canvas>();
    GameObject* item = CreateUIObject("Item", canvasObject->transform());
    auto* rect = GetRectTransform(item);
    rect->SetSizeDelta(Vector2(120, 40));
    rect->SetAnchoredPosition(Vector2(10, 20));
    item->AddComponent<Image>();
    auto* button = item->AddComponent<Button>();
    button->SetTargetGraphic(item->GetComponent<Image>());

    GameObject* copy = Instantiate(item, canvasObject->transform());
    ASSERT_NE(copy, nullptr);
    auto* copyRect = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->sizeDelta(), Vector2(120, 40));
    EXPECT_EQ(copyRect->anchoredPosition(), Vector2(10, 20));
    auto* copyButton = copy->GetComponent<Button>();
    ASSERT_NE(copyButton, nullptr);
    // The copy's button points at the copy's image, not the original's.
    EXPECT_EQ(copyButton->targetGraphic(), copy->GetComponent<Image>());
}

TEST_F(UiCloneTest, AMoveOfAFreshCopyBeforeItsFirstLayoutIsKept) {
    GameObject* canvasObject = CreateUIObject("Canvas", nullptr);
    canvasObject->AddComponent<Canvas>();
    GetRectTransform(canvasObject)->SetSizeDelta(Vector2(1080, 1920));
    GameObject* item = CreateUIObject("Toast", canvasObject->transform());
    GetRectTransform(item)->SetAnchoredPosition(Vector2(0, 100));

    GameObject* copy = Instantiate(item, canvasObject->transform());
    // This goes through the plain transform, so it must be carried over into the anchored
    // position. With the anchors at the parent's centre, local y 540 is also anchored y 540,
    // replacing the 100 copied from the original.
    copy->transform()->SetLocalPosition(Vector3(0, 540, 0));
    GetRectTransform(copy)->RefreshTree();
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(0, 540, 0));
    EXPECT_EQ(GetRectTransform(copy)->anchoredPosition(), Vector2(0, 540));
}

} // namespace
