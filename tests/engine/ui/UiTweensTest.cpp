// UI tweens reach their end values and die with their targets.
#include "UiTestSupport.h"
#include "engine/tween/Tweens.h"

#include <functional>

using namespace engine;
using uitest::UiTest;

namespace {

class UiTweensTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        BuildScreen();
    }
    // Kept apart from SetUp because the destroy loop needs a fresh screen after each case. It
    // reassigns the members, so code that reads them later sees the new objects.
    void BuildScreen() {
        canvas = MakeCanvas();
        image = MakeImage("Image", canvas->transform(), {0, 0}, {100, 100});
        // Starts the fill away from the 0.75 that the fill case ends at, so its end check cannot
        // hold before the tween has run.
        image->SetFillAmount(0);
        text = MakeRect("Label", canvas->transform())->gameObject()->AddComponent<Text>();
        group = canvas->gameObject()->AddComponent<CanvasGroup>();
        rect = GetRectTransform(image);
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    CanvasGroup* group = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(UiTweensTest, EachReachesItsEndAndDiesWithItsTarget) {
    Color red(1, 0, 0, 1);
    struct Case {
        const char* name;
        std::function<Tween()> start;
        std::function<bool()> atEnd;
        std::function<Object*()> target;
    };
    // The lambdas reach the widgets through the fixture's members when they are called, not when
    // the table is built. The same table therefore still works after BuildScreen has replaced the
    // widgets.
    const Case cases[] = {
        {"canvas group fade", [&] { return UiTweens::Fade(group, 0.25f, 0.5f); },
         [&] { return group->alpha() == 0.25f; }, [&]() -> Object* { return group; }},
        {"image fade", [&] { return UiTweens::Fade(image, 0, 0.5f); }, [&] { return image->color().a == 0; },
         [&]() -> Object* { return image; }},
        {"text fade", [&] { return UiTweens::Fade(text, 0.5f, 0.5f); },
         [&] { return text->color().a == 0.5f; }, [&]() -> Object* { return text; }},
        {"graphic colour", [&] { return UiTweens::Color(static_cast<Graphic*>(text), red, 0.5f); },
         [&] { return text->color() == red; }, [&]() -> Object* { return text; }},
        {"image colour", [&] { return UiTweens::Color(image, red, 0.5f); },
         [&] { return image->color() == red; }, [&]() -> Object* { return image; }},
        {"fill amount", [&] { return UiTweens::FillAmount(image, 0.75f, 0.5f); },
         [&] { return image->fillAmount() == 0.75f; }, [&]() -> Object* { return image; }},
        {"anchored position",
         [&] {
             return UiTweens::AnchorPos(rect, {30, -40}, 0.5f);
         },
         [&] { return rect->anchoredPosition() == Vector2(30, -40); }, [&]() -> Object* { return rect; }},
        {"anchored x", [&] { return UiTweens::AnchorPosX(rect, 70, 0.5f); },
         [&] { return rect->anchoredPosition().x == 70; }, [&]() -> Object* { return rect; }},
        {"anchored y", [&] { return UiTweens::AnchorPosY(rect, -70, 0.5f); },
         [&] { return rect->anchoredPosition().y == -70; }, [&]() -> Object* { return rect; }},
        {"size",
         [&] {
             return UiTweens::SizeDelta(rect, {10, 20}, 0.5f);
         },
         [&] { return rect->sizeDelta() == Vector2(10, 20); }, [&]() -> Object* { return rect; }},
    };
    // The cases share one screen, so each starts from what the earlier ones left. The image fade
    // leaves alpha at 0 and the image colour case brings it back to 1; anchored x runs from 30 to
    // 70.
    for (const Case& c : cases) {
        Tween t = c.start();
        // Ten frames must fall inside the 0.5 s tween, and the forty reached below must lie past
        // its end.
        Frames(10);
        EXPECT_TRUE(t.IsActive()) << c.name;
        EXPECT_FALSE(c.atEnd()) << c.name << " ended early";
        EXPECT_TRUE(Tweens::IsTweening(c.target())) << c.name;
        Frames(30);
        EXPECT_TRUE(c.atEnd()) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }

    for (const Case& c : cases) {
        Tween t = c.start();
        Frame();
        // The targets in the table are components, which makes the cast valid. For the canvas
        // group the object is the canvas itself, so the whole screen goes with it.
        Destroy(static_cast<Component*>(c.target())->gameObject());
        Frame(); // destroyed at the end of this frame
        Frames(40);
        EXPECT_FALSE(t.IsActive()) << c.name;
        // The count covers tweens on other objects too, so one left over from an earlier case
        // would also show up here.
        EXPECT_EQ(Tweens::ActiveCount(), 0) << c.name;
        // Build the screen again for the next case.
        ClearCanvases();
        // The members still point at destroyed objects until this call sets them again.
        BuildScreen();
    }
}

} // namespace
