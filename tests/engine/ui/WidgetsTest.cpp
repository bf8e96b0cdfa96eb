// The widgets of the test screen (content/templates/TestUI.json), operated through scripted input.
#include "UiTestSupport.h"
#include "engine/content/Content.h"

#include <filesystem>

using namespace engine;
using uitest::UiTest;

namespace {

class WidgetsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        screen = Instantiate("Test UI");
        ASSERT_NE(screen, nullptr);
        Frame();
    }
    // The root is an instantiated copy, so its name carries the (Clone) suffix, and the path
    // starts from that name rather than from the template key Test UI.
    static std::string At(const std::string& path) { return "Canvas(Clone)/Panel/" + path; }
    // A fatal ASSERT needs a function returning void, so a missing widget is recorded as a failure
    // with its path and null is returned.
    template <class T> T* Get(const std::string& path) {
        T* t = Find<T>(At(path));
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    // A screen point at a fraction of the widget's rect (0, 0 bottom-left).
    Vector2 PointIn(const std::string& path, Vector2 fraction) {
        // Corner 0 is bottom-left and corner 2 top-right, and the point is interpolated between
        // them. Fractions outside 0 to 1 give points outside the widget, which the slider test
        // uses to drag past the end.
        Vector3 c[4];
        GetRectTransform(Find(At(path)))->GetWorldCorners(c);
        return Vector2(c[0].x + (c[2].x - c[0].x) * fraction.x, c[0].y + (c[2].y - c[0].y) * fraction.y);
    }
    GameObject* screen = nullptr;
};

TEST_F(WidgetsTest, TheTemplateBuildsRectsAndItsButtonClicks) {
    for (GameObject* go : {screen, Find(At("PlayButton")), Find(At("ScrollView/Viewport/Content/Item3"))})
        EXPECT_NE(GetRectTransform(go), nullptr) << go->name();
    // The text keeps its markup as written, and VisibleText gives what is left once the tags are
    // taken out.
    EXPECT_EQ(Get<Text>("PlayButton/Text")->text(), "<b>Play</b>");
    EXPECT_EQ(Get<Text>("PlayButton/Text")->VisibleText(), "Play");
    // The panel fills the screen less 20 px a side; the button sits 600 above its centre.
    Vector2 centre = CentreOf(Find(At("PlayButton")));
    // Equal margins leave the panel's centre at the screen's centre, so x is 1080 / 2 = 540 and y
    // is 1920 / 2 + 600 = 1560.
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 1560, 1e-3f);

    int clicks = 0;
    Get<Button>("PlayButton")->onClick.AddListener([&] { ++clicks; });
    Tap(At("PlayButton"));
    EXPECT_EQ(clicks, 1);
    Tap(At("PlayButton/Text")); // the label lets the pointer through to the button
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndGroupsKeepOneOn) {
    auto* toggle = Get<Toggle>("SoundToggle");
    auto* check = Get<Image>("SoundToggle/Checkmark");
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    EXPECT_TRUE(toggle->isOn());
    // The checkmark is shown and hidden through its tint alpha, so the object can be looked up and
    // read in both states.
    EXPECT_EQ(check->tintColor().a, 1);
    Tap(At("SoundToggle"));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(check->tintColor().a, 0);
    Tap(At("SoundToggle"));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    // The silent setter raises no event, and the next call sets the value already held, which
    // raises none either. The count stays at the two taps.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes.size(), 2u);

    // Two toggles of one group.
    auto* panel = Find("Canvas(Clone)/Panel")->transform();
    auto* group = panel->gameObject()->AddComponent<ToggleGroup>();
    Toggle* a = MakeImage("A", panel, {-300, -800}, {100, 100})->gameObject()->AddComponent<Toggle>();
    Toggle* b = MakeImage("B", panel, {300, -800}, {100, 100})->gameObject()->AddComponent<Toggle>();
    // Switched off before it joins, so that the group does not begin with both toggles on.
    b->SetIsOnWithoutNotify(false);
    a->SetGroup(group);
    b->SetGroup(group);
    Tap(b->gameObject());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    Tap(b->gameObject()); // the only one on stays on
    EXPECT_TRUE(b->isOn());
    // The same tap that was refused a moment ago now switches the last toggle off, because the
    // group lets itself become empty.
    group->allowSwitchOff = true;
    Tap(b->gameObject());
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndReportsValues) {
    auto* slider = Get<Slider>("VolumeSlider");
    auto* fill = Get<RectTransform>("VolumeSlider/Fill Area/Fill");
    auto* handle = Get<RectTransform>("VolumeSlider/Handle Slide Area/Handle");
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The value is drawn through anchors: the fill's right anchor sits at the value's fraction of
    // the range, so the bar resizes with its parent.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);

    // With a range of 0 to 1, a tap a quarter of the way along gives 0.25, and the same number
    // must reach the fill's and the handle's anchors.
    Tap(PointIn("VolumeSlider", {0.25f, 0.5f}));
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-4f);
    EXPECT_NEAR(handle->anchorMin().x, 0.25f, 1e-4f);
    EXPECT_NEAR(CentreOf(handle->gameObject()).x, PointIn("VolumeSlider", {0.25f, 0.5f}).x, 1e-2f);

    Drag(PointIn("VolumeSlider", {0.25f, 0.5f}), PointIn("VolumeSlider", {1.5f, 0.5f}), 5); // past the end
    EXPECT_FLOAT_EQ(slider->value(), 1);
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 1);

    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    const Case cases[] = {
        {"clamped high", 0, 1, false, 5, 1},
        {"clamped low", 0, 1, false, -1, 0},
        {"whole numbers round", 0, 10, true, 3.4f, 3},
        {"reversed range", 10, 0, false, 4, 4},
    };
    // The cases run on one slider, so each sets the range and the rounding again, and does so
    // before the value that is judged against them. In the reversed range 4 lies between 10 and 0
    // and is kept.
    for (const Case& c : cases) {
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.name;
    }
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // 0.33 of a range of 10 is 3.3, which rounds to 3.
    Tap(PointIn("VolumeSlider", {0.33f, 0.5f}));
    EXPECT_FLOAT_EQ(slider->value(), 3);
    std::size_t before = values.size();
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(values.size(), before);
    slider->SetInteractable(false);
    // On a working slider this tap would give 9. The 7 set silently above must survive it.
    Tap(PointIn("VolumeSlider", {0.9f, 0.5f}));
    EXPECT_FLOAT_EQ(slider->value(), 7);
}

class ScrollViewTest : public WidgetsTest {
protected:
    ScrollRect* scroll() { return Get<ScrollRect>("ScrollView"); }
    RectTransform* content() { return Get<RectTransform>("ScrollView/Viewport/Content"); }
};

TEST_F(ScrollViewTest, LaysOutItsItemsAndStartsAtTheTop) {
    // 6 items of 150 with 10 between and 10 of padding around.
    EXPECT_FLOAT_EQ(content()->rect().height, 970);
    // The normalized position counts from the bottom: 1 is the top of the content and 0 its end.
    EXPECT_FLOAT_EQ(scroll()->verticalNormalizedPosition(), 1);
    auto* item1 = Get<RectTransform>("ScrollView/Viewport/Content/Item1");
    EXPECT_FLOAT_EQ(item1->rect().width, 580); // the row's width less padding
    Vector3 c[4], view[4];
    item1->GetWorldCorners(c);
    Get<RectTransform>("ScrollView/Viewport")->GetWorldCorners(view);
    // Corner 1 is the top-left. Item1 lies below the padding of 10 and one full step, 150 of item
    // plus 10 of spacing.
    EXPECT_NEAR(c[1].y, view[1].y - 10 - 160, 1e-3f);
    EXPECT_NEAR(c[0].x, view[0].x + 10, 1e-3f);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAndReportsThePosition) {
    std::vector<Vector2> reported;
    scroll()->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
    Vector2 from = PointIn("ScrollView", {0.5f, 0.3f});
    // Without inertia the content does not coast after the release, so the distance moved can be
    // compared with the drag exactly.
    scroll()->inertia = false;
    Play(InputScript().Drag(from, from + Vector2(40, 200), 10));
    // The content follows the finger from where the drag began (past the threshold), up only.
    float moved = content()->anchoredPosition().y;
    EXPECT_NEAR(moved, 200 - 20, 1e-2f);
    // The drag also went 40 px to the right, and the content must not follow it sideways.
    EXPECT_FLOAT_EQ(content()->anchoredPosition().x, 0);
    // 470 is the scroll range, the 970 of content less the 500 that the viewport shows. A move of
    // 180 gives 1 - 180 / 470, about 0.617.
    EXPECT_NEAR(scroll()->verticalNormalizedPosition(), 1 - moved / 470, 1e-4f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, scroll()->verticalNormalizedPosition(), 1e-4f);

    scroll()->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content()->anchoredPosition().y, 470, 1e-3f);
    // Halfway through the range is 470 x 0.5 = 235.
    scroll()->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(content()->anchoredPosition().y, 235, 1e-3f);
}

TEST_F(ScrollViewTest, AReleasedFlingCoastsAndStops) {
    Vector2 from = PointIn("ScrollView", {0.5f, 0.2f});
    // Played directly and not through the fixture's Play, so that the test counts the frames
    // itself and can look at the content soon after the release.
    InputScript().Drag(from, from + Vector2(0, 240), 4).Play();
    Frames(6);
    EXPECT_GT(scroll()->velocity().y, 0);
    float released = content()->anchoredPosition().y;
    Frames(5);
    EXPECT_GT(content()->anchoredPosition().y, released);
    scroll()->StopMovement();
    float stopped = content()->anchoredPosition().y;
    Frames(5);
    // Past the bottom bound the elastic edge pulls back; otherwise it stays put.
    EXPECT_LE(content()->anchoredPosition().y, std::max(stopped, 470.0f) + 1e-3f);
    // Long enough for the elastic edge to bring the content back inside its bound, with half a
    // pixel allowed for settling.
    Frames(120);
    EXPECT_EQ(scroll()->velocity(), Vector2::zero);
    EXPECT_LE(content()->anchoredPosition().y, 470 + 0.5f);
}

TEST_F(ScrollViewTest, ElasticEdgeReturnsAfterAnOverdrag) {
    Vector2 from = PointIn("ScrollView", {0.5f, 0.8f});
    // The content already rests at its top, anchored y 0, so a downward drag makes y negative.
    InputScript().Drag(from, from - Vector2(0, 300), 6).Play(); // pulls the top down, past the bound
    Frames(7);
    EXPECT_LT(content()->anchoredPosition().y, 0);
    EXPECT_GT(content()->anchoredPosition().y, -280); // rubber-banded, not followed 1:1
    Frames(120);
    EXPECT_NEAR(content()->anchoredPosition().y, 0, 0.5f);
    EXPECT_NEAR(scroll()->verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollViewTest, ItemsClickOnlyWhereTheViewShowsThem) {
    int first = 0, hidden = 0;
    Get<Button>("ScrollView/Viewport/Content/Item0")->onClick.AddListener([&] { ++first; });
    Get<Button>("ScrollView/Viewport/Content/Item5")->onClick.AddListener([&] { ++hidden; });
    Tap(At("ScrollView/Viewport/Content/Item0"));
    // Item5 begins 10 + 5 x 160 = 810 below the content's top, while the viewport shows the first
    // 500, so this tap must not reach its button.
    Tap(At("ScrollView/Viewport/Content/Item5")); // below the viewport: clipped
    EXPECT_EQ(first, 1);
    EXPECT_EQ(hidden, 0);
    Vector2 on = CentreOf(Find(At("ScrollView/Viewport/Content/Item0")));
    // The press and the release both belong to Item0's area as the content follows the finger, so
    // it is the drag that has to cancel the click.
    Play(InputScript().Drag(on, on + Vector2(0, 60), 4)); // a scroll, not a click
    EXPECT_EQ(first, 1);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextWhileFocused) {
    auto* field = Get<InputField>("NameField");
    std::vector<std::string> changes, ended;
    field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });

    // TypeText names no field: the text goes to whichever one has the focus, and is dropped when
    // none has.
    InputField::TypeText("ignored"); // nothing focused
    EXPECT_EQ(field->text(), "");
    Tap(At("NameField"));
    EXPECT_TRUE(field->isFocused());
    // The first piece is 4 characters, so 8 of the second still fit under the limit of 12. The
    // accented letters take more than one byte each, so a limit in bytes would cut the text
    // sooner.
    InputField::TypeText("Chào");
    InputField::TypeText(" bạn, và mọi người");
    EXPECT_EQ(field->text(), "Chào bạn, và"); // 12 characters, not bytes
    EXPECT_EQ(Get<Text>("NameField/Text")->text(), "Chào bạn, và");
    // One press must remove the whole accented letter, not one byte of it.
    Play(InputScript().KeyPress(KeyCode::Backspace));
    EXPECT_EQ(field->text(), "Chào bạn, v");
    EXPECT_EQ(changes.back(), "Chào bạn, v");
    Tap(At("PlayButton")); // focus moves away: the edit ends
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Chào bạn, v"}));
    // Text set from code is held to the same 12 characters, and the field need not be focused.
    field->SetText("Name too long for it");
    EXPECT_EQ(field->text(), "Name too lon");
}

} // namespace
