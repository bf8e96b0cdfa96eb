// The GL driver in a hidden window: submitting the render world, frames of lit cubes, and GPU objects
// across scene loads. Each benchmark skips with a message when no window can be opened (run them under
// xvfb-run -a, or with SDL_VIDEODRIVER=offscreen).
// RENDER_BENCH_SCREENSHOT=FILE writes the mixed scene's frame to FILE.
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/gl/GlRenderer.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "BenchFolder.h"
#include "BenchGl.h"

using namespace engine;

namespace {

using benchgl::Finish;
using benchgl::kHeight;
using benchgl::kWidth;
using benchgl::Ready;
using benchgl::Report;

// Owns the materials but only points at the transforms, which belong to engine objects. The
// renderers get raw pointers to these materials, so a CubeScene has to live as long as they can
// still be drawn or walked; each benchmark here calls Engine::Reset() before its CubeScene goes
// out of scope.
struct CubeScene {
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<Transform*> cubes;
};

// A camera looking at a square grid of `n` lit cubes in a few colours.
void BuildCubes(CubeScene& s, int n) {
    for (Color c : {Color::red, Color::green, Color::white, Color::yellow}) {
        s.materials.push_back(std::make_unique<Material>());
        s.materials.back()->color = c;
    }
    // Rounding up keeps every cube inside a square: 500 gives sqrt 22.4, so side 23, with 21 full
    // rows and 17 cubes in the last one.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const float spacing = 1.5f;
    for (int i = 0; i < n; ++i) {
        // Column i % side and row i / side are shifted by half the side, so the grid lies around
        // the origin where the camera points. With side 23, x runs from -17.25 to 15.75.
        GameObject* go = GameObject::Create("Cube");
        go->transform()->SetPosition(Vector3((static_cast<float>(i % side) - side * 0.5f) * spacing,
                                             (static_cast<float>(i / side) - side * 0.5f) * spacing, 0));
        go->transform()->SetRotation(Quaternion::Euler(30, 45, 0));
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        // Cubes share the four materials in turn, so neighbouring objects in creation order never
        // have the same one and the driver's sorting has something to do.
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(s.materials[static_cast<std::size_t>(i) % 4].get());
        s.cubes.push_back(go->transform());
    }
    GameObject* cam = GameObject::Create("Camera");
    // The distance grows with the grid: side 23 puts the camera at z = -67.55, side 100 at z =
    // -287, both well within the far plane of 5000 set below.
    cam->transform()->SetPosition(Vector3(0, 0, -static_cast<float>(side) * spacing * 1.9f - 2)); // all in view
    Camera* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->farClipPlane = 5000;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(40, 20, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;
}

// Walking the render world alone (no GL): 500 mesh renderers, a tenth of them moved every frame.
void BM_RenderWorldSync500(benchmark::State& state) {
    Runtime::Install();
    Engine::Reset();
    CubeScene s;
    BuildCubes(s, 500);
    // The first walk meets 500 new renderers, so it is done before the loop and the timing covers
    // only updates to a known world.
    RenderWorld::Sync();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The start index rotates with the frame: frame 1 turns cubes 1, 11, ... 491 and frame 10
        // starts at 0. That is 50 cubes each time, and every cube is moved once in ten frames.
        for (std::size_t i = frame % 10; i < s.cubes.size(); i += 10)
            s.cubes[i]->Rotate(Vector3(0, 1, 0));
        RenderWorld::Sync();
    }
    Engine::Reset();
}
BENCHMARK(BM_RenderWorldSync500)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// CPU time to bring the world up to date (a tenth of the cubes move every frame), cull, sort and submit it;
// prepare_ms is the driver's own share, submit_ms the time inside GL.
void BM_RenderSubmit500(benchmark::State& state) {
    // Checked before anything is installed or created, so a skipped run has nothing to clean up.
    if (!Ready(state)) return;
    Runtime::Install();
    Engine::Reset();
    CubeScene s;
    BuildCubes(s, 500);
    // An untimed first frame takes the one-time work of a new scene, and waiting for it keeps its
    // GPU work out of the first iteration.
    GlRenderer::DrawFrame(kWidth, kHeight);
    Finish();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = frame % 10; i < s.cubes.size(); i += 10)
            s.cubes[i]->Rotate(Vector3(0, 1, 0));
        GlRenderer::DrawFrame(kWidth, kHeight);
        // The wait for the GPU is left out of the time but still happens every frame; without it,
        // queued work could pile up and stall a later DrawFrame inside the timed part.
        state.PauseTiming();
        Finish();
        state.ResumeTiming();
    }
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_RenderSubmit500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole frame of N lit cubes, GPU included (software GL here).
void BM_LitCubesFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    Runtime::Install();
    Engine::Reset();
    CubeScene s;
    BuildCubes(s, static_cast<int>(state.range(0)));
    GlRenderer::DrawFrame(kWidth, kHeight);
    Finish();
    for (auto _ : state) {
        GlRenderer::DrawFrame(kWidth, kHeight);
        // Here the wait is timed, since the GPU's work is part of what is measured. The benchmark
        // is registered with real time because CPU time would miss any period the main thread
        // spends blocked.
        Finish();
    }
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_LitCubesFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of one of everything: a lit floor and shapes, vertex colours, emission, a transparent pane, a
// missing texture (magenta), a skinned strip bent by its second joint, and an orthographic overlay camera.
void BM_MixedSceneFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    Runtime::Install();
    Engine::Reset();
    std::vector<std::unique_ptr<Material>> materials;
    // Returns a raw pointer that stays valid as the vector grows, because each Material has its
    // own heap allocation and only the unique_ptrs move.
    auto material = [&](Color c, const char* shader = "Standard") {
        materials.push_back(std::make_unique<Material>());
        materials.back()->color = c;
        materials.back()->shader = shader;
        return materials.back().get();
    };
    // Returns the renderer so that a caller can go on to rotate the object, reach its mesh filter
    // or attach a property block.
    auto shape = [&](PrimitiveType type, Vector3 at, Material* m, Vector3 scale = Vector3::one, int layer = 0) {
        GameObject* go = GameObject::Create("Shape");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(type));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    };
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition(Vector3(0, 4, -9));
    cam->transform()->LookAt(Vector3(0, 0.5f, 0));
    Camera* main = cam->AddComponent<Camera>();
    // Layer 8 is split between the cameras: this mask clears that bit, and the overlay's mask 1 <<
    // 8 keeps only it. The last cube is put on layer 8, so it is drawn by the overlay alone.
    main->cullingMask = ~(1 << 8);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;

    shape(PrimitiveType::Plane, Vector3::zero, material(Color(0.6f, 0.6f, 0.6f)), Vector3(2, 1, 2));
    shape(PrimitiveType::Cube, Vector3(-3, 0.5f, 0), material(Color::red))->transform()->Rotate(Vector3(0, 30, 0));
    shape(PrimitiveType::Sphere, Vector3(-1.5f, 0.5f, 1.5f), material(Color(0.2f, 0.5f, 1)));
    Material* glow = material(Color::black);
    glow->SetColor("_EmissionColor", Color(1, 0.6f, 0));
    shape(PrimitiveType::Sphere, Vector3(0, 0.5f, 2), glow);
    shape(PrimitiveType::Capsule, Vector3(1.5f, 1, 1.5f), material(Color::green));
    MeshRenderer* tinted = shape(PrimitiveType::Cube, Vector3(3, 0.5f, 0), material(Color::white, "Unlit/Color"));
    // mesh() gives this filter its own copy, so the colours do not reach the other cubes built
    // from the same primitive. One colour is added per vertex, in turn mostly red, mostly green
    // and mostly blue.
    Mesh* rainbow = tinted->GetComponent<MeshFilter>()->mesh();
    for (std::size_t i = 0; i < rainbow->vertices.size(); ++i)
        rainbow->colors.push_back(Color(i % 3 == 0 ? 1.0f : 0.2f, i % 3 == 1 ? 1.0f : 0.2f, i % 3 == 2 ? 1.0f : 0.2f));
    // The block below is given this local's address, so the texture has to stay in function scope
    // until the last frame is drawn.
    Texture missing;
    missing.SetName("Missing");
    missing.file = "textures/none.png";
    Material* broken = material(Color::white);
    MeshRenderer* magenta = shape(PrimitiveType::Cube, Vector3(0, 0.5f, -1.5f), broken, Vector3(0.6f, 0.6f, 0.6f));
    MaterialPropertyBlock block;
    block.SetTexture("_BaseMap", &missing);
    magenta->SetPropertyBlock(block);
    Material* glass = material(Color(0.3f, 0.8f, 1, 0.4f), "Unlit/Color");
    glass->SetFloat("_Surface", 1);
    shape(PrimitiveType::Quad, Vector3(-1.5f, 1, -2.5f), glass, Vector3(2.5f, 2, 1));

    // A strip of two joints; the second one is turned.
    auto strip = Mesh::Primitive(PrimitiveType::Quad)->Clone();
    // Each vertex follows exactly one joint with full weight: those below y = 0 follow index 0,
    // the rest index 1. The indices refer to both bindposes and bones, so those two lists must
    // keep the same order and length.
    for (const Vector3& v : strip->vertices) {
        BoneWeight w;
        w.boneIndex[0] = v.y < 0 ? 0 : 1;
        w.weight[0] = 1;
        strip->boneWeights.push_back(w);
    }
    GameObject* root = GameObject::Create("Strip");
    root->transform()->SetPosition(Vector3(1.6f, 1.2f, -3));
    root->transform()->SetLocalScale(Vector3(0.6f, 1.5f, 1));
    GameObject* joint = GameObject::Create("Joint");
    joint->transform()->SetParent(root->transform(), false);
    // With identity bind poses a joint's transform acts on the vertices directly. A vertex at
    // (0.5, 0.5) on the second joint is turned by -20 degrees to about (0.64, 0.30), then moved by
    // (0.8, 0.2) to about (1.44, 0.50) in the root's space, while the lower edge stays put.
    strip->bindposes = {Matrix4x4::identity, Matrix4x4::identity};
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(strip.get());
    skin->bones = {root->transform(), joint->transform()};
    skin->SetSharedMaterial(material(Color::yellow, "Unlit/Color"));
    joint->transform()->SetLocalPosition(Vector3(0.8f, 0.2f, 0));
    joint->transform()->SetLocalRotation(Quaternion::Euler(0, 0, -20));

    GameObject* hud = GameObject::Create("Hud");
    hud->transform()->SetPosition(Vector3(0, 0, -10));
    Camera* overlay = hud->AddComponent<Camera>();
    overlay->renderType = CameraRenderType::Overlay;
    overlay->orthographic = true;
    overlay->cullingMask = 1 << 8;
    main->cameraStack.push_back(overlay);
    shape(PrimitiveType::Cube, Vector3(-2, 4, 0), material(Color::white, "Unlit/Color"), Vector3(0.8f, 0.8f, 0.8f), 8)
        ->transform()->Rotate(Vector3(0, 0, 45));

    GlRenderer::DrawFrame(kWidth, kHeight);
    Finish();
    // The picture is taken from the warm-up frame, so writing the file never enters the timing.
    // getenv returns null when the variable is unset, and then nothing is written.
    if (const char* file = std::getenv("RENDER_BENCH_SCREENSHOT")) GlRenderer::WriteScreenshot(file, kWidth, kHeight, nullptr);
    for (auto _ : state) {
        GlRenderer::DrawFrame(kWidth, kHeight);
        Finish();
    }
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_MixedSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// 20 loads of one scene document (textured cubes; some take their own mesh and material copies):
// the GPU objects after the first load and after the last must match.
void BM_SceneLoadsKeepGpuObjectsFlat(benchmark::State& state) {
    if (!Ready(state)) return;
    bench::BenchFolder folder(bench::Where::Memory);
    const std::filesystem::path root = folder.path;
    std::filesystem::create_directories(root / "textures");
    // The texture: a cleared frame written out as a PNG.
    Runtime::Install();
    Engine::Reset();
    // Nothing has been created since the reset, so this frame holds only the clear. The textures
    // folder already exists at this point, as the screenshot needs it.
    GlRenderer::DrawFrame(64, 64);
    GlRenderer::WriteScreenshot(root / "textures/crate.png", 64, 64, nullptr);

    using Json = nlohmann::ordered_json;
    // Each ofstream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before Catalog::Load reads them.
    std::ofstream(root / "catalog.json") << Json{
        {"Arena", {{"kind", "scene"}, {"path", "Arena.json"}}},
        {"Crate", {{"kind", "asset"}, {"path", "Crate.json"}}},
        {"CrateTex", {{"kind", "asset"}, {"path", "CrateTex.json"}}}}.dump();
    std::ofstream(root / "CrateTex.json") << Json{{"type", "Texture"}, {"fields", {{"file", "textures/crate.png"}}}}.dump();
    std::ofstream(root / "Crate.json") << Json{{"type", "Material"}, {"fields", {{"mainTexture", "CrateTex"}}}}.dump();
    Json objects = Json::array();
    auto object = [&](int id, const std::string& name, Vector3 p, Json components) {
        objects.push_back({{"id", id}, {"name", name}, {"tag", "Untagged"}, {"layer", 0}, {"active", true},
                           {"parent", 0}, {"position", {p.x, p.y, p.z}}, {"rotation", {0, 0, 0}},
                           {"scale", {1, 1, 1}}, {"components", components}});
    };
    object(1, "Camera", Vector3(0, 0, -30), Json::array({{{"type", "Camera"}, {"id", 2}, {"fields", Json::object()}}}));
    // Every cube takes three consecutive ids, for the object, its filter and its renderer: cube 0
    // has 10 to 12, cube 99 has 307 to 309. The camera uses 1 and 2, so no id repeats.
    for (int i = 0; i < 100; ++i)
        object(10 + i * 3, "Cube", Vector3(static_cast<float>(i % 10 - 5) * 2, static_cast<float>(i / 10 - 5) * 2, 0),
               Json::array({{{"type", "MeshFilter"}, {"id", 11 + i * 3}, {"fields", {{"mesh", "Cube"}}}},
                            {{"type", "MeshRenderer"}, {"id", 12 + i * 3}, {"fields", {{"materials", {"Crate"}}}}}}));
    std::ofstream(root / "Arena.json") << Json{{"objects", objects}}.dump();

    Catalog::Load(root);
    auto load = [] {
        auto task = SceneManager::LoadSceneAsync("Arena");
        // Loading advances with the engine's steps, so the loop steps until the task is done, with
        // a limit of 10 so a load that never finishes cannot hang the run.
        for (int i = 0; i < 10 && !task.IsDone(); ++i)
            Engine::Get().Step(1.0f / 60.0f);
        int copies = 0;
        for (auto& go : Engine::Get().Objects())
            if (auto* f = go->GetComponent<MeshFilter>(); f && copies++ % 5 == 0) {
                // The counter goes up only for objects with a mesh filter, so the camera is passed
                // over and cubes 0, 5, ... 95 are picked, 20 in all. The result of mesh() is
                // dropped: the call is made for the private copy it creates, which is what would
                // pile up on the GPU if old scenes were not released.
                f->mesh();
                go->GetComponent<MeshRenderer>()->material()->color = Color::green;
            }
        GlRenderer::DrawFrame(kWidth, kHeight);
        Finish();
    };
    GpuObjectCounts first, last;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            // Only load 0 writes first; each later load overwrites last, which ends up holding the
            // counts after the 20th.
            load();
            (i == 0 ? first : last) = GlRenderer::ObjectCounts();
        }
    }
    state.counters["meshes_first"] = first.meshes;
    state.counters["meshes_last"] = last.meshes;
    state.counters["buffers_first"] = first.buffers;
    state.counters["buffers_last"] = last.buffers;
    state.counters["textures_first"] = first.textures;
    state.counters["textures_last"] = last.textures;
    if (first.meshes != last.meshes || first.buffers != last.buffers || first.textures != last.textures)
        state.SkipWithError("GPU objects grew across scene loads");
    Engine::Reset();
}
// A single iteration matters for the result too: a second pass would overwrite first with counts
// taken after 21 loads, and growth during the early ones would go unseen.
BENCHMARK(BM_SceneLoadsKeepGpuObjectsFlat)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
