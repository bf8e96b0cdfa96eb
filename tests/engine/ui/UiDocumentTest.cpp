// UI built from documents: rects listed in any order, after other components, under a canvas made in code.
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

} // namespace
