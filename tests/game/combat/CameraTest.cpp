// The camera rig: its look limits, the yaw-only look and the death fall.
#include "FightTestSupport.h"

namespace combattest {
namespace {

class CameraTest : public FightTest {
protected:
    Transform* Rig() const { return camera->transform(); }
    // Brings an angle into the signed range the tables use, so that a yaw read back as 300
    // compares as -60.
    static float Angle(float a) { return CameraController::NormalizeAngle(a); }
};

TEST_F(CameraTest, LooksAtItsTargetWithinItsLimits) {
    // Positive pitch looks down. The last row is within the limits: 2 down over a level distance
    // of 7.07 gives 15.79 degrees. The row above would need about 76 degrees up and stops at 45,
    // and the first two stop at 60 degrees of yaw.
    const struct {
        const char* name;
        Vector3 offset; // from the rig
        bool yawOnly;
        float pitch, yaw;
    } cases[] = {
        {"straight behind, yaw only", {0, 0, -5}, true, 0, 60},
        {"far left, yaw only", {-5, 0, 0.01f}, true, 0, -60},
        {"high ahead, yaw only: rest pitch", {1, 20, 5}, true, 0, 11.31f},
        {"high ahead, full look", {0, 20, 5}, false, -45, 0},
        {"low right, full look", {5, -2, 5}, false, 15.79f, 45},
    };
    GameObject* marker = GameObject::Create("Target");
    for (const auto& c : cases) {
        marker->transform()->SetPosition(Rig()->position() + c.offset);
        camera->SetTarget(marker->transform(), c.yawOnly);
        // Time for the rig to settle; each row starts from the pose the previous one left.
        Seconds(3);
        const Vector3 e = Rig()->localEulerAngles();
        EXPECT_NEAR(Angle(e.x), c.pitch, 0.1f) << c.name;
        EXPECT_NEAR(Angle(e.y), c.yaw, 0.1f) << c.name;
    }
    camera->SetTarget(nullptr, false);
    Seconds(3);
    EXPECT_LT(Quaternion::Angle(Rig()->localRotation(), camera->localInitialRotation), 0.1f); // rest
}

TEST_F(CameraTest, ThePlayersDeathDropsAndRollsTheRigForGood) {
    Play();
    int shakes = 0;
    player->OnTakeDameEvent.Add([&] { ++shakes; });
    player->TakeDamage(1000, Vector3::back, false);
    EXPECT_TRUE(camera->isDead);
    EXPECT_FALSE(arm->gameObject()->activeSelf()); // the arm is gone with the player
    GameObject* marker = GameObject::Create("Target");
    camera->SetTarget(marker->transform(), false);
    // A dead camera refuses new targets. The marker lies at the origin, ahead and to the right of
    // the player, so following it would also spoil the zero yaw checked below.
    EXPECT_FALSE(camera->target);
    Seconds(camera->deathFallDuration + 0.1f);
    const Vector3 at = Rig()->localPosition();
    // The fall is measured from the rest position in the parent's space: 1.5 down and nothing
    // sideways.
    const Vector3 expected = camera->localInitialPosition + Vector3(0, -1.5f, 0);
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
    const Vector3 e = Rig()->localEulerAngles();
    EXPECT_NEAR(Angle(e.x), -20, 0.01f);
    EXPECT_NEAR(Angle(e.y), 0, 0.01f);
    EXPECT_NEAR(Angle(e.z), 60, 0.01f);
}

} // namespace
} // namespace combattest
