// One fixed step of a fight's physics with real units: 30 enemies from the shipped templates standing in
// the arena, 10 of them killed, their ragdolls put back to the pose and velocities of the blow at every
// step so they never come to rest, plus 50 box sweeps like weapon hitboxes through the rows of units.
#include "BenchSession.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitRagdoll.h"

#include <array>
#include <benchmark/benchmark.h>
#include <filesystem>

using namespace engine;

namespace {

// A ragdoll bone as the blow left it.
struct Start {
    Transform* transform;
    Vector3 position;
    Quaternion rotation;
    Rigidbody* body;
    Vector3 velocity;
    Vector3 angularVelocity;
};

constexpr int kColumns = 6;
constexpr std::array<float, 5> kRows = {-11.0f, -7.0f, -3.0f, 4.0f, 8.0f}; // the wall is at z = 0

Vector3 Spot(int i) {
    return Vector3(-10.0f + (i % kColumns) * 4.0f, 0, kRows[i / kColumns]);
}

void BM_UnitsStep(benchmark::State& state) {
    bench::Session session;
    std::string error;
    if (!Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SceneManager::LoadSceneAsync("Unit Arena", LoadSceneMode::Single);
    Engine::Get().Step(1.0f / 60.0f);

    std::vector<UnitController*> units;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = Instantiate(i % 2 ? "Enemy Ranged" : "Enemy Melee", Spot(i), Quaternion::identity);
        if (go) units.push_back(go->GetComponent<UnitController>());
    }
    Engine::Get().Step(1.0f / 60.0f); // starts them
    if (units.size() != 30) {
        state.SkipWithError("the unit templates did not instantiate");
        return;
    }

    std::vector<Start> starts;
    for (int i = 0; i < 30; i += 3) { // every third unit, spread over the rows
        units[static_cast<std::size_t>(i)]->TakeDamage(100, Vector3::forward, false);
        for (auto& bone : units[static_cast<std::size_t>(i)]->UnitRagdoll()->ragdollBones)
            starts.push_back({bone->transform(), bone->transform()->position(), bone->transform()->rotation(),
                              bone.get(), bone->velocity(), bone->angularVelocity()});
    }

    std::array<RaycastHit, 16> hits;
    long totalHits = 0;
    for (auto _ : state) {
        for (Start& s : starts) {
            s.transform->SetPositionAndRotation(s.position, s.rotation);
            s.body->SetVelocity(s.velocity);
            s.body->SetAngularVelocity(s.angularVelocity);
        }
        Physics::Simulate(0.02f);
        int found = 0;
        for (int k = 0; k < 50; ++k) { // ten sweeps along each row, at heights from knee to head
            const Vector3 from(-12.5f, 0.4f + (k % 10) * 0.15f, kRows[static_cast<std::size_t>(k / 10)]);
            found += Physics::BoxCastNonAlloc(from, Vector3(0.4f, 0.05f, 0.05f), Vector3::right, hits,
                                              Quaternion::identity, 4.0f + (k % 10) * 2.0f);
        }
        benchmark::DoNotOptimize(found);
        totalHits += found;
    }
    state.counters["sweepHits"] =
        benchmark::Counter(static_cast<double>(totalHits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnitsStep)->Unit(benchmark::kMicrosecond);

} // namespace
