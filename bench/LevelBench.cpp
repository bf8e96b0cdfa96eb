// Level 1 played headless by its shipped input script, from the first tap of the level scene until the
// level ends (or 120 s of game time): the counter x_realtime is game seconds per wall second, to be at
// least 50.
#include "BenchFolder.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/content/Catalog.h"
#include "engine/input/InputScript.h"
#include "game/combat/LevelController.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

void BM_Level1ByItsScript(benchmark::State& state) {
    const std::filesystem::path content = std::filesystem::path(GAME_SOURCE_DIR) / "content";
    std::ifstream file(content / "input" / "level1_win.txt");
    std::ostringstream text;
    text << file.rdbuf();
    InputScript script;
    std::string error;
    // Parsed once, before the timed loop; each iteration plays the same parsed script.
    if (!InputScript::Parse(text.str(), script, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets its own data folder and a reset engine, so nothing saved by one play
        // of the level reaches the next.
        bench::BenchFolder folder{bench::Where::Memory};
        Runtime::Install();
        Engine::Reset();
        Runtime::UseDataFolder(folder.path);
        if (!Catalog::Load(content, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        SceneManager::LoadSceneAsync("Level_1", LoadSceneMode::Single);
        Engine::Get().Step(1.0f / 60.0f);
        Engine::Get().Step(1.0f / 60.0f);
        LevelController* level = LevelController::Instance();
        if (!level) {
            state.SkipWithError("Level_1 has no level controller");
            return;
        }
        state.ResumeTiming();
        // A separate clock beside the benchmark's own, because the counter needs game time and
        // wall time over the same stretch.
        const auto start = std::chrono::steady_clock::now();
        script.Play();
        level->StartFloor();
        int frames = 0;
        // At most 7200 steps, the 120 s limit; a level that has not ended by then is still counted
        // with the frames it ran.
        for (; frames < 120 * 60 && !level->IsLevelEnded(); ++frames)
            Engine::Get().Step(1.0f / 60.0f);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += frames / 60.0;
        state.PauseTiming();
        // The level can end with script entries still to come, so the script is stopped before the
        // engine is reset for the next iteration.
        InputScript::StopAll();
        Runtime::ReleaseDataFolder();
        Engine::Reset();
        state.ResumeTiming();
    }
    // Summed over the iterations: 7200 frames played in 2 s of wall time would give 120 / 2 = 60.
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Level1ByItsScript)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
