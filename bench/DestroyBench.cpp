// Destroying many roots in one frame: each root has one child and a behaviour, as when a level's units
// and effects go at once. One iteration is the frame that destroys them; building them is not timed.
// Goal: 20,000 roots in at most 10 ms, and 2,000 in a tenth of that (the cost grows linearly).
#include "engine/Engine.h"
#include "engine/Runtime.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

class Idle : public Behaviour {};

void BM_DestroyRootsInOneFrame(benchmark::State& state) {
    Runtime::Install();
    Engine::Reset();
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<GameObject*> roots;
    roots.reserve(count);
    for (auto _ : state) {
        state.PauseTiming();
        roots.clear();
        for (std::size_t i = 0; i < count; ++i) {
            GameObject* root = GameObject::Create("root");
            root->AddComponent<Idle>();
            GameObject::Create("child")->transform()->SetParent(root->transform());
            roots.push_back(root);
        }
        Engine::Get().Step(1.0f / 60.0f); // starts
        state.ResumeTiming();
        for (GameObject* root : roots) Destroy(root);
        Engine::Get().Step(1.0f / 60.0f);
    }
    if (!Engine::Get().Objects().empty()) state.SkipWithError("objects survived the destroy");
    state.SetComplexityN(state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_DestroyRootsInOneFrame)
    ->Arg(2000)
    ->Arg(20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
