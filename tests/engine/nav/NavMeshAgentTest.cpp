// Agents on a floor split by a wall: paths around it, manual position updates, stopping, warping, and
// agents off the mesh.
#include "NavTestSupport.h"

using namespace engine;
using namespace navtest;

namespace {

const Vector3 kStart(0, 0, -4);
const Vector3 kGoal(0, 0, 4);

// The floor with a 12-unit wall across the middle (x in [-6, 6], z in [-0.5, 0.5]).
class NavAgentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Floor();
        Wall(Vector3(0, 1, 0), Vector3(12, 2, 1));
        ASSERT_TRUE(NavMesh::Bake());
        agent = Agent(kStart);
    }

    // Steps frames until `done` holds, at most `limit` of them; checks every position on the way stays
    // clear of the wall (the agent keeps its radius from it).
    template <class Done> bool RunUntil(Done done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
            const Vector3 p = agent->transform()->position();
            if (std::abs(p.x) > widest) {
                widest = std::abs(p.x);
                side = p.x;
            }
            EXPECT_FALSE(std::abs(p.x) < 6.3f && std::abs(p.z) < 0.8f)
                << "inside the wall at " << p.ToString();
        }
        return done();
    }
    bool AtGoal() const { return Flat(agent->transform()->position(), kGoal) < 0.05f; }

    NavMeshAgent* agent = nullptr;
    float widest = 0;
    float side = 0; // x where the agent was farthest out
};

TEST_F(NavAgentTest, WalksAroundTheWallToTheGoal) {
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(kGoal));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());

    Frame();
    EXPECT_FALSE(agent->pathPending());
    ASSERT_TRUE(agent->hasPath());
    // The first corner is at an end of the wall, and the path is far longer than the straight line.
    EXPECT_GT(std::abs(agent->steeringTarget().x), 6.0f);
    EXPECT_LT(agent->steeringTarget().z, 0.0f);
    EXPECT_GT(agent->remainingDistance(), 14.0f);
    EXPECT_GT(agent->desiredVelocity().magnitude(), 0.0f);

    ASSERT_TRUE(RunUntil([&] { return AtGoal() && agent->velocity().magnitude() < 1e-3f; }));
    EXPECT_GT(widest, 6.0f);
    EXPECT_LT(agent->remainingDistance(), 0.05f);
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero);
    // It turned toward where it walked last: from the wall's end toward the goal.
    const Vector3 facing = agent->transform()->forward();
    EXPECT_GT(facing.z, 0.2f);
    EXPECT_LT(facing.x * side, 0.0f);
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkShort) {
    agent->stoppingDistance = 1.5f;
    agent->SetDestination(kGoal);
    Frames(10);
    ASSERT_TRUE(RunUntil([&] { return agent->velocity().magnitude() < 1e-4f; }));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), 1.5f, 0.1f);
}

// The game moves the unit itself by the agent's desired velocity and reports the new place; the agent
// never moves the transform and stays with the unit.
TEST_F(NavAgentTest, ManualUpdateKeepsUnitAndAgentTogether) {
    agent->updatePosition = false;
    agent->updateRotation = false;
    Transform* unit = agent->transform();
    ASSERT_TRUE(agent->SetDestination(kGoal));
    bool arrived = false;
    for (int i = 0; i < 900 && !arrived; ++i) {
        const Vector3 placed = unit->position() + agent->desiredVelocity() * (1.0f / 60.0f);
        unit->SetPosition(placed);
        agent->SetNextPosition(placed);
        ASSERT_LT(Flat(agent->nextPosition(), placed), 0.01f) << "frame " << i;
        Frame();
        ASSERT_EQ(unit->position(), placed) << "the agent moved the unit";
        ASSERT_EQ(unit->rotation(), Quaternion::identity);
        widest = std::max(widest, std::abs(placed.x));
        arrived = Flat(placed, kGoal) < 0.05f;
    }
    EXPECT_TRUE(arrived);
    EXPECT_GT(widest, 6.0f);
}

TEST_F(NavAgentTest, NextPositionSlidesAlongTheMeshOrFollowsATeleport) {
    agent->updatePosition = false;
    agent->SetDestination(kGoal);
    Frame();
    // Into the wall, even past its middle: the agent stops at the edge of the mesh on its own side.
    for (float z : {-0.2f, 0.3f}) {
        agent->SetNextPosition(Vector3(0, 0, z));
        EXPECT_LT(agent->nextPosition().z, -0.9f);
        EXPECT_GT(agent->nextPosition().z, -1.3f);
    }
    // Across it (the game placed the unit there): the agent follows and plans from there.
    agent->SetNextPosition(Vector3(1, 0, 3));
    EXPECT_LT(Flat(agent->nextPosition(), Vector3(1, 0, 3)), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(agent->remainingDistance(), 1.5f);
}

// The game asks for a new path only when its goal moved more than 0.5 from the agent's destination, so
// the destination reads back the goal as asked, even where the mesh cannot reach it exactly.
TEST_F(NavAgentTest, DestinationReadsBackTheGoalAsAsked) {
    const Vector3 cases[] = {
        Vector3(0, 1.2f, 4), // a unit's hurt box, above the floor
        Vector3(0, 0, 0),    // inside the wall
        Vector3(0, 0, 9.9f), // at the floor's edge, beyond the agent's reach
    };
    for (const Vector3& goal : cases) {
        SCOPED_TRACE(goal.ToString());
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_EQ(agent->destination(), goal);
        Frame();
        ASSERT_TRUE(agent->hasPath());
        EXPECT_EQ(agent->destination(), goal);
        EXPECT_LE(Vector3::Distance(agent->destination(), goal), 0.5f); // no new path would be asked for
    }
}

TEST_F(NavAgentTest, StopHoldsThePathAndResumeFinishesIt) {
    agent->SetDestination(kGoal);
    Frames(90);
    ASSERT_TRUE(agent->hasPath());
    agent->isStopped = true;
    Frames(60);
    const Vector3 held = agent->transform()->position();
    Frames(30);
    EXPECT_EQ(agent->transform()->position(), held);
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), kGoal);

    agent->isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return AtGoal(); }));
}

TEST_F(NavAgentTest, ResetPathForgetsTheDestination) {
    agent->SetDestination(kGoal);
    Frames(30);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->destination(), agent->nextPosition());
    EXPECT_EQ(agent->steeringTarget(), agent->nextPosition());
    Frames(120);
    EXPECT_EQ(agent->velocity(), Vector3::zero);
}

// A warp keeps the destination and plans from the new place at once (the game re-plans only when its
// goal moves, so a warped agent without a path would stand still).
TEST_F(NavAgentTest, WarpKeepsTheDestinationAndPlansFromTheNewPlace) {
    agent->updatePosition = false;
    agent->SetDestination(kGoal);
    Frames(20);
    const Vector3 place(-8, 0, -2);
    ASSERT_TRUE(agent->Warp(place));
    EXPECT_LT(Flat(agent->nextPosition(), place), 0.01f);
    EXPECT_EQ(agent->transform()->position(), kStart); // manual: the game places the unit
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->destination(), kGoal);
    // Now the way round the near end of the wall is the short one.
    EXPECT_LT(agent->steeringTarget().x, -6.0f);

    // A place far from the mesh is refused and changes nothing.
    const Vector3 steering = agent->steeringTarget();
    EXPECT_FALSE(agent->Warp(Vector3(40, 0, 40)));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->steeringTarget(), steering);
}

TEST_F(NavAgentTest, WarpMovesTheTransformWhenTheAgentDoes) {
    ASSERT_TRUE(agent->Warp(Vector3(3, 0.5f, -7)));
    EXPECT_LT(Flat(agent->transform()->position(), Vector3(3, 0, -7)), 0.01f);
    EXPECT_LT(std::abs(agent->transform()->position().y), 0.2f); // on the floor
}

TEST_F(NavAgentTest, DisabledAgentIsOffTheMeshUntilEnabledAgain) {
    agent->SetDestination(kGoal);
    Frame();
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination(kGoal));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(kGoal));
}

struct OffMeshCase {
    const char* name;
    bool bake;
    Vector3 start;
};

class OffMeshStart : public EngineTest, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(OffMeshStart, AgentIsOffTheMeshAndPlansNothing) {
    Floor();
    if (GetParam().bake) {
        ASSERT_TRUE(NavMesh::Bake());
    }
    NavMeshAgent* agent = Agent(GetParam().start);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(kGoal));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->destination(), GetParam().start);
    EXPECT_EQ(agent->steeringTarget(), GetParam().start);
    agent->SetNextPosition(Vector3(1, 0, 1)); // ignored off the mesh
    Frames(10);
    EXPECT_EQ(agent->transform()->position(), GetParam().start);
    EXPECT_EQ(agent->velocity(), Vector3::zero);
}

INSTANTIATE_TEST_SUITE_P(Nav, OffMeshStart,
                         ::testing::Values(OffMeshCase{"NothingBaked", false, Vector3(0, 0, -4)},
                                           OffMeshCase{"FarFromTheFloor", true, Vector3(30, 0, 30)},
                                           OffMeshCase{"HighAboveTheFloor", true, Vector3(0, 8, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

using NavWarpTest = EngineTest;

TEST_F(NavWarpTest, WarpBringsAnOffMeshAgentOntoTheMesh) {
    Floor();
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshAgent* agent = Agent(Vector3(30, 0, 30));
    ASSERT_FALSE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->Warp(Vector3(1, 0, 1)));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(Vector3(-3, 0, 2)));
}

} // namespace
