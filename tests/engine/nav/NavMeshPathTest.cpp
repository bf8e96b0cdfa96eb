// Path queries on a baked mesh: round a wall, to an island out of reach, without a mesh.
#include "NavTestSupport.h"

using namespace engine;
using namespace navtest;

namespace {

using NavPath = EngineTest;

float Length(const NavMeshPath& path) {
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    return length;
}

TEST_F(NavPath, GoesRoundAWallFromStartToTarget) {
    Floor();
    Wall(Vector3(0, 1, 0), Vector3(12, 2, 1));
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u); // at least one corner at an end of the wall
    EXPECT_LT(Flat(path.corners.front(), Vector3(0, 0, -5)), 0.2f);
    EXPECT_LT(Flat(path.corners.back(), Vector3(0, 0, 5)), 0.2f);
    EXPECT_GT(Length(path), 14.0f); // longer than the 10 straight through the wall
}

TEST_F(NavPath, AnIslandOutOfReachGivesAPartialPath) {
    Floor(nullptr, Vector3(0, -0.5f, 0), Vector3(8, 1, 8));
    Floor(nullptr, Vector3(20, -0.5f, 0), Vector3(8, 1, 8));
    ASSERT_TRUE(NavMesh::Bake());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(20, 0, 0), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 4.0f); // ends on the first island
}

TEST_F(NavPath, NoMeshOrAnEndFarFromItIsInvalid) {
    NavMeshPath path;
    path.corners.push_back(Vector3::one);
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3::zero, Vector3(1, 0, 0), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());

    Floor();
    ASSERT_TRUE(NavMesh::Bake());
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(0, 30, 0), path));
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 40, 0), Vector3(0, 0, 0), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

} // namespace
