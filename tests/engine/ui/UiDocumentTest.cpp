// UI built from documents: rects listed in any order, after other components, under a canvas made in code;
// moves made to a fresh copy before its first layout.
#include "UiTestSupport.h"
#include "engine/content/Content.h"

#include <filesystem>

using namespace engine;
using uitest::UiTest;

namespace {

class UiDocumentTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "tests/content/ui", &error))
            << error;
    }
};

TEST_F(UiDocumentTest, RectsListedOutOfOrderLayOutUnderTheirParents) {
    Canvas* canvas = MakeCanvas();
    GameObject* popup = Instantiate("Scrambled Popup", canvas->transform());
    ASSERT_NE(popup, nullptr);
    for (const char* path :
         {"Canvas/Popup(Clone)", "Canvas/Popup(Clone)/Window", "Canvas/Popup(Clone)/Window/Close"})
        ASSERT_NE(GetRectTransform(Find(path)), nullptr) << path;
    // The popup stretches over the canvas whatever position its document gave.
    EXPECT_EQ(GetRectTransform(popup)->rect().size(), Vector2(1080, 1920));
    EXPECT_EQ(Vector2(popup->transform()->position()), Vector2(540, 960));
    // The window sits 100 above the centre; the close button in its top-right corner.
    Vector3 c[4];
    GetRectTransform(Find("Canvas/Popup(Clone)/Window/Close"))->GetWorldCorners(c);
    EXPECT_EQ(Vector2(c[2]), Vector2(540 + 300 - 10, 960 + 100 + 200 - 10));
    EXPECT_EQ(Vector2(c[0]), Vector2(540 + 300 - 90, 960 + 100 + 200 - 90));

    int closed = 0;
    Find<Button>("Canvas/Popup(Clone)/Window/Close")->onClick.AddListener([&] { ++closed; });
    Tap("Canvas/Popup(Clone)/Window/Close");
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(Find("Canvas/Popup(Clone)/Window/Close")), 0.5f);
}

TEST_F(UiDocumentTest, AFreshCopyKeepsAMoveToTheOriginAndOnlyAMove) {
    // The document gives the panel an anchored position and no plain one.
    const struct {
        const char* change;
        void (*apply)(Transform*);
        Vector2 anchored;
    } cases[] = {
        {"none", [](Transform*) {}, Vector2(120, -80)},
        {"position to the origin", [](Transform* t) { t->SetLocalPosition(Vector3::zero); }, Vector2::zero},
        {"position elsewhere", [](Transform* t) { t->SetLocalPosition(Vector3(5, 6, 0)); }, Vector2(5, 6)},
        {"scale as it was", [](Transform* t) { t->SetLocalScale(Vector3::one); }, Vector2(120, -80)},
    };
    Canvas* canvas = MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        GameObject* panel = Instantiate("Offset Panel", canvas->transform());
        ASSERT_NE(panel, nullptr);
        c.apply(panel->transform());
        RectTransform* rt = GetRectTransform(panel);
        rt->SetSizeDelta(Vector2::zero); // a layout
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
        EXPECT_EQ(Vector2(rt->localPosition()), c.anchored);
        Destroy(panel);
    }
}

} // namespace
