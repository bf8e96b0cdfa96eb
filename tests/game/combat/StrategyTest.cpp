// Enemy actions against the player in the arena: the melee approach, wait and swing with its hurt
// pauses, and projectiles that flash the screen, fly in arcs and come back to kill their thrower.
#include "FightTestSupport.h"
#include "game/combat/MeleeStrategy.h"
#include "game/combat/Projectile.h"
#include "game/combat/RangedStrategy.h"
#include "game/combat/UnitCombat.h"

namespace combattest {
namespace {

// Actions are started directly on the strategy component, so a test's times count from that call.
// A frame is 1/60 s: 138 frames make 2.3 s.
class StrategyTest : public FightTest {
protected:
    template <class S> S* Strategy(UnitController* enemy) { return enemy->GetComponent<S>(); }
    // A shot aimed straight at the player's hurt box, with no scatter.
    Projectile* Throw(const std::string& key, UnitController* thrower) {
        Transform* from = Strategy<RangedStrategy>(thrower)->firePoint.get();
        GameObject* go = Instantiate(key, from->position(), Quaternion::identity);
        auto* shot = go->GetComponent<Projectile>();
        // Set before Init takes the target, so the aim has no random part and hits don't vary from
        // run to run.
        shot->randomTargetRadius = 0;
        shot->Init(thrower, player->HurtBox());
        return shot;
    }
};

// The two distances bracket the stopping distance: from 2.1 the enemy must hold its range, from
// 2.4 it must close in.
TEST_F(StrategyTest, MeleeStopsApproachingAtAttackRadiusPlusATenth) {
    const struct {
        float distance;
        bool approaches;
    } cases[] = {{2.1f, false}, {2.4f, true}};
    for (const auto& c : cases) {
        UnitController* enemy = Spawn("Enemy Melee", kPlayerAt + Vector3(0, 0, c.distance));
        Strategy<MeleeStrategy>(enemy)->ExecuteAction(enemy, player, nullptr);
        Frames(10);
        const float now = Vector3::Distance(enemy->transform()->position(), player->transform()->position());
        if (c.approaches)
            EXPECT_LT(now, c.distance - 0.1f) << c.distance;
        else
            EXPECT_GE(now, c.distance - 1e-3f) << c.distance; // it only circles
        Destroy(enemy->gameObject());
        Frame();
    }
}

TEST_F(StrategyTest, MeleeHurtWhileWaitingPausesThenWaitsItsWholeDelayAgain) {
    UnitController* enemy = Spawn("Enemy Melee", kPlayerAt + Vector3(0, 0, 2.1f));
    WeaponCollision* weapon = enemy->hitboxes[0].get();
    int completed = 0;
    bool armed = false;
    Strategy<MeleeStrategy>(enemy)->ExecuteAction(enemy, player, [&] { ++completed; });
    Seconds(0.6f);
    enemy->TakeDamage(1, Vector3::forward, false);
    // 0.25 s pause, the 1.2 s delay from the start, the 1 s swing: done 3.05 s after the action began.
    for (int i = 0; i < 138; ++i) { // to 2.9 s
        Frame();
        armed = armed || weapon->isAttacking;
    }
    // The hurt came at 0.6 s, so the end is due at 0.6 + 0.25 + 1.2 + 1 = 3.05 s. A delay that
    // merely resumed after the pause would end at 0.25 + 1.2 + 1 = 2.45 s and already count 1
    // here.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(armed); // the swing armed it
    Seconds(0.3f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(weapon->isAttacking);   // lowered when the action ended
    EXPECT_LT(player->CurrentHp(), 100); // the swing reached the player at its attack radius
}

TEST_F(StrategyTest, AMeleeEnemyKilledBeforeItsWeaponIsArmedNeverArmsIt) {
    UnitController* enemy = Spawn("Enemy Melee", kPlayerAt + Vector3(0, 0, 2.1f));
    WeaponCollision* weapon = enemy->hitboxes[0].get();
    int completed = 0;
    Strategy<MeleeStrategy>(enemy)->ExecuteAction(enemy, player, [&] { ++completed; });
    Seconds(1.2f + 0.3f); // into the swing, before the 0.55 s arming
    enemy->TakeDamage(1000, Vector3::forward, false);
    // The 90 frames run from 1.5 s to 3 s, past both the arming due at 1.2 + 0.55 = 1.75 s and the
    // end of the swing at 2.2 s.
    for (int i = 0; i < 90; ++i) {
        Frame();
        EXPECT_FALSE(weapon->isAttacking) << "frame " << i;
    }
    EXPECT_EQ(completed, 0); // a death ends the action silently
}

TEST_F(StrategyTest, ARangedEnemyThrowsAndItsShotAtThePlayerOnlyFlashesTheScreen) {
    UnitController* enemy = Spawn("Enemy Ranged", kPlayerAt + Vector3(0, 0, 6));
    int completed = 0;
    Strategy<RangedStrategy>(enemy)->ExecuteAction(enemy, player, [&] { ++completed; });
    bool thrown = false;
    for (int i = 0; i < 150; ++i) {
        Frame();
        // Searched each frame, as the shot may have hit and gone before the loop ends.
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Untagged"))
            thrown = thrown || go->GetComponent<Projectile>() != nullptr;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(completed, 1);

    int hurts = 0;
    // Added after the enemy's own throw, so hits during the first part aren't counted; the health
    // check below still covers both parts.
    player->OnTakeDameEvent.Add([&] { ++hurts; });
    Throw("Enemy Projectile Straight", enemy);
    Seconds(1);
    EXPECT_EQ(hurts, 1);
    EXPECT_FLOAT_EQ(player->CurrentHp(), 100);
}

TEST_F(StrategyTest, AReflectedShotKillsItsThrowerAndPassesTheEnemyBetween) {
    for (bool ragdoll : {true, false}) {
        UnitController* thrower = Spawn("Enemy Ranged", kPlayerAt + Vector3(0, 0, 6));
        // Runs the same kill without a ragdoll, which must still raise the death event exactly
        // once.
        if (!ragdoll) thrower->unitRagdoll = nullptr;
        int deaths = 0;
        thrower->OnDieEvent.Add([&](UnitController*) { ++deaths; });
        Projectile* shot = Throw("Enemy Projectile Straight", thrower);
        Frames(20);
        ASSERT_FALSE(shot->IsDead());
        shot->TakeDamage(10, Vector3::back, false); // the player's weapon sends it back
        // Spawned only after the shot has turned round, so the outgoing flight can't meet it. At
        // 4.5 it stands on the line from the player to the thrower at 6, and its 30 health must
        // stay whole.
        UnitController* between = Spawn("Enemy Melee", kPlayerAt + Vector3(0, 0, 4.5f));
        Seconds(1);
        EXPECT_TRUE(thrower->IsDead()) << "ragdoll " << ragdoll;
        EXPECT_EQ(deaths, 1);
        EXPECT_FLOAT_EQ(between->CurrentHp(), 30);
        Destroy(thrower->gameObject());
        Destroy(between->gameObject());
        Frame();
    }
}

TEST_F(StrategyTest, ABattedAwayShotIsRemovedWithinAFewSeconds) {
    UnitController* thrower = Spawn("Enemy Ranged", kPlayerAt + Vector3(0, 0, 6));
    Ref<Projectile> shot = Throw("Enemy Projectile Ball", thrower);
    Frame();
    shot->TakeDamage(10, Vector3::up, false);
    EXPECT_TRUE(shot->IsDead());
    Seconds(Projectile::kDeflectedLifetime + 0.1f);
    EXPECT_FALSE(shot);
}

TEST_F(StrategyTest, ACurvedShotPeaksItsCurveHeightAboveTheLineAtHalfway) {
    UnitController* thrower = Spawn("Enemy Ranged", kPlayerAt + Vector3(0, 0, 6));
    Ref<Projectile> shot = Throw("Enemy Projectile Curved", thrower);
    float peak = 0, peakProgress = 0;
    while (shot && !shot->IsDead()) {
        // The point a straight flight would have reached at the same progress. Subtracting its
        // height leaves the arc alone, even when start and target differ in height.
        const Vector3 line = shot->startPos + (shot->targetPos - shot->startPos) * shot->flightProgress;
        const float above = shot->transform()->position().y - line.y;
        if (above > peak) {
            peak = above;
            peakProgress = shot->flightProgress;
        }
        Frame();
    }
    // Heights are sampled once a frame, so the best sample can miss the exact halfway point; the
    // tolerances allow for that. On a parabola, a sample at 0.47 would read 4 * 3 * 0.47 * 0.53 =
    // 2.99.
    EXPECT_NEAR(peak, 3, 0.02f);
    EXPECT_NEAR(peakProgress, 0.5f, 0.03f);
}

} // namespace
} // namespace combattest
