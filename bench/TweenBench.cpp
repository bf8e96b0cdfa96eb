// Cost of one tween stage with 1,000 local-position tweens (goal: median well under 0.1 ms).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void BM_TweenStage1000LocalMoves(benchmark::State& state) {
    Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        // Durations run from 1.0 s to 1.999 s for 1000 tweens, so they do not all turn round in
        // the same update. Endless yoyo loops keep every tween active, and the load stays the same
        // however long the benchmark runs.
        Tweens::LocalMove(t, Vector3(static_cast<float>(i), 1, 2), 1.0f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    // Set by hand because the loop calls the tween stage directly and no Engine::Step advances the
    // time.
    Time::deltaTime = Time::unscaledDeltaTime = 1.0f / 60.0f;
    Tweens::Update(); // start values read, outside the timing
    for (auto _ : state)
        Tweens::Update();
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(Tweens::ActiveCount());
    Engine::Reset();
}

BENCHMARK(BM_TweenStage1000LocalMoves)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
