// One frame of a busy scene: behaviours that move their transforms, routines waiting on scaled seconds,
// and tweens of local positions.
#include "engine/Engine.h"
#include "engine/Runtime.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Mover : public Behaviour {
public:
    float acc = 0;

protected:
    void Update() override {
        acc += Time::deltaTime;
        transform()->SetLocalPosition(transform()->localPosition() + Vector3(Time::deltaTime, 0, 0));
    }
};

Routine Waiter() {
    for (;;) co_await WaitForSeconds{1000.0f};
}

void BM_Frame(benchmark::State& state) {
    Runtime::Install();
    Engine::Reset();
    std::vector<Mover*> movers;
    for (int i = 0; i < 1000; ++i) movers.push_back(GameObject::Create("m")->AddComponent<Mover>());
    for (int i = 0; i < 200; ++i) movers[static_cast<std::size_t>(i)]->StartRoutine(Waiter());
    for (int i = 0; i < 1000; ++i) {
        Transform* t = GameObject::Create("t")->transform();
        Tweens::LocalMove(t, Vector3(10, 0, 0), 1e6f).SetEase(Ease::Linear);
    }
    Engine::Get().Step(1.0f / 60.0f); // starts
    for (auto _ : state) Engine::Get().Step(1.0f / 60.0f);
    Engine::Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

} // namespace
