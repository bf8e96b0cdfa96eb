// The GL driver draws the canvases: images of every kind, text, masks, canvas groups, sorting and the
// camera render modes, read back from a hidden 128 x 128 window.
#include "GlUiTestSupport.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <fstream>
#include <functional>

using namespace engine;

namespace {

// Builds small UI scenes on a root canvas, draws them through the GL driver and checks the pixels
// read back; two tests ask Font for faces and glyphs directly. Positions are window pixels from
// the bottom-left corner, with y going up. SetUp makes the canvas that Box and Label fill, Draw
// renders it, and At and CountLit then read the result. Tests that loop over cases destroy each
// case's objects at the end of the round, so that the next one starts from an empty canvas.
// CornerSprite turns one drawn frame into a texture asset, which ties it to the catalog that
// TearDown unloads.
class UiDrawTest : public uitest::GlUiTest<128, 128> {
protected:
    // A root overlay canvas of screen pixels.
    Canvas* canvas = nullptr;
    // A skip raised in the base SetUp returns only from that function, so it has to be asked for
    // again here before a canvas is made. On a skipped test canvas stays null, and gtest does not
    // run the test body.
    void SetUp() override {
        GlUiTest<128, 128>::SetUp();
        if (IsSkipped()) return;
        canvas = MakeCanvas();
    }
    // A rect with its bottom-left corner at (x, y) from the parent's bottom-left.
    static RectTransform* Place(const char* name, Transform* parent, float x, float y, float w, float h) {
        // Both anchors sit on the parent's bottom-left point, so the size stays w by h whatever
        // the parent's size is. The zero pivot makes the anchored position that of the rect's own
        // bottom-left corner.
        RectTransform* rt = MakeRect(name, parent, {}, {w, h});
        rt->SetAnchorMin(Vector2::zero);
        rt->SetAnchorMax(Vector2::zero);
        rt->SetPivot(Vector2::zero);
        rt->SetAnchoredPosition(Vector2(x, y));
        return rt;
    }
    // Without a sprite the image is a plain rectangle of its colour, with edges on whole pixels
    // when the numbers are whole. That is what lets tests expect exact pixel counts.
    static Image* Box(Transform* parent, float x, float y, float w, float h, Color color) {
        auto* image = Place("Box", parent, x, y, w, h)->gameObject()->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
    // Sets only the string and the size; wrapping, overflow and alignment keep the component's
    // defaults, which some tests check and others change afterwards.
    static Text* Label(Transform* parent, float x, float y, float w, float h, const std::string& s,
                       int size) {
        auto* text = Place("Label", parent, x, y, w, h)->gameObject()->AddComponent<Text>();
        text->SetText(s);
        text->fontSize = size;
        return text;
    }
    // A 128 x 128 picture drawn by the UI itself, corners red (bottom left), green (bottom right), blue
    // (top left) and yellow (top right), 32 pixels each, grey elsewhere; kept as a whole-picture sprite.
    // Clears the canvases and makes a fresh one.
    Sprite* CornerSprite() {
        // The grey box comes first because later siblings draw over earlier ones; added last, it
        // would cover the four corners.
        Box(canvas->transform(), 0, 0, 128, 128, Color(0.5f, 0.5f, 0.5f));
        Box(canvas->transform(), 0, 0, 32, 32, Color::red);
        Box(canvas->transform(), 96, 0, 32, 32, Color::green);
        Box(canvas->transform(), 0, 96, 32, 32, Color::blue);
        Box(canvas->transform(), 96, 96, 32, 32, Color::yellow);
        Draw();
        std::filesystem::create_directories(content / "textures");
        // Saves the frame just drawn, so Draw has to come first, and the textures folder must
        // already exist. The file name must match the one written into Corners.json below.
        if (!GlRenderer::WriteScreenshot(content / "textures/corners.png", kWidth, kHeight, nullptr))
            return nullptr;
        // The stream is a temporary that closes at the end of its statement, so both JSON files
        // are complete on disk before Catalog::Load reads them. The names form a chain: the key
        // "Corners" leads to Corners.json, which leads to the PNG.
        std::ofstream(content / "catalog.json")
            << R"({"Corners": {"kind": "asset", "path": "Corners.json"}})";
        std::ofstream(content / "Corners.json")
            << R"({"type": "Texture", "fields": {"width": 128, "height": 128, "file": "textures/corners.png"}})";
        if (!Catalog::Load(content.Path())) return nullptr;
        // The boxes that made the picture must go, or they would show behind the test's own
        // images. The old canvas goes with them, so callers must read the canvas member again
        // after this call.
        ClearCanvases();
        canvas = MakeCanvas();
        sprite.texture.SetKey("Corners");
        sprite.rect = Rect(0, 0, 128, 128);
        // Points at the fixture's own member, so the caller does not own it. Null means the
        // screenshot or the catalog failed, which callers check with ASSERT_NE before use.
        return &sprite;
    }
    // Undoes the set-up in reverse: first the catalog, then the base fixture. gtest also calls
    // this for a skipped test, so Unload can run when no catalog was loaded.
    void TearDown() override {
        Catalog::Unload();
        uitest::GlUiTest<128, 128>::TearDown();
    }
    // Holds the catalog, the asset description and the picture. As a member it outlives TearDown,
    // so the folder is still there while the catalog is unloaded.
    testsupport::TempDir content;
    // Images are given its address, so it must live as long as they can be drawn. gtest builds a
    // new fixture for each test, so a border or pixelsPerUnit set in one test does not reach
    // another.
    Sprite sprite;
};

// Slicing must stretch only the middle. At 80 wide, plain stretching would shrink a corner to 32 *
// 80 / 128 = 20 pixels, and the probe 27 pixels in would read grey instead of the corner's colour.
TEST_F(UiDrawTest, ASlicedImageKeepsItsCornersAtTwoSizes) {
    Sprite* sprite = CornerSprite();
    ASSERT_NE(sprite, nullptr);
    // The border equals the 32-pixel corners of the picture. Both sizes below exceed 64 in each
    // direction, so the borders fit unshrunk: 80 x 72 leaves a middle of 16 x 8.
    sprite->border = Vector4(32, 32, 32, 32);

    struct Size {
        float w, h;
    };
    for (Size size : {Size{80, 72}, Size{124, 110}}) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        Image* image = Box(canvas->transform(), 2, 3, size.w, size.h, Color::white);
        image->SetSprite(sprite);
        image->type = Image::Type::Sliced;
        Draw();
        // x1 and y1 lie one past the last pixel, hence the extra -1 in the probes from the right
        // and the top: for width 80, x1 is 82 and d = 4 reads column 77.
        const int x0 = 2, y0 = 3, x1 = 2 + static_cast<int>(size.w), y1 = 3 + static_cast<int>(size.h);
        // Each corner keeps its 32 pixels; just past it the edge is grey.
        for (int d : {4, 27}) {
            EXPECT_TRUE(Near(At(x0 + d, y0 + d), Color::red)) << d << " " << Show(At(x0 + d, y0 + d));
            EXPECT_TRUE(Near(At(x1 - 1 - d, y0 + d), Color::green))
                << d << " " << Show(At(x1 - 1 - d, y0 + d));
            EXPECT_TRUE(Near(At(x0 + d, y1 - 1 - d), Color::blue))
                << d << " " << Show(At(x0 + d, y1 - 1 - d));
            EXPECT_TRUE(Near(At(x1 - 1 - d, y1 - 1 - d), Color::yellow))
                << d << " " << Show(At(x1 - 1 - d, y1 - 1 - d));
        }
        // 37 is five pixels past the 32-pixel corner, along the bottom edge here and up the left
        // edge on the next line.
        EXPECT_TRUE(Near(At(x0 + 37, y0 + 4), Color(0.5f, 0.5f, 0.5f))) << Show(At(x0 + 37, y0 + 4));
        EXPECT_TRUE(Near(At(x0 + 4, y0 + 37), Color(0.5f, 0.5f, 0.5f))) << Show(At(x0 + 4, y0 + 37));
        EXPECT_TRUE(Near(At((x0 + x1) / 2, (y0 + y1) / 2), Color(0.5f, 0.5f, 0.5f)));
        DestroyImmediate(image->gameObject());
    }
}

// With tiles of 64 the 128 x 96 image holds two columns and one and a half rows. Each tile's
// coloured corners are 16 pixels wide, so x = 4 and 68 hit red, and 56 further on, at 60 and 124,
// lies green.
TEST_F(UiDrawTest, ATiledImageRepeatsItsSpriteAndCutsTheLastTiles) {
    Sprite* sprite = CornerSprite();
    ASSERT_NE(sprite, nullptr);
    sprite->pixelsPerUnit = 200; // 64 canvas units a tile
    Image* image = Box(canvas->transform(), 0, 0, 128, 96, Color::white);
    image->SetSprite(sprite);
    image->type = Image::Type::Tiled;
    Draw();
    for (int x : {4, 68}) {
        EXPECT_TRUE(Near(At(x, 4), Color::red)) << x << " " << Show(At(x, 4));
        EXPECT_TRUE(Near(At(x + 56, 4), Color::green)) << x << " " << Show(At(x + 56, 4));
        EXPECT_TRUE(Near(At(x, 68), Color::red)) << x << " " << Show(At(x, 68)); // the cut row's bottom
        // Row 90 is 26 pixels up in the second row of tiles, between the bottom corners (up to 16)
        // and the top ones (from 48), so it is grey.
        EXPECT_TRUE(Near(At(x + 24, 90), Color(0.5f, 0.5f, 0.5f))) << x << " " << Show(At(x + 24, 90));
    }
    // The image ends at row 96, so a full second row of tiles would light this pixel.
    EXPECT_FALSE(At(64, 100).Lit()) << Show(At(64, 100));
}

TEST_F(UiDrawTest, AFilledImageAtAQuarterCoversItsShareOfItsRect) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        float area; // share of the rect: a quarter, or a quarter of the angle from a corner or edge
        Vector2 filled, empty; // points of the rect (0..1) inside and outside the fill
    };
    // Each pair of points tells the right origin and direction from a wrong one that covers the
    // same area. A quarter clockwise from the top is the top-right quadrant, so (0.7, 0.7) is lit
    // and its mirror (0.3, 0.7) is not.
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, 0.25f, {0.1f, 0.5f}, {0.4f, 0.5f}},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.25f, {0.9f, 0.5f}, {0.6f, 0.5f}},
        {"vertical from the top", Image::FillMethod::Vertical, 1, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
        {"radial 360 from the top", Image::FillMethod::Radial360, 2, 0.25f, {0.7f, 0.7f}, {0.3f, 0.7f}},
        {"radial 360 from the left", Image::FillMethod::Radial360, 3, 0.25f, {0.3f, 0.7f}, {0.3f, 0.3f}},
        // 22.5 degrees from the left edge around the bottom-left corner: tan(22.5) / 2 of the square.
        {"radial 90 from the bottom left",
         Image::FillMethod::Radial90,
         0,
         0.2071f,
         {0.1f, 0.9f},
         {0.9f, 0.2f}},
        // 45 degrees from the bottom edge's left half around its middle.
        {"radial 180 from the bottom", Image::FillMethod::Radial180, 0, 0.125f, {0.1f, 0.2f}, {0.9f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = Box(canvas->transform(), 14, 14, 100, 100, Color::white);
        image->type = Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = true;
        image->SetFillAmount(0.25f);
        Draw();
        const Counts lit = CountLit(14, 14, 114, 114);
        EXPECT_EQ(lit.outside, 0);
        // The rect has 100 x 100 pixels, so a share of 0.2071 expects 2071 lit ones. The slack of
        // 120 allows for pixels cut by a slanted edge, about one per row.
        EXPECT_NEAR(lit.inside, 10000 * c.area, 120);
        // Maps a point of the rect to a window pixel: 0.5 gives 14 + 50 = 64. Coordinates must
        // stay below 1, since 1 is already the first pixel outside.
        auto at = [&](Vector2 p) {
            return At(14 + static_cast<int>(p.x * 100), 14 + static_cast<int>(p.y * 100));
        };
        EXPECT_TRUE(at(c.filled).Lit()) << Show(at(c.filled));
        EXPECT_FALSE(at(c.empty).Lit()) << Show(at(c.empty));
        DestroyImmediate(image->gameObject());
    }
}

TEST_F(UiDrawTest, PreserveAspectFitsTheSpriteInsideItsRect) {
    Sprite wide; // no texture: drawn in the image's colour
    wide.rect = Rect(0, 0, 200, 100);
    Image* image = Box(canvas->transform(), 14, 14, 100, 100, Color::white);
    image->SetSprite(&wide);
    image->preserveAspect = true;
    // With the pivot in the middle, the position must be the centre, 64, to keep the rect at 14 to
    // 114. The 2:1 sprite fills the width and is 50 tall, leaving 25 free rows below and above: 14
    // + 25 = 39 up to 89.
    image->rectTransform()->SetPivot(Vector2(0.5f, 0.5f));
    image->rectTransform()->SetAnchoredPosition(Vector2(64, 64));
    Draw();
    // 100 wide, 50 tall, centred.
    const Counts lit = CountLit(14, 39, 114, 89);
    EXPECT_EQ(lit.outside, 0);
    EXPECT_NEAR(lit.inside, 5000, 150);
}

// The same string goes into an 80 x 60 rect in three ways. At size 16 it is too long for one line,
// so it must wrap, run out at the side or shrink.
TEST_F(UiDrawTest, TextStaysInsideItsRectWrapsAndBestFitShrinksIt) {
    struct Case {
        const char* name;
        std::function<void(Text&)> set;
        bool inside;  // nothing lit outside the rect
        int minLines; // lit rows span at least this many lines (0: not checked)
    };
    const Case cases[] = {
        {"wrapped and truncated", [](Text&) {}, true, 2},
        {"one line that overflows", [](Text& t) { t.horizontalOverflow = HorizontalWrapMode::Overflow; },
         false, 1},
        {"best fit without wrapping",
         [](Text& t) {
             t.horizontalOverflow = HorizontalWrapMode::Overflow;
             t.resizeTextForBestFit = true;
             t.resizeTextMinSize = 4;
             t.resizeTextMaxSize = 30;
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = Label(canvas->transform(), 24, 34, 80, 60, "Xin chào thế giới, hello world", 16);
        // Runs after Label and before Draw, so the first case, which changes nothing, checks the
        // component's defaults.
        c.set(*text);
        Draw();
        const Counts lit = CountLit(24, 34, 104, 94);
        EXPECT_GT(lit.inside, 60);
        if (c.inside) {
            EXPECT_EQ(lit.outside, 0);
        } else {
            EXPECT_GT(lit.outside, 20);
        }
        // Finds the highest and lowest lit rows. The start values are crossed over, so a blank
        // frame gives -1 - 128 + 1 = -128 rows and fails the check below in each case.
        int top = -1, bottom = kHeight;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y).Lit()) top = std::max(top, y), bottom = std::min(bottom, y);
        const float lineHeight = 16 * 1.16f;
        // A line is 16 * 1.16 = 18.56 rows, and 0.6 of one is allowed for because letters do not
        // fill their line. Two lines need at least 1.4 * 18.56, about 26 rows; with minLines 0 the
        // bound is negative and any lit pixel meets it.
        EXPECT_GE(static_cast<float>(top - bottom + 1), lineHeight * (static_cast<float>(c.minLines) - 0.6f))
            << top << " " << bottom;
        if (c.minLines == 1) {
            // Fewer than 27 rows, one and a half lines, shows that the overflowing text did not
            // wrap.
            EXPECT_LT(top - bottom + 1, static_cast<int>(lineHeight * 1.5f));
        }
        DestroyImmediate(text->gameObject());
    }
}

TEST_F(UiDrawTest, MissingGlyphsDrawTheBoxAndAreLoggedOncePerCharacter) {
    // Has to exist before the first Draw, since that is when the missing characters are met and
    // logged.
    LogCapture log;
    Text* text = Label(canvas->transform(), 10, 40, 108, 40, "中 中 日", 24);
    text->alignment = TextAnchor::MiddleCenter;
    // Three frames with the first character twice in the string would give six lines for it, and
    // three for the other, if each use were logged.
    for (int i = 0; i < 3; ++i)
        Draw();
    EXPECT_GT(CountLit(10, 40, 118, 80).inside, 40); // the boxes
    int first = 0, second = 0;
    for (const LogLine& line : log.Lines()) {
        first += line.text.find("U+4E2D") != std::string::npos;
        second += line.text.find("U+65E5") != std::string::npos;
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(UiDrawTest, AFamilyIsFoundByItsPlainOrRegularFileName) {
    Font* bold = Font::Get("Comfortaa", true);
    // Get may hand back another face when the family is not installed, so the name is checked as
    // well as the pointer; otherwise the test would go on with the wrong font.
    if (!bold || bold->name() != "Comfortaa-Bold") GTEST_SKIP() << "Comfortaa is not installed";
    Font* regular = Font::Get("Comfortaa", false);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->name(), "Comfortaa-Regular");
    ASSERT_NE(Font::Get("DejaVuSans", false), nullptr);
    EXPECT_EQ(Font::Get("DejaVuSans", false)->name(), "DejaVuSans");
}

TEST_F(UiDrawTest, GlyphsTheFaceLacksComeFromTheDefaultFamilyOfTheSameWeight) {
    Font* font = Font::Get("Comfortaa", true);
    if (!font || font->name() != "Comfortaa-Bold") GTEST_SKIP() << "Comfortaa Bold is not installed";
    LogCapture log;
    // U+2605 (a star) is in DejaVu Sans Bold only; U+E000 (private use) is in neither.
    const FontGlyph& box = font->Glyph(0xE000);
    const FontGlyph& star = font->Glyph(0x2605);
    EXPECT_TRUE(box.missing);
    EXPECT_FALSE(star.missing);
    EXPECT_GT(star.advance, 0);
    // Comparing with the bold default face shows that the weight is kept as well as the family.
    EXPECT_NEAR(star.advance, Font::Get("DejaVuSans", true)->Glyph(0x2605).advance, 0.01f);
    ASSERT_GT(star.width, 0);
    EXPECT_NE(star.atlasX, box.atlasX); // its own cell in this face's atlas, not the box's
    int inside = 0;
    // Counts the strongly covered pixels in the star's own cell of the atlas, which holds one byte
    // per pixel, row after row. A cell that was reserved but not drawn would count none.
    for (int y = star.atlasY; y < star.atlasY + star.height; ++y)
        for (int x = star.atlasX; x < star.atlasX + star.width; ++x)
            inside += font->atlas()[static_cast<std::size_t>(y) * Font::kAtlasWidth + x] > 128;
    EXPECT_GT(inside, 50);

    TextLayoutResult out;
    for (int i = 0; i < 3; ++i)
        LayoutText(*font, U"\u2605\uE000", Rect(0, 0, 200, 60), {}, out);
    // Two quads after three layouts into the same result means that each call replaces the old
    // contents; appending would give six.
    EXPECT_EQ(out.quads.size(), 2u);
    int starLogs = 0, boxLogs = 0;
    for (const LogLine& line : log.Lines()) {
        starLogs += line.text.find("U+2605") != std::string::npos;
        boxLogs += line.text.find("U+E000") != std::string::npos;
    }
    EXPECT_EQ(starLogs, 0);
    // The direct Glyph call above and the three layouts share one log line for the missing
    // character.
    EXPECT_EQ(boxLogs, 1);
}

// Overflow is on in both directions, so the text is not held back by the rect's edges; an empty
// rect must still draw nothing.
TEST_F(UiDrawTest, TextInAZeroSizeRectDrawsNothing) {
    for (Vector2 size : {Vector2(0, 40), Vector2(80, 0)}) {
        Text* text = Label(canvas->transform(), 20, 40, size.x, size.y, "Hello", 20);
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
        text->verticalOverflow = VerticalWrapMode::Overflow;
        Draw();
        // The area is empty, so any lit pixel in the window counts as outside.
        EXPECT_EQ(CountLit(0, 0, 0, 0).outside, 0);
        EXPECT_EQ(GlRenderer::LastFrame().uiDrawCalls, 0);
        DestroyImmediate(text->gameObject());
    }
}

TEST_F(UiDrawTest, MasksClipTheirChildren) {
    struct Case {
        const char* name;
        bool stencil, showGraphic;
    };
    for (const Case& c : {Case{"rect mask", false, false}, Case{"stencil mask", true, true},
                          Case{"stencil mask hiding its graphic", true, false}}) {
        SCOPED_TRACE(c.name);
        Image* parent = Box(canvas->transform(), 44, 44, 40, 40, Color::blue);
        if (c.stencil)
            parent->gameObject()->AddComponent<Mask>()->showMaskGraphic = c.showGraphic;
        else
            parent->gameObject()->AddComponent<RectMask2D>();
        // Placed at 44 - 30 = 14 and 100 wide, the child reaches past the mask on all sides. It
        // covers the mask's whole area, so the result is the same whether the blue graphic shows
        // or not: exactly 40 * 40 = 1600 lit pixels.
        Image* child = Box(parent->transform(), -30, -30, 100, 100, Color::red);
        // Covers 44 to 74 in the window, so (46, 46) is green and (80, 80) still shows the red
        // child.
        Box(child->transform(), 30, 30, 30, 30, Color::green); // a grandchild, clipped by the same mask
        Draw();
        const Counts lit = CountLit(44, 44, 84, 84);
        EXPECT_EQ(lit.outside, 0);
        EXPECT_EQ(lit.inside, 1600);
        EXPECT_TRUE(Near(At(80, 80), Color::red)) << Show(At(80, 80));
        EXPECT_TRUE(Near(At(46, 46), Color::green)) << Show(At(46, 46));
        DestroyImmediate(parent->gameObject());
    }
}

TEST_F(UiDrawTest, AScrollViewDrawsNoContentOutsideItsViewport) {
    Image* view = Box(canvas->transform(), 24, 24, 80, 80, Color::black);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* viewport = MakeRect("Viewport", view->transform(), {}, {});
    viewport->SetAnchorMin(Vector2::zero);
    viewport->SetAnchorMax(Vector2::one);
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* contentRect = MakeRect("Content", viewport, {}, {80, 240});
    // Anchor and pivot at the top left hang the content from the top of the viewport. It spans
    // rows 104 - 240 = -136 to 104, which puts the red box at 24 to 104 and the green one below
    // the window.
    contentRect->SetAnchorMin(Vector2(0, 1));
    contentRect->SetAnchorMax(Vector2(0, 1));
    contentRect->SetPivot(Vector2(0, 1));
    contentRect->SetAnchoredPosition(Vector2::zero);
    Box(contentRect, 0, 160, 80, 80, Color::red); // in view at the top
    Box(contentRect, 0, 0, 80, 80, Color::green); // below the view
    scroll->SetViewport(viewport);
    scroll->SetContent(contentRect);
    scroll->horizontal = false;
    scroll->inertia = false;
    Draw();
    EXPECT_EQ(CountLit(24, 24, 104, 104).outside, 0);
    EXPECT_TRUE(Near(At(64, 64), Color::red)) << Show(At(64, 64));

    // Moves the content up by 240 - 80 = 160, so the green box now takes rows 24 to 104.
    scroll->SetVerticalNormalizedPosition(0); // the bottom of the content
    Draw();
    EXPECT_EQ(CountLit(24, 24, 104, 104).outside, 0);
    EXPECT_TRUE(Near(At(64, 64), Color::green)) << Show(At(64, 64));
}

TEST_F(UiDrawTest, CanvasGroupsMultiplyTheirChildrensAlpha) {
    struct Case {
        const char* name;
        float outer, inner;
        bool ignoreParents;
        int expected; // the white child's grey over black
    };
    // Alphas multiply down the tree: 0.5 * 0.5 * 255 is about 64. In the last case the outer 0.25
    // must be left out, giving 128; multiplied in, it would give about 32.
    const Case cases[] = {
        {"one group at a half", 0.5f, 1, false, 128},
        {"two halves", 0.5f, 0.5f, false, 64},
        {"the inner group ignores its parent", 0.25f, 0.5f, true, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* outer = MakeRect("Outer", canvas->transform(), {}, {128, 128});
        outer->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(c.outer);
        RectTransform* inner = MakeRect("Inner", outer, {}, {128, 128});
        auto* group = inner->gameObject()->AddComponent<CanvasGroup>();
        group->SetAlpha(c.inner);
        group->ignoreParentGroups = c.ignoreParents;
        Image* image = Box(inner, 0, 0, 128, 128, Color::white);
        image->SetTintColor(Color(1, 1, 1, 1));
        Draw();
        EXPECT_NEAR(At(64, 64).r, c.expected, 3);
        DestroyImmediate(outer->gameObject());
    }
}

TEST_F(UiDrawTest, CanvasesDrawBySortOrderAndTheirQuadsShareDrawCalls) {
    // The canvases are made in a different order from their sort orders, so drawing by creation
    // order would fail the checks below.
    Canvas* top = MakeCanvas("Top", 5);
    Box(top->transform(), 0, 0, 64, 128, Color::green);
    Canvas* below = MakeCanvas("Below", -1);
    Box(below->transform(), 0, 0, 128, 128, Color::red);
    // Twenty plain images and five texts in one canvas.
    for (int i = 0; i < 20; ++i)
        Box(canvas->transform(), static_cast<float>(i * 6), 100, 5, 5, Color::blue);
    for (int i = 0; i < 5; ++i)
        Label(canvas->transform(), static_cast<float>(i * 25), 110, 25, 18, "ab", 12);
    Draw();
    EXPECT_TRUE(Near(At(32, 20), Color::green)) << Show(At(32, 20));
    EXPECT_TRUE(Near(At(96, 20), Color::red)) << Show(At(96, 20));
    EXPECT_TRUE(Near(At(98, 102), Color::blue)) << Show(At(98, 102));
    // The 22 boxes and five texts would need at least 27 calls if they were not batched; the limit
    // leaves room for one call more than the three canvases.
    EXPECT_LE(GlRenderer::LastFrame().uiDrawCalls, 4); // one per canvas; the texts join the images' batch
}

TEST_F(UiDrawTest, TheScalerSizesTheCanvasToTheScreen) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Twice the 128-pixel window, so one canvas unit is half a pixel: the 128-unit image is 64
    // pixels wide and, centred, covers 32 to 96.
    scaler->referenceResolution = Vector2(256, 256);
    MakeImage("Centre", canvas->transform(), {}, {128, 128})
        ->SetColor(Color::white); // a quarter of the screen
    Draw();
    const Counts lit = CountLit(32, 32, 96, 96);
    EXPECT_EQ(lit.outside, 0);
    EXPECT_EQ(lit.inside, 64 * 64);
}

TEST_F(UiDrawTest, CameraCanvasesDrawWithTheirCameras) {
    // Removes the fixture's overlay canvas, so what is drawn depends on the camera alone.
    ClearCanvases();
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition(Vector3(0, 0, -5));
    auto* cam = eye->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;

    // A world-space canvas two units wide in front of the camera, on layer 3.
    GameObject* worldGo = CreateUIObject("World");
    worldGo->SetLayer(3);
    auto* world = worldGo->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    RectTransform* rt = GetRectTransform(worldGo);
    rt->SetSizeDelta(Vector2(2, 2));
    rt->SetPosition(Vector3::zero);
    MakeImage("Panel", rt, {}, {2, 2})->SetColor(Color::red);

    // A screen-space canvas drawn with the camera: a strip along the left edge.
    Canvas* screen = MakeCanvas("Screen");
    screen->renderMode = RenderMode::ScreenSpaceCamera;
    screen->worldCamera = cam;
    Box(screen->transform(), 0, 0, 16, 128, Color::green);

    Draw();
    EXPECT_TRUE(Near(At(64, 64), Color::red)) << Show(At(64, 64));
    EXPECT_TRUE(Near(At(8, 64), Color::green)) << Show(At(8, 64));
    EXPECT_FALSE(At(64, 120).Lit()) << Show(At(64, 120));

    // Bit 3 matches the layer given to the world canvas. The strip's canvas is not on that layer,
    // so it must stay.
    cam->cullingMask = ~(1 << 3); // the camera no longer sees the world canvas
    Draw();
    EXPECT_FALSE(At(64, 64).Lit()) << Show(At(64, 64));
    EXPECT_TRUE(Near(At(8, 64), Color::green)) << Show(At(8, 64));

    cam->SetEnabled(false); // without its camera the screen canvas is not drawn
    Draw();
    EXPECT_FALSE(At(8, 64).Lit()) << Show(At(8, 64));
}

} // namespace
