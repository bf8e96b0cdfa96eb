// Sprites, particles and trails drawn by the GL driver: pixels of small scenes in a hidden 64 x 64 window,
// seen by an orthographic camera 16 pixels to the unit.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlTestWindow.h"
#include "engine/render/Render.h"
#include "engine/render/SortingLayer.h"
#include "engine/window/Window.h"

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kSize = 64;
const Color kClear(0, 0, 1, 1);

struct Pixel {
    int r, g, b;
};

// One window serves the whole suite, while the driver is started and stopped around each test.
class GlEffectsTest : public EngineTest {
public:
    static void SetUpTestSuite() { gltest::GlTestWindow::Open(kSize, kSize); }
    static void TearDownTestSuite() { gltest::GlTestWindow::Close(); }
    void SetUp() override {
        EngineTest::SetUp();
        // GTEST_SKIP returns from SetUp, so the sprite is left unset, and the test body does not
        // run. TearDown still does, which means Stop is also called after a Start that gave a
        // reason.
        if (const std::string why = gltest::GlTestWindow::Start(); !why.empty()) GTEST_SKIP() << why;
        sprite.rect = Rect(0, 0, 32, 32);
        sprite.pixelsPerUnit = 16; // 2 x 2 units
    }
    void TearDown() override {
        // The driver stops while the engine's objects still exist; the base fixture clears up
        // after it.
        gltest::GlTestWindow::Stop();
        EngineTest::TearDown();
    }

    Camera* MakeCamera(Color background = kClear) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(Vector3(0, 0, -5));
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        cam->orthographic = true;
        // Half the view's height: 4 units over 64 pixels. The world origin therefore falls at
        // pixel 32, and x = 1 at pixel 48.
        cam->orthographicSize = 2;
        return cam;
    }
    // Uses the fixture's shared sprite. A test that wants another picture calls SetSprite again
    // with a sprite that lives at least until the draw.
    SpriteRenderer* MakeSprite(const char* name, Color tint, int order = 0, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(&sprite);
        r->color = tint;
        r->sortingOrder = order;
        return r;
    }
    SortingGroup* MakeGroup(int order) {
        auto* group = GameObject::Create("Group")->AddComponent<SortingGroup>();
        group->sortingOrder = order;
        return group;
    }

    // Reads the frame back into the member pixels, which At then samples. ASSERT_TRUE needs a
    // function returning void, so the result cannot be a return value.
    void Draw() {
        GlRenderer::DrawFrame(kSize, kSize);
        ASSERT_TRUE(GlRenderer::ReadPixels(kSize, kSize, pixels));
    }
    // Row 0 is the top.
    Pixel At(int x, int y) const {
        // Four bytes to a pixel, rows one after another: At(2, 2) starts at byte (2 * 64 + 2) * 4
        // = 520. Alpha is skipped.
        const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static bool Near(Pixel p, Color c, int tolerance = 24) {
        auto close = [&](int v, float want) {
            // Adding 0.5 rounds to the nearest byte: 0.75 becomes 191, so with the default
            // tolerance 167 to 215 pass. The slack absorbs rounding and blending differences.
            return std::abs(v - static_cast<int>(want * 255 + 0.5f)) <= tolerance;
        };
        return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
    }
    static std::string Show(Pixel p) {
        return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
    }

    Sprite sprite; // no texture: plain white
    std::vector<std::uint8_t> pixels;
};

// Red and green sprites cover each other at the centre; which one shows there?
TEST_F(GlEffectsTest, SortOrdersAndSortingGroupsPutTheRightSpriteOnTop) {
    using Sr = SpriteRenderer*;
    struct Case {
        const char* name;
        // Runs after both sprites exist and changes only what the case is about. On a full tie
        // green, created second, covers red, so a case expecting red fails if its setting is
        // ignored.
        std::function<void(GlEffectsTest&, Sr red, Sr green)> build;
        Color top;
    };
    const Case cases[] = {
        {"the higher order in layer", [](auto&, Sr red, Sr) { red->sortingOrder = 1; }, Color::red},
        {"a later sorting layer beats any order",
         [](auto&, Sr red, Sr green) {
             SortingLayer::SetLayers({{"Default", 0}, {"Front", 7}});
             red->sortingOrder = 10;
             // Green has the lower order, so nothing but its layer can bring it to the front.
             green->sortingOrder = -5;
             green->sortingLayerName = "Front";
         },
         Color::green},
        {"a sorting layer named by id",
         [](auto&, Sr red, Sr) {
             SortingLayer::SetLayers({{"Back", 3}, {"Default", 0}, {"Front", 7}});
             // 7 is the id given to "Front" in the line above; green stays in the default layer.
             red->sortingLayerID = 7;
         },
         Color::red},
        {"same layer and order: the nearer one",
         [](auto&, Sr red, Sr) { red->transform()->SetPosition(Vector3(0, 0, -1)); }, Color::red},
        {"a group's order stands for its members",
         [](GlEffectsTest& t, Sr red, Sr green) {
             // Red's 10 counts inside the group alone. Against green the group's 0 is compared
             // with 5, and green wins.
             red->transform()->SetParent(t.MakeGroup(0)->transform());
             red->sortingOrder = 10;
             green->sortingOrder = 5;
         },
         Color::green},
        {"the group drawn above lifts its low-order member",
         [](GlEffectsTest& t, Sr red, Sr green) {
             // The group's 6 beats green's 5, whatever order red has within it.
             red->transform()->SetParent(t.MakeGroup(6)->transform());
             red->sortingOrder = -100;
             green->sortingOrder = 5;
         },
         Color::red},
        {"members sort by their own orders inside the group",
         [](GlEffectsTest& t, Sr red, Sr green) {
             // Sharing one group, the two are compared by their own orders, 2 against 1.
             SortingGroup* g = t.MakeGroup(0);
             red->transform()->SetParent(g->transform());
             green->transform()->SetParent(g->transform());
             red->sortingOrder = 2;
             green->sortingOrder = 1;
         },
         Color::red},
        {"a group on the renderer's own object counts",
         [](auto&, Sr red, Sr green) {
             // Red's own order remains equal to green's, so the group's 1 is what decides.
             red->gameObject()->AddComponent<SortingGroup>()->sortingOrder = 1;
             green->sortingOrder = 0;
         },
         Color::red},
        {"a disabled group does not",
         [](GlEffectsTest& t, Sr red, Sr green) {
             SortingGroup* g = t.MakeGroup(0);
             // With the group off, red's own 10 meets green's 5. Were the group still counted, its
             // 0 would lose and green would show.
             g->SetEnabled(false);
             red->transform()->SetParent(g->transform());
             red->sortingOrder = 10;
             green->sortingOrder = 5;
         },
         Color::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        MakeCamera();
        // Created first, so it would draw first on a tie.
        SpriteRenderer* red = MakeSprite("Red", Color::red);
        SpriteRenderer* green = MakeSprite("Green", Color::green);
        c.build(*this, red, green);
        Draw();
        EXPECT_TRUE(Near(At(32, 32), c.top)) << Show(At(32, 32));
        EXPECT_TRUE(Near(At(2, 2), kClear)) << "outside the sprites " << Show(At(2, 2));
        // The covered sprite is drawn as well; sorting changes the order and leaves nothing out.
        EXPECT_EQ(GlRenderer::LastFrame().sprites, 2);
    }
}

TEST_F(GlEffectsTest, SpriteDrawsItsTextureRectMirroredAndFromBehind) {
    // The picture: red on the left half, green on the right, written out as a PNG.
    testsupport::TempDir content;
    Camera* left = MakeCamera(Color::red);
    // The rect is in fractions of the window, so this camera clears columns 0 to 31 and the other
    // one 32 to 63. No sprite is needed to paint the two halves.
    left->rect = Rect(0, 0, 0.5f, 1);
    Camera* right = MakeCamera(Color::green);
    right->rect = Rect(0.5f, 0, 0.5f, 1);
    Draw();
    // The folder has to exist before the screenshot and the JSON can be written into it.
    std::filesystem::create_directories(content.Path() / "textures");
    ASSERT_TRUE(GlRenderer::WriteScreenshot(content / "textures/halves.png", kSize, kSize, nullptr));
    std::ofstream(content / "textures/halves.json")
        << R"({"type": "Texture", "fields": {"file": "textures/halves.png", "width": 64, "height": 64}})";
    // The catalog leads from the key "Halves" to the JSON, and the JSON to the picture; the
    // AssetRef below needs just the key.
    std::ofstream(content / "catalog.json")
        << R"({"Halves": {"kind": "asset", "path": "textures/halves.json"}})";

    struct Case {
        const char* name;
        Rect rect;
        bool flipX, behind;
        Color left, right;
    } cases[] = {
        {"the whole texture", Rect(0, 0, 64, 64), false, false, Color::red, Color::green},
        {"flipped", Rect(0, 0, 64, 64), true, false, Color::green, Color::red},
        {"seen from behind", Rect(0, 0, 64, 64), false, true, Color::green, Color::red},
        {"the right half only", Rect(32, 0, 32, 64), false, false, Color::green, Color::green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // Loaded after the Reset, so that each case starts with the catalog in place.
        ASSERT_TRUE(Catalog::Load(content.Path()));
        Camera* cam = MakeCamera();
        if (c.behind) {
            cam->transform()->SetPosition(Vector3(0, 0, 5));
            // From z = 5 the camera has to turn by 180 degrees to face the sprite, and then sees
            // its left and right exchanged.
            cam->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
        }
        Sprite s;
        s.texture = AssetRef<Texture>("Halves");
        s.rect = c.rect;
        // Keeps the width at 2 units for either rect: 64 / 32 and 32 / 16. The sprite thus spans
        // columns 16 to 48, and the samples at 20 and 44 stay near its two edges.
        s.pixelsPerUnit = c.rect.width / 2; // 2 units wide
        SpriteRenderer* r = MakeSprite("Halves", Color::white);
        r->SetSprite(&s);
        r->flipX = c.flipX;
        Draw();
        EXPECT_TRUE(Near(At(20, 32), c.left)) << Show(At(20, 32));
        EXPECT_TRUE(Near(At(44, 32), c.right)) << Show(At(44, 32));
    }
}

TEST_F(GlEffectsTest, ParticlesTakeColourAndSizeOverLifetimeAndLeaveNothingAfterTheyEnd) {
    MakeCamera();
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    // A life of one second makes a particle's age in seconds equal to its position on the curves
    // below.
    ps->main.startLifetime = 1;
    // Without speed the three particles stay on top of each other at the centre, where the colour
    // is sampled.
    ps->main.startSpeed = 0;
    ps->main.startSize = 2;
    ps->emission.rateOverTime = 0;
    // Three particles at time 0; with the rate at 0 nothing else is emitted.
    ps->emission.bursts = {{0, 3}};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.keys = {{0, Color::red}, {1, Color::green}};
    ps->sizeOverLifetime.enabled = true;
    // Scales the start size of 2. At age 0.25 the factor is 1 - 0.75 * 0.25 = 0.8125, which gives
    // 1.625.
    ps->sizeOverLifetime.size.keys = {{0, 1}, {1, 0.25f}};
    go->AddComponent<ParticleSystemRenderer>();
    // Counted before the first draw, so that anything the particles' drawing creates is missing
    // from the baseline.
    const GpuObjectCounts before = GlRenderer::ObjectCounts();

    struct Step {
        // Steps add up: the particles are seen at ages 0.25, 0.75 and 1.25 seconds.
        float advance;
        Color centre;
        bool edgeCovered; // 0.6 units from the centre
        int particles;
    } steps[] = {
        {0.25f, Color(0.75f, 0.25f, 0), true, 3}, // 1.625 units across
        {0.5f, Color(0.25f, 0.75f, 0), false, 3}, // 0.875 units across
        {0.5f, kClear, false, 0},                 // their second has passed
    };
    for (const Step& s : steps) {
        Frame(s.advance);
        SCOPED_TRACE(Time::timeAsDouble);
        Draw();
        EXPECT_TRUE(Near(At(32, 32), s.centre)) << Show(At(32, 32));
        // Column 41 is about 0.6 units out. Half of 1.625 reaches beyond it, half of 0.875 does
        // not.
        EXPECT_EQ(!Near(At(41, 32), kClear), s.edgeCovered) << Show(At(41, 32));
        EXPECT_EQ(GlRenderer::LastFrame().particles, s.particles);
    }
    EXPECT_FALSE(ps->IsAlive());

    Destroy(go);
    // Destroy waits for the end of the frame, and the counts are read after one more draw without
    // the object.
    Frame();
    Draw();
    EXPECT_EQ(GlRenderer::ObjectCounts().meshes, before.meshes) << "its buffers go with it";
}

TEST_F(GlEffectsTest, ParticlesWithoutALifetimeDrawNothing) {
    // Zero, a negative constant and a range whose upper end is 0: none can yield a positive
    // lifetime.
    for (MinMaxCurve lifetime : {MinMaxCurve(0), MinMaxCurve(-1), MinMaxCurve(-2, 0)}) {
        SCOPED_TRACE(lifetime.Max());
        Engine::Reset();
        MakeCamera();
        GameObject* go = GameObject::Create("Sparks");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = lifetime;
        ps->main.startSpeed = 0;
        // Large and motionless, so a single particle drawn by mistake would cover the sampled
        // centre.
        ps->main.startSize = 3;
        ps->emission.bursts = {{0, 5}};
        go->AddComponent<ParticleSystemRenderer>();
        Frames(10);
        Draw();
        // The system itself keeps playing; it just has no particles to show.
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_EQ(GlRenderer::LastFrame().particles, 0);
        EXPECT_TRUE(Near(At(32, 32), kClear)) << Show(At(32, 32));
    }
}

TEST_F(GlEffectsTest, TrailDrawsARibbonThatFadesAlongItsTimeAndIsGoneAfter) {
    // On black, the red channel of the white ribbon shows directly how opaque it is.
    MakeCamera(Color::black);
    GameObject* go = GameObject::Create("Blade");
    go->transform()->SetPosition(Vector3(-1.5f, 0, 0));
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->endColor = Color(1, 1, 1, 0);
    for (int i = 1; i <= 10; ++i) { // 3 units in 0.5 s
        Frame(0.05f);
        // The object moves after each frame, from x = -1.5 by 0.3 a step to 1.5. The extra frame
        // after the loop lets the trail see the last position.
        go->transform()->SetPosition(Vector3(-1.5f + 0.3f * static_cast<float>(i), 0, 0));
    }
    Frame(0.05f);
    Draw();
    // Columns 16 and 48 stand for x = -1 and x = 1, passed near the second and the ninth step.
    const Pixel older = At(16, 32), newer = At(48, 32);
    EXPECT_GT(older.r, 60) << Show(older);
    EXPECT_GT(newer.r, older.r + 40) << "the newer end is brighter " << Show(newer) << " " << Show(older);
    // The ribbon is 0.5 units wide, 4 pixels either side of row 32, so row 20 is well clear of it.
    EXPECT_TRUE(Near(At(32, 20), Color::black)) << "beside the ribbon " << Show(At(32, 20));
    EXPECT_EQ(GlRenderer::LastFrame().trails, 1);

    // With emission off no fresh point is laid, and 20 frames of 0.05 s age even the newest one
    // past the trail's time.
    trail->emitting = false;
    Frames(20, 0.05f); // past its second
    Draw();
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_TRUE(Near(At(16, 32), Color::black)) << Show(At(16, 32));
    EXPECT_TRUE(Near(At(48, 32), Color::black)) << Show(At(48, 32));
    EXPECT_EQ(GlRenderer::LastFrame().trails, 0);
}

} // namespace
