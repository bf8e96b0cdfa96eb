// The pool's hot path: one template spawned and returned over and over while 100 of its copies are in
// use, as with sound players and effects during a fight. One iteration is one spawn-despawn pair.
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "game/foundation/ObjectPooler.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class BenchSpark : public Behaviour {
public:
    COMPONENT_TYPE(BenchSpark)
    float lifetime = 1;
    void Visit(Archive& a) override { a("lifetime", lifetime); }
};

} // namespace

REGISTER_COMPONENT(BenchSpark);

namespace {

void BM_PoolSpawnDespawn(benchmark::State& state) {
    Runtime::Install();
    Engine::Reset();
    ObjectPooler* pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
    GameObject* spark = GameObject::Create("Spark");
    spark->AddComponent<BenchSpark>();
    for (int i = 0; i < 100; ++i) pooler->Spawn(spark, Vector3(static_cast<float>(i), 0, 0), Quaternion::identity);
    Engine::Get().Step(1.0f / 60.0f);

    const Quaternion rotation = Quaternion::Euler(0, 45, 0);
    for (auto _ : state) {
        GameObject* copy = pooler->Spawn(spark, Vector3(1, 2, 3), rotation);
        pooler->Despawn(copy);
        benchmark::DoNotOptimize(copy);
    }
    if (pooler->Map().size() != 101) state.SkipWithError("the pool grew past 101 copies");
    Engine::Reset();
}
BENCHMARK(BM_PoolSpawnDespawn)
    ->Iterations(10000)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace
