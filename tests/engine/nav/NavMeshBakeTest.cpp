// Baking: which surfaces make a walkable mesh, scene loads that bake, and agents on a mesh baked again.
#include "NavTestSupport.h"

#include <functional>
#include <map>

using namespace engine;
using namespace navtest;

namespace {

// One row of the bake table. The build step is stored as a function because the rows are created
// before a fixture has set up the engine; it runs inside the test body, where objects can be made.
// The one expected answer serves for the bake's result, for whether a mesh exists, and for whether
// an agent finds it.
struct SurfaceCase {
    const char* name;
    std::function<void()> build;
    bool walkable;
};

class NavBake : public EngineTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(NavBake, BakesAMeshOnlyFromWalkableGround) {
    LogCapture log;
    GetParam().build();
    // The surfaces must exist before the bake, and the agent is made after it, at the origin,
    // which lies on the floor in the walkable cases.
    EXPECT_EQ(NavMesh::Bake(), GetParam().walkable);
    EXPECT_EQ(NavMesh::IsBaked(), GetParam().walkable);
    EXPECT_EQ(Agent(Vector3(0, 0, 0))->isOnNavMesh(), GetParam().walkable);
    // Finding no walkable ground is an ordinary outcome: Bake returns false without logging an
    // error, unlike the oversized surface further down.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The rotation is about the box's centre, half a unit below the origin. At 30 degrees the top
// above the origin lies at -0.5 + 0.5 / cos 30, about 0.08, so an agent placed at the origin is
// still next to the slope.
GameObject* Tilted(float degrees) {
    GameObject* floor = Floor(nullptr, Vector3(0, -0.5f, 0), Vector3(8, 1, 8));
    floor->transform()->SetRotation(Quaternion::Euler(degrees, 0, 0));
    return floor;
}

INSTANTIATE_TEST_SUITE_P(
    Nav, NavBake,
    ::testing::Values(
        SurfaceCase{"FlatFloor", [] { Floor(); }, true},
        SurfaceCase{"BoxFloor",
                    [] {
                        // Wall makes an obstacle, so only the kind is changed here. The box equals
                        // the one in ObstacleOnly, which shows that the kind alone decides whether
                        // its top, at y = 0, can be walked on.
                        Wall(Vector3(0, -0.5f, 0), Vector3(20, 1, 20))->GetComponent<NavMeshSurface>()->kind =
                            NavMeshSurfaceKind::Walkable;
                    },
                    true},
        // A mirroring scale turns the cube inside out; its top must still face up.
        SurfaceCase{"MirroredFloor", [] { Floor(nullptr, Vector3(0, -0.5f, 0), Vector3(20, -1, 20)); }, true},
        SurfaceCase{"GentleSlope", [] { Tilted(30); }, true},
        SurfaceCase{"SteepSlope", [] { Tilted(60); }, false},
        SurfaceCase{"ObstacleOnly", [] { Wall(Vector3(0, -0.5f, 0), Vector3(20, 1, 20)); }, false},
        SurfaceCase{"InactiveFloor", [] { Floor()->SetActive(false); }, false},
        SurfaceCase{"MeshSourceWithoutMesh",
                    [] { GameObject::Create("Bare")->AddComponent<NavMeshSurface>(); }, false},
        SurfaceCase{"Nothing", [] {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

using NavBakeLimits = EngineTest;

TEST_F(NavBakeLimits, ASurfaceTooLargeToBakeIsRefusedWithoutAMesh) {
    Floor();
    // The good bake comes first so that the refusal below also shows that a failed bake drops the
    // earlier mesh instead of leaving it in use.
    ASSERT_TRUE(NavMesh::Bake());
    LogCapture log;
    Floor(nullptr, Vector3(0, -0.5f, 0), Vector3(1e6f, 1, 1e6f));
    EXPECT_FALSE(NavMesh::Bake());
    EXPECT_FALSE(NavMesh::IsBaked());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "navigation mesh bake failed"));
}

TEST_F(NavBakeLimits, UnusableSettingsAreRefused) {
    LogCapture log;
    NavMeshBuildSettings bad;
    bad.voxelSize = 0;
    EXPECT_FALSE(NavMesh::SetSettings(bad));
    // Starting again from the defaults makes the slope the only bad value, so the second refusal
    // cannot come from the zero voxel size. Each refusal logs one error, hence the count of 2.
    bad = NavMeshBuildSettings();
    bad.agentSlope = 90;
    EXPECT_FALSE(NavMesh::SetSettings(bad));
    EXPECT_EQ(NavMesh::settings().voxelSize, NavMeshBuildSettings().voxelSize);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(NavBakeLimits, AWiderAgentCannotPassAGapANarrowOneCan) {
    // Two walls across the whole floor leave a 1.6-unit gap at x = 0.
    Floor();
    // Each wall is 10 wide and centred 5.8 from the middle, so it reaches from 0.8 to 10.8: past
    // the floor's edge at 10, which leaves the gap as the only way through.
    Wall(Vector3(-5.8f, 1, 0), Vector3(10, 2, 1));
    Wall(Vector3(5.8f, 1, 0), Vector3(10, 2, 1));
    for (float radius : {0.5f, 1.0f}) {
        SCOPED_TRACE(radius);
        NavMeshBuildSettings s;
        s.agentRadius = radius;
        s.voxelSize = 0.1f;
        // The radius is built into the mesh, so the settings must be in place before the bake.
        ASSERT_TRUE(NavMesh::SetSettings(s));
        ASSERT_TRUE(NavMesh::Bake());
        NavMeshAgent* agent = Agent(Vector3(0, 0, -3));
        ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 3)));
        Frame();
        ASSERT_TRUE(agent->hasPath());
        // Half the gap is 0.8. A radius of 0.5 leaves a passable strip in the middle and a
        // straight path from z = -3 to 3, which is 6 long; a radius of 1.0 closes the gap.
        if (radius < 0.8f) {
            EXPECT_NEAR(agent->remainingDistance(), 6, 0.3f);
        } else { // out of reach: the path ends on the near side of the walls
            // The walls' near face is at z = -0.5, so the centre of an agent of radius 1 stops
            // near z = -1.5, about 1.5 from its start. The destination still reads back as asked,
            // although the path falls short of it.
            EXPECT_LT(agent->remainingDistance(), 2.5f);
            EXPECT_LT(agent->steeringTarget().z, -0.9f);
            EXPECT_EQ(agent->destination(), Vector3(0, 0, 3));
        }
        // The agent is removed before the next pass, so each radius is tried with an agent of its
        // own.
        Destroy(agent->gameObject());
        Frame();
    }
}

// A new bake puts live agents on the new mesh and plans their paths again.
TEST_F(NavBakeLimits, ABakeReplansTheAgentsWalking) {
    Floor();
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* agent = Agent(Vector3(0, 0, -4));
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 4)));
    Frame();
    EXPECT_LT(agent->remainingDistance(), 8.1f);

    Wall(Vector3(0, 1, 0), Vector3(12, 2, 1));
    // No frame runs between the bake and the checks, so the new path must be planned within Bake
    // itself. Round a wall corner the way is at least 6.95 + 1 + 6.95, about 14.9, against 8
    // straight across.
    ASSERT_TRUE(NavMesh::Bake());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), 13.0f);
    EXPECT_GT(std::abs(agent->steeringTarget().x), 6.0f);

    NavMesh::Clear();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    Frames(5); // nothing to walk on: the agent holds still
    EXPECT_EQ(agent->velocity(), Vector3::zero);
}

// Scenes built in code: "Level" has a floor, a wall and an agent that records, in its Start, whether it
// found the mesh; "Menu" and "Overlay" have no surfaces.
class OnMeshAtStart : public Behaviour {
public:
    // The map is static because the component is made by a scene load and the test holds no
    // pointer to it. It outlives a test, so SetUp has to clear it.
    static inline std::map<std::string, bool> seen;

protected:
    void Start() override {
        seen[gameObject()->scene()->name()] = GetComponent<NavMeshAgent>()->isOnNavMesh();
    }
};

class NavSceneLoad : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        OnMeshAtStart::seen.clear();
        // The builder is shared by the whole scene manager, so the previous one is kept and put
        // back in TearDown.
        saved = SceneManager::SetBuilder([](Scene& scene, const std::string& key) {
            if (key != "Level") {
                Engine::Get().CreateObject("Panel", &scene);
                return;
            }
            // Passing the scene makes these objects belong to the one being loaded, so that
            // unloading it takes the surfaces away too.
            Floor(&scene);
            Wall(Vector3(0, 1, 0), Vector3(12, 2, 1), &scene);
            Agent(Vector3(0, 0, -4), &scene)->gameObject()->AddComponent<OnMeshAtStart>();
        });
    }
    void TearDown() override {
        SceneManager::SetBuilder(saved);
        EngineTest::TearDown();
    }
    NavMeshAgent* LevelAgent() {
        GameObject* go = GameObject::Find("Agent");
        return go ? go->GetComponent<NavMeshAgent>() : nullptr;
    }
    SceneManager::Builder saved;
};

TEST_F(NavSceneLoad, LoadingALevelBakesItsMeshBeforeItsObjectsStart) {
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Single);
    Frame();
    ASSERT_TRUE(NavMesh::IsBaked());
    // Looking up a missing key yields false, so this also fails if Start did not run within that
    // one frame.
    EXPECT_TRUE(OnMeshAtStart::seen["Level"]);
    NavMeshAgent* agent = LevelAgent();
    ASSERT_TRUE(agent);
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 4)));
    Frame();
    EXPECT_GT(agent->remainingDistance(), 14.0f); // the level's wall is in the mesh
}

TEST_F(NavSceneLoad, ScenesWithoutSurfacesKeepTheMeshUntilItsLevelGoes) {
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Single);
    Frame();
    // The generation tells whether the mesh was rebuilt, which IsBaked alone could not show.
    const std::uint32_t baked = NavMesh::Generation();

    SceneManager::LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(NavMesh::Generation(), baked); // nothing to bake again
    EXPECT_TRUE(LevelAgent()->isOnNavMesh());

    // Overlay stays loaded but has no surfaces, so the mesh has to go with Level.
    SceneManager::UnloadSceneAsync("Level");
    Frame();
    EXPECT_FALSE(NavMesh::IsBaked());

    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    Frame();
    EXPECT_TRUE(NavMesh::IsBaked());
    SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Single); // replaces both
    Frame();
    EXPECT_FALSE(NavMesh::IsBaked());
}

} // namespace
