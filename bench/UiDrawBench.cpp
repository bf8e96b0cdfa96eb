// The UI drawn by the GL driver in a hidden 540 x 960 window (run under xvfb-run -a; each benchmark skips
// without a window): the lobby with the level's HUD (frames per second and the UI's draw calls), and the
// CPU time to build and submit 200 images and 50 texts that all changed this frame (goal: median at most
// 0.5 ms). UI_BENCH_SCREENSHOT=FILE writes the lobby's frame to FILE.
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/content/Catalog.h"
#include "engine/gl/GlRenderer.h"
#include "engine/window/Window.h"
#include "game/flow/GameManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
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

// A whole frame of the lobby with the level's HUD (its top bar and booster bar): the game's step and the
// draw, GPU included (Mesa's software rasteriser here).
void BM_LobbyHudFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    bench::BenchFolder folder(bench::Where::Memory);
    Runtime::Install();
    Engine::Reset();
    Screen::SetSize(kWidth, kHeight);
    Runtime::UseDataFolder(folder.path);
    std::string error;
    if (!Catalog::Load(Catalog::DefaultRoot(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int lobbyDone = 0;
    const auto token = GameManager::EV_GO_LOBBY_DONE.Add([&lobbyDone] { ++lobbyDone; });
    SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
    Engine& engine = Engine::Get();
    for (int i = 0; i < 60 * 30 && lobbyDone < 2; ++i)
        engine.Step(1.0f / 60.0f);
    GameManager::EV_GO_LOBBY_DONE.Remove(token);
    engine.StepFrames(30, 1.0f / 60.0f);
    Transform* canvas = nullptr;
    if (GameObject* root = GameObject::Find("Canvas")) canvas = root->transform();
    Transform* hud = canvas ? canvas->Find("Screens/InGame") : nullptr;
    if (lobbyDone < 2 || !hud) {
        state.SkipWithError("the lobby did not come up");
        Engine::Reset();
        Runtime::ReleaseDataFolder();
        return;
    }
    hud->gameObject()->SetActive(true);
    engine.Step(1.0f / 60.0f);
    GlRenderer::DrawFrame(kWidth, kHeight);
    Finish();
    if (const char* file = std::getenv("UI_BENCH_SCREENSHOT"))
        GlRenderer::WriteScreenshot(file, kWidth, kHeight, nullptr);
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        GlRenderer::DrawFrame(kWidth, kHeight);
        Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Report(state);
    Engine::Reset();
    Catalog::Unload();
    Runtime::ReleaseDataFolder();
}
BENCHMARK(BM_LobbyHudFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200 images and 50 texts whose colours and strings change every frame: the CPU time of building the
// UI's geometry (text laid out again) and submitting it; the GPU's work is waited for outside the timing.
void BM_UiBuildSubmit200Images50Texts(benchmark::State& state) {
    if (!Ready(state)) return;
    Runtime::Install();
    Engine::Reset();
    Screen::SetSize(kWidth, kHeight);
    GameObject* root = CreateUIObject("Canvas");
    root->AddComponent<Canvas>();
    std::vector<Image*> images;
    std::vector<Text*> texts;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = CreateUIObject("Image", root->transform());
        auto* rt = GetRectTransform(go);
        rt->SetSizeDelta(Vector2(30, 30));
        rt->SetAnchoredPosition(
            Vector2(static_cast<float>(i % 16) * 32 - 250, static_cast<float>(i / 16) * 32 - 200));
        images.push_back(go->AddComponent<Image>());
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* go = CreateUIObject("Text", root->transform());
        auto* rt = GetRectTransform(go);
        rt->SetSizeDelta(Vector2(120, 30));
        rt->SetAnchoredPosition(
            Vector2(static_cast<float>(i % 4) * 125 - 190, static_cast<float>(i / 4) * 32 + 220));
        auto* text = go->AddComponent<Text>();
        text->fontSize = 20;
        text->alignment = TextAnchor::MiddleCenter;
        texts.push_back(text);
    }
    Canvas::ForceUpdateCanvases();
    int frame = 0;
    auto change = [&] {
        ++frame;
        for (std::size_t i = 0; i < images.size(); ++i)
            images[i]->SetColor(Color(static_cast<float>((frame + i) % 7) / 7.0f, 0.5f, 0.8f, 1));
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i]->SetText("Gold " + std::to_string(frame * 50 + static_cast<int>(i)));
    };
    change();
    GlRenderer::DrawFrame(kWidth, kHeight);
    Finish();
    for (auto _ : state) {
        state.PauseTiming();
        change();
        state.ResumeTiming();
        GlRenderer::DrawFrame(kWidth, kHeight);
        state.PauseTiming();
        Finish();
        state.ResumeTiming();
    }
    Report(state);
    Engine::Reset();
}
BENCHMARK(BM_UiBuildSubmit200Images50Texts)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
