// The GL driver draws the render world: read back pixels of small scenes in a hidden 64 x 64 window.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlTestWindow.h"
#include "engine/render/Render.h"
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

// Signed ints, so that the differences taken between two samples can go below zero.
struct Pixel {
    int r, g, b;
};

// Helpers build small scenes and read the drawn frame back. Materials, meshes and textures belong
// to the fixture rather than to the engine, so they survive an Engine::Reset in the middle of a
// test and are freed after TearDown.
class GlRendererTest : public EngineTest {
public:
    static void SetUpTestSuite() { gltest::GlTestWindow::Open(kSize, kSize); }
    static void TearDownTestSuite() { gltest::GlTestWindow::Close(); }
    void SetUp() override {
        EngineTest::SetUp();
        // A reason why the driver cannot start turns the test into a skip. Its body is left out,
        // but TearDown still runs.
        if (const std::string why = gltest::GlTestWindow::Start(); !why.empty()) GTEST_SKIP() << why;
    }
    void TearDown() override {
        gltest::GlTestWindow::Stop();
        EngineTest::TearDown();
    }

    // Keeps the default projection; tests that need exact pixel positions switch to orthographic
    // themselves.
    Camera* MakeCamera(Vector3 position = Vector3(0, 0, -5), const char* name = "Camera") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = kClear;
        return cam;
    }
    // A light travelling along +z: full on faces that look at a camera behind them.
    Light* MakeLight() {
        auto* light = GameObject::Create("Sun")->AddComponent<Light>();
        light->type = LightType::Directional;
        return light;
    }
    Material* MakeMaterial(Color color, std::string shader = "Standard") {
        // Held through unique_ptr, so the returned pointer stays valid when the vector grows. The
        // size after the push numbers the names: M1, M2 and so on.
        materials.push_back(std::make_unique<Material>());
        Material* m = materials.back().get();
        m->SetName("M" + std::to_string(materials.size()));
        m->color = color;
        m->shader = std::move(shader);
        return m;
    }
    // Without further arguments this is a cube at the origin on layer 0. The material is given by
    // pointer and may be shared between shapes.
    MeshRenderer* MakeShape(Material* m, Vector3 position = Vector3::zero, PrimitiveType shape = PrimitiveType::Cube,
                            int layer = 0) {
        GameObject* go = GameObject::Create("Shape");
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(shape));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }

    // Refreshes pixels, so what At returned before belongs to the earlier frame.
    void Draw() {
        GlRenderer::DrawFrame(kSize, kSize);
        ASSERT_TRUE(GlRenderer::ReadPixels(kSize, kSize, pixels));
    }
    // Row 0 is the top.
    Pixel At(int x, int y) const {
        // At(32, 32) reads from byte (32 * 64 + 32) * 4 = 8320. The cast makes the multiplication
        // run in size_t.
        const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static bool Near(Pixel p, Color c, int tolerance = 24) {
        // The wanted value is rounded to a byte first: 0.5 becomes 128, so 104 to 152 pass by
        // default.
        auto close = [&](int v, float want) { return std::abs(v - static_cast<int>(want * 255 + 0.5f)) <= tolerance; };
        return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
    }
    static std::string Show(Pixel p) {
        return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
    }

    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::uint8_t> pixels;
    testsupport::TempDir content;
};

TEST_F(GlRendererTest, LitRedCubeFillsTheCentreAndLeavesTheCornersClear) {
    MakeCamera();
    MakeLight();
    MakeShape(MakeMaterial(Color::red));
    Draw();
    EXPECT_TRUE(Near(At(32, 32), Color::red)) << Show(At(32, 32));
    // The cube is 1 unit wide and its front face 4.5 units from the camera, so all four corners of
    // the window show the background.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_TRUE(Near(At(x, y), kClear)) << x << "," << y << " " << Show(At(x, y));
}

TEST_F(GlRendererTest, SurfacesTakeLightEmissionVertexColoursTexturesAndBlending) {
    struct Case {
        const char* name;
        // Adds the case's shapes to a scene that so far holds one camera; what it makes is drawn
        // once and sampled at the centre.
        std::function<void(GlRendererTest&)> build;
        Color expected;
    };
    const Case cases[] = {
        {"lit without a light: ambient only",
         [](GlRendererTest& t) { t.MakeShape(t.MakeMaterial(Color::red)); }, Color(0.25f, 0, 0)},
        {"emission adds to a dark surface",
         [](GlRendererTest& t) {
             Material* m = t.MakeMaterial(Color::black);
             // The material's own colour is black and reflects nothing, so the green can come from
             // the emission alone.
             m->SetColor("_EmissionColor", Color::green);
             t.MakeShape(m);
         },
         Color::green},
        {"vertex colours tint the material",
         [](GlRendererTest& t) {
             // Colours go onto a clone, because Mesh::Primitive is also where MakeShape gets the
             // meshes of other shapes.
             t.meshes.push_back(Mesh::Primitive(PrimitiveType::Cube)->Clone());
             Mesh* mesh = t.meshes.back().get();
             // One colour for each vertex. White times yellow stays yellow, and the unlit shader
             // keeps light out of the result.
             mesh->colors.assign(mesh->vertices.size(), Color::yellow);
             MeshRenderer* r = t.MakeShape(t.MakeMaterial(Color::white, "Unlit/Color"));
             r->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
         },
         Color::yellow},
        {"a transparent quad blends over what is behind it",
         [](GlRendererTest& t) {
             t.MakeShape(t.MakeMaterial(Color::red, "Unlit/Color"), Vector3(0, 0, 1));
             Material* glass = t.MakeMaterial(Color(1, 1, 1, 0.5f), "Unlit/Color");
             // Marks the material as transparent. The quad at z = -1 is nearer than the red cube
             // at z = 1, and half white over red gives (1, 0.5, 0.5).
             glass->SetFloat("_Surface", 1);
             t.MakeShape(glass, Vector3(0, 0, -1), PrimitiveType::Quad);
         },
         Color(1, 0.5f, 0.5f)},
        {"a texture from a PNG file under the content root",
         [](GlRendererTest& t) {
             // The picture: a frame cleared to the camera's colour, written out as a PNG.
             t.MakeCamera()->backgroundColor = Color(1, 0.5f, 0, 1);
             t.Draw();
             std::filesystem::create_directories(t.content.Path() / "textures");
             ASSERT_TRUE(GlRenderer::WriteScreenshot(t.content / "textures/orange.png", kSize, kSize, nullptr));
             // An empty catalog will do, since the texture is found through its file path under
             // the content root and not through a key.
             std::ofstream(t.content / "catalog.json") << "{}";
             ASSERT_TRUE(Catalog::Load(t.content.Path()));
             // Also removes the camera the loop made, so a new one follows below. The catalog is
             // loaded again after it.
             Engine::Reset();
             ASSERT_TRUE(Catalog::Load(t.content.Path()));
             t.MakeCamera();
             t.textures.push_back(std::make_unique<Texture>());
             t.textures.back()->file = "textures/orange.png";
             MeshRenderer* r = t.MakeShape(t.MakeMaterial(Color::white, "Unlit/Texture"));
             MaterialPropertyBlock block;
             // The material has no texture; the block supplies one for this renderer, and white
             // leaves its colours unchanged.
             block.SetTexture("_BaseMap", t.textures.back().get());
             r->SetPropertyBlock(block);
         },
         Color(1, 0.5f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        MakeCamera();
        c.build(*this);
        Draw();
        EXPECT_TRUE(Near(At(32, 32), c.expected)) << Show(At(32, 32));
    }
}

// A material's main-texture scale repeats its texture across the mesh: a picture of two halves drawn
// over a quad filling the view, once and then twice.
TEST_F(GlRendererTest, MainTextureScaleTilesTheTexture) {
    // Gives a view of 4 x 4 units, which the scaled quads below fill exactly.
    auto ortho = [this] {
        Camera* cam = MakeCamera();
        cam->orthographic = true;
        cam->orthographicSize = 2; // 16 pixels a unit
        return cam;
    };
    ortho();
    for (float x : {-1.0f, 1.0f}) {
        MeshRenderer* half = MakeShape(MakeMaterial(x < 0 ? Color::red : Color::green, "Unlit/Color"), Vector3(x, 0, 0),
                                       PrimitiveType::Quad);
        // Each quad becomes 2 x 4 units around x = -1 or x = 1, so red covers the left 32 columns
        // and green the right 32.
        half->transform()->SetLocalScale(Vector3(2, 4, 1));
    }
    Draw();
    std::filesystem::create_directories(content.Path() / "textures");
    ASSERT_TRUE(GlRenderer::WriteScreenshot(content / "textures/halves.png", kSize, kSize, nullptr));
    std::ofstream(content / "catalog.json") << "{}";
    textures.push_back(std::make_unique<Texture>());
    textures.back()->file = "textures/halves.png";
    for (float repeat : {1.0f, 2.0f}) {
        SCOPED_TRACE(repeat);
        // The texture object belongs to the fixture, so the same one is used again after the
        // Reset.
        Engine::Reset();
        ASSERT_TRUE(Catalog::Load(content.Path()));
        ortho();
        Material* m = MakeMaterial(Color::white, "Unlit/Texture");
        // With 2, the sample columns fall at about u = 0.25, 0.75, 1.25 and 1.75. The last two
        // wrap to 0.25 and 0.75, so the columns run red, green, red, green.
        m->mainTextureScale = Vector2(repeat, 1);
        MeshRenderer* quad = MakeShape(m, Vector3::zero, PrimitiveType::Quad);
        quad->transform()->SetLocalScale(Vector3(4, 4, 1));
        MaterialPropertyBlock block;
        block.SetTexture("_BaseMap", textures.back().get());
        quad->SetPropertyBlock(block);
        Draw();
        const Pixel columns[] = {At(8, 32), At(24, 32), At(40, 32), At(56, 32)};
        // Blue is left out because neither half has any. Red against green differs by about 510,
        // far above the limit of 40.
        auto same = [](Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) < 40; };
        // Holds for both scales and rules out a picture of one plain colour, which would pass the
        // comparisons for equality.
        EXPECT_FALSE(same(columns[0], columns[3])) << Show(columns[0]) << " " << Show(columns[3]);
        if (repeat == 1) {
            EXPECT_TRUE(same(columns[0], columns[1]) && same(columns[2], columns[3]));
        } else {
            EXPECT_TRUE(same(columns[0], columns[2]) && same(columns[1], columns[3]));
            EXPECT_FALSE(same(columns[0], columns[1]));
        }
    }
}

TEST_F(GlRendererTest, CamerasDrawInDepthOrderAndClearAsTheirFlagsSay) {
    const Color green(0, 1, 0, 1);
    // The early camera draws the red cube over kClear, then the late one draws a white cube that
    // stands behind it. The centre tells whether the late camera cleared depth, the corner whether
    // it cleared colour.
    struct Case {
        CameraClearFlags flags;
        Color centre, corner;
    } cases[] = {
        {CameraClearFlags::SolidColor, Color::white, green},
        {CameraClearFlags::Skybox, Color::white, green},
        {CameraClearFlags::Depth, Color::white, kClear},
        {CameraClearFlags::Nothing, Color::red, kClear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        Engine::Reset();
        // Enabled first, drawn last.
        Camera* late = MakeCamera(Vector3(0, 0, -5), "Late");
        late->depth = 1;
        // Bit 8 stands for layer 8. The two masks are complements, so each cube is seen by exactly
        // one camera.
        late->cullingMask = 1 << 8;
        late->clearFlags = c.flags;
        late->backgroundColor = green;
        Camera* early = MakeCamera(Vector3(0, 0, -5), "Early");
        early->depth = -1;
        early->cullingMask = ~(1 << 8);
        MakeShape(MakeMaterial(Color::red, "Unlit/Color"));
        MakeShape(MakeMaterial(Color::white, "Unlit/Color"), Vector3(0, 0, 2), PrimitiveType::Cube, 8);
        Draw();
        EXPECT_TRUE(Near(At(32, 32), c.centre)) << Show(At(32, 32));
        EXPECT_TRUE(Near(At(1, 1), c.corner)) << Show(At(1, 1));
    }
}

TEST_F(GlRendererTest, LayerCullDistancesHideFarRenderers) {
    struct Case {
        float distance;
        bool spherical, seen;
    } cases[] = {{0, false, true}, {3, false, false}, {10, false, true}, {5.2f, false, true}, {5.2f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.spherical ? " spherical" : " planar"));
        Engine::Reset();
        Camera* cam = MakeCamera();
        // Indexed by layer; 3 is the layer the cube is put on below.
        cam->layerCullDistances[3] = c.distance;
        cam->layerCullSpherical = c.spherical;
        // 5 ahead along the view axis and 2 to the side: 5.39 away.
        MakeShape(MakeMaterial(Color::red, "Unlit/Color"), Vector3(2, 0, 0), PrimitiveType::Cube, 3);
        Draw();
        // The cube is the one shape in the scene, so the number of draw calls says whether it was
        // culled, without reading a pixel.
        EXPECT_EQ(GlRenderer::LastFrame().drawCalls, c.seen ? 1 : 0);
    }
}

TEST_F(GlRendererTest, OnlyTheFrontOfAFaceIsDrawn) {
    struct Case {
        const char* name;
        Vector3 cameraAt;
        float yaw;
        Vector3 scale;
        bool seen;
    } cases[] = {{"front", Vector3(0, 0, -5), 0, Vector3::one, true},
                 {"back", Vector3(0, 0, 5), 180, Vector3::one, false},
                 {"mirrored, front", Vector3(0, 0, -5), 0, Vector3(-1, 1, 1), true},
                 {"mirrored, back", Vector3(0, 0, 5), 180, Vector3(-1, 1, 1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Camera* cam = MakeCamera(c.cameraAt);
        cam->transform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        MakeShape(MakeMaterial(Color::green, "Unlit/Color"), Vector3::zero, PrimitiveType::Quad)
            ->transform()
            ->SetLocalScale(c.scale);
        Draw();
        EXPECT_EQ(Near(At(32, 32), Color::green), c.seen) << Show(At(32, 32));
    }
}

TEST_F(GlRendererTest, CullingMaskHidesALayerAndAnOverlayDrawsOverItsBase) {
    Camera* base = MakeCamera();
    base->cullingMask = ~(1 << 8);
    MakeShape(MakeMaterial(Color::red, "Unlit/Color"));
    // Behind the red cube, on a layer the base camera does not see.
    MakeShape(MakeMaterial(Color::green, "Unlit/Color"), Vector3(0, 0, 2), PrimitiveType::Cube, 8);
    Draw();
    EXPECT_TRUE(Near(At(32, 32), Color::red)) << Show(At(32, 32));

    Camera* overlay = MakeCamera(Vector3(0, 0, -5), "Overlay");
    overlay->renderType = CameraRenderType::Overlay;
    overlay->cullingMask = 1 << 8;
    Draw();
    // The overlay could see the green cube, but it is in no camera's stack yet.
    EXPECT_TRUE(Near(At(32, 32), Color::red)) << "an overlay outside every stack draws nothing";

    base->cameraStack.push_back(overlay);
    Draw();
    // The green cube lies behind the red one and still shows, so the depth left by the base does
    // not hide what an overlay draws.
    EXPECT_TRUE(Near(At(32, 32), Color::green)) << Show(At(32, 32));
    EXPECT_TRUE(Near(At(0, 0), kClear)) << "the overlay keeps the base's colour " << Show(At(0, 0));
}

TEST_F(GlRendererTest, PropertyBlockRecoloursOneRendererAndNotItsNeighbour) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 2; // 16 pixels a unit
    Material* shared = MakeMaterial(Color::white, "Unlit/Color");
    // At 16 pixels a unit the cubes are centred on columns 16 and 48 and do not touch.
    MeshRenderer* left = MakeShape(shared, Vector3(-1, 0, 0));
    MakeShape(shared, Vector3(1, 0, 0));
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Color::green);
    left->SetPropertyBlock(block);
    Draw();
    EXPECT_TRUE(Near(At(16, 32), Color::green)) << Show(At(16, 32));
    EXPECT_TRUE(Near(At(48, 32), Color::white)) << Show(At(48, 32));
    // The block overrides the colour for one renderer; the material both cubes share must keep its
    // own.
    EXPECT_EQ(shared->color, Color::white);

    left->ClearPropertyBlock();
    Draw();
    EXPECT_TRUE(Near(At(16, 32), Color::white)) << "a cleared block gives the material back";
}

TEST_F(GlRendererTest, SkinnedMeshFollowsAMovedJoint) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 2;
    // A clone again, since bone weights are added to it. It is a local and has to live through
    // both draws.
    auto mesh = Mesh::Primitive(PrimitiveType::Quad)->Clone();
    // The left half stays with the root joint, the right half follows the arm.
    for (const Vector3& v : mesh->vertices) {
        BoneWeight w;
        // Each vertex follows one joint with full weight, so the arm moves the right edge by its
        // whole offset.
        w.boneIndex[0] = v.x < 0 ? 0 : 1;
        w.weight[0] = 1;
        mesh->boneWeights.push_back(w);
    }
    // Both joints start at the origin, so their bind poses are the identity and the first draw
    // shows the quad undeformed.
    mesh->bindposes = {Matrix4x4::identity, Matrix4x4::identity};

    GameObject* body = GameObject::Create("Body");
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(body->transform());
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh.get());
    // The order matters: boneIndex 0 refers to the body and 1 to the arm, matching the bind poses.
    skin->bones = {body->transform(), arm->transform()};
    skin->SetSharedMaterial(MakeMaterial(Color::green, "Unlit/Color"));
    Draw();
    EXPECT_TRUE(Near(At(34, 32), Color::green)) << "bind pose " << Show(At(34, 32));
    // In the bind pose the quad ends at x = 0.5, which is column 40.
    EXPECT_TRUE(Near(At(48, 32), kClear)) << Show(At(48, 32));

    arm->transform()->SetLocalPosition(Vector3(1, 0, 0)); // stretches the right edge to x = 1.5
    Draw();
    // The right edge is now at column 56, so 48 is covered. The left edge stays at column 24,
    // which leaves 20 clear.
    EXPECT_TRUE(Near(At(48, 32), Color::green)) << "moved " << Show(At(48, 32));
    EXPECT_TRUE(Near(At(20, 32), kClear)) << "the root half stays " << Show(At(20, 32));
}

TEST_F(GlRendererTest, MissingAssetsDrawMagentaAndLogOnce) {
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {{"texture", "nothing_here.png"}, {"mesh", "NoSuchMesh"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        MakeCamera();
        MakeLight();
        Material* m = MakeMaterial(Color::white);
        MeshRenderer* r = MakeShape(m);
        Texture texture;
        texture.SetName("Crate");
        texture.file = "textures/nothing_here.png";
        // The texture case names a file that does not exist; the mesh case replaces the cube with
        // a key that leads to no mesh.
        if (std::string(c.name) == "texture") {
            MaterialPropertyBlock block;
            block.SetTexture("_BaseMap", &texture);
            r->SetPropertyBlock(block);
        } else {
            r->GetComponent<MeshFilter>()->SetMeshKey("NoSuchMesh");
        }
        // Two draws run under one capture, so a message repeated for each frame would be counted
        // twice.
        LogCapture log;
        Draw();
        Draw();
        EXPECT_TRUE(Near(At(32, 32), Color::magenta)) << Show(At(32, 32));
        int mentions = 0;
        for (const LogLine& line : log.Lines())
            mentions += line.text.find(c.logged) != std::string::npos && line.text.find("magenta") != std::string::npos;
        EXPECT_EQ(mentions, 1);
        // The texture is local to this iteration and the block was given its address, so the scene
        // goes before it does.
        Engine::Reset();
    }
}

TEST_F(GlRendererTest, EmptySizesAndViewportsDrawNothingAndKeepGoing) {
    Camera* cam = MakeCamera();
    MakeShape(MakeMaterial(Color::red, "Unlit/Color"));
    // Called directly and not through Draw, because a frame without area has no pixels to read
    // back.
    GlRenderer::DrawFrame(0, 0);
    GlRenderer::DrawFrame(-3, 10);
    // A width of 0 leaves the camera without an area. It is not counted, and the frame stays black
    // instead of taking its clear colour.
    cam->rect = Rect(0.5f, 0.5f, 0, 0.5f);
    Draw();
    EXPECT_EQ(GlRenderer::LastFrame().cameras, 0);
    EXPECT_TRUE(Near(At(32, 32), Color::black)) << Show(At(32, 32));

    cam->rect = Rect(0, 0, 0.5f, 1); // the left half
    Draw();
    // Row 2 lies above the cube, so the sample shows what this camera cleared. Its rect ends at
    // column 32, and column 48 stays black.
    EXPECT_TRUE(Near(At(16, 2), kClear)) << Show(At(16, 2));
    EXPECT_TRUE(Near(At(48, 2), Color::black)) << "outside the rect " << Show(At(48, 2));
}

TEST_F(GlRendererTest, GpuMeshesGoWithTheirAssets) {
    MakeCamera();
    // A draw before counting, so that what the driver creates for an empty scene is already in the
    // baseline.
    Draw();
    const int before = GlRenderer::ObjectCounts().meshes;
    MeshRenderer* r = MakeShape(MakeMaterial(Color::red));
    // Asking for the mesh gives the filter a copy of its own, which should be released along with
    // the object.
    r->GetComponent<MeshFilter>()->mesh(); // the filter's own copy
    Draw();
    EXPECT_EQ(GlRenderer::ObjectCounts().meshes, before + 1);
    Destroy(r->gameObject());
    // The object goes at the end of this frame; the draw after it gives the driver a frame without
    // the mesh before the count is taken.
    Frame();
    Draw();
    EXPECT_EQ(GlRenderer::ObjectCounts().meshes, before);
}

} // namespace
