// One fixed step of a fight's physics: 20 loose bodies and 10 four-part jointed ragdolls falling (put
// back up every 40 steps so nothing comes to rest), plus 50 box sweeps like weapon hitboxes.
#include "engine/Engine.h"
#include "engine/Runtime.h"

#include <array>
#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// The pose a body is put back to. No velocities are kept, because the reset sets them to zero.
struct Start {
    Transform* transform;
    Vector3 position;
    Quaternion rotation;
    Rigidbody* body;
};

// Builds a box with a body and records its pose in starts; a body missing from that list would
// fall once and never be put back up.
Rigidbody* Part(const char* name, const Vector3& at, const Vector3& size, std::vector<Start>& starts) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    starts.push_back({go->transform(), at, Quaternion::identity, rb});
    return rb;
}

// The anchor is in the child's own space. The upper part sits 0.45 above the core, so its anchor
// at -0.225 lies 0.225 above the core's centre, in the middle of the 0.05 gap between the two
// boxes.
void Joint(Rigidbody* child, Rigidbody* parent, const Vector3& anchor) {
    auto* j = child->gameObject()->AddComponent<CharacterJoint>();
    j->connectedBody = parent;
    j->anchor = anchor;
    j->axis = Vector3::up;
    j->swingAxis = Vector3::right;
}

void BM_PhysicsStep(benchmark::State& state) {
    Runtime::Install();
    Engine::Reset();
    GameObject* floor = GameObject::Create("Floor");
    // One unit thick and centred at -0.5, so its top face is at y = 0.
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(60, 1, 60));
    std::vector<Start> starts;
    // Five columns and four rows, each crate a little higher than the last: i = 7 lands at x = 0,
    // y = 6.4, z = -5.
    for (int i = 0; i < 20; ++i)
        Part("Crate", Vector3(-10.0f + (i % 5) * 5.0f, 5.0f + i * 0.2f, -10.0f + (i / 5) * 5.0f),
             Vector3::one, starts);
    for (int i = 0; i < 10; ++i) {
        const Vector3 at(-12.0f + i * 2.7f, 5.0f, 8.0f);
        Rigidbody* core = Part("Core", at, Vector3(0.4f, 0.4f, 0.3f), starts);
        Rigidbody* upper = Part("Upper", at + Vector3(0, 0.45f, 0), Vector3(0.4f, 0.4f, 0.3f), starts);
        Rigidbody* lower = Part("Lower", at + Vector3(0, -0.55f, 0), Vector3(0.3f, 0.6f, 0.3f), starts);
        Rigidbody* head = Part("Head", at + Vector3(0, 0.85f, 0), Vector3(0.3f, 0.3f, 0.3f), starts);
        Joint(upper, core, Vector3(0, -0.225f, 0));
        Joint(lower, core, Vector3(0, 0.325f, 0));
        Joint(head, upper, Vector3(0, -0.2f, 0));
    }
    std::array<RaycastHit, 10> hits;
    int step = 0;
    long totalHits = 0;
    for (auto _ : state) {
        // Also true at step 0, then at 40, 80 and so on, which is every 0.8 s of simulated time.
        if (step++ % 40 == 0)
            for (Start& s : starts) {
                s.transform->SetPositionAndRotation(s.position, s.rotation);
                // Moving the transform alone would leave the body with the speed it gained while
                // falling.
                s.body->SetVelocity(Vector3::zero);
                s.body->SetAngularVelocity(Vector3::zero);
            }
        Physics::Simulate(0.02f);
        int found = 0;
        for (int k = 0; k < 50; ++k) {
            // Ten columns by five heights, with a reach that grows with k: k = 37 starts at x =
            // 5.5, y = 2.5 and sweeps 15.3 units.
            const Vector3 from(-12.0f + (k % 10) * 2.5f, 1.0f + (k / 10) * 0.5f, -12.0f);
            // The hits go into the same ten-element array each time, so one sweep adds at most ten
            // and nothing is allocated here for results.
            found += Physics::BoxCastNonAlloc(from, Vector3(0.05f, 0.05f, 0.4f), Vector3::forward, hits,
                                              Quaternion::identity, 0.5f + k * 0.4f);
        }
        benchmark::DoNotOptimize(found);
        totalHits += found;
    }
    // kAvgIterations divides the total by the iteration count, giving hits per step, so runs of
    // different length can be compared.
    state.counters["sweepHits"] =
        benchmark::Counter(static_cast<double>(totalHits), benchmark::Counter::kAvgIterations);
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
