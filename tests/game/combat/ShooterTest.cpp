// The hand shooter of a shooting weapon in the player's hand: a flick faster than the threshold between
// two frames throws the card of the hand at the enemy the player fights, once per cooldown; the cards
// cycle after each shot; a curved shot bends to its side and a shot hurts only its target.
#include "FightTestSupport.h"
#include "engine/pool/SimplePool.h"
#include "game/combat/CardChange.h"
#include "game/combat/CurveMovement.h"
#include "game/combat/HandShooter.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/PlayerProjectile.h"
#include "game/merge/WeaponItemDataSO.h"

#include <cmath>

namespace combattest {
namespace {

constexpr int kShooterWeapon = 6;

class ShooterTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        PlayerPrefs::SetString(Merge3D::kCurrentWeaponIdKey, std::to_string(kShooterWeapon));
        arm->DeSpawnWeapon();
        arm->SpawnWeapon();
        ASSERT_TRUE(arm->currentWeapon);
        shooter = arm->currentWeapon->GetComponent<HandShooter>();
        ASSERT_NE(shooter, nullptr);
        // The level the shooter reads its player and its fight from.
        GameObject* level = GameObject::Create("Level");
        loop = level->AddComponent<LevelCombatManager>();
        level->SetActive(false);
        auto* controller = level->AddComponent<LevelController>();
        controller->playerUnit = player;
        controller->levelCombatManager = loop;
        level->SetActive(true);
        Play();
        Frames(60); // past the first cooldown
        shooter->OnBulletFire.Add([this] { ++shots; });
    }
    // A press, then one frame later a move of `pixels` to the right in a frame of `dt` seconds.
    void Flick(float pixels, float dt = 1.0f / 60.0f) {
        InputScript().Press({300, 900}).Wait(1).MoveTo({300 + pixels, 900}).Wait(1).Release().Play();
        Frame();
        Frame(dt);
        Frame();
    }
    // An enemy ahead that the player is fighting.
    UnitController* Engage(float distance) {
        UnitController* enemy = Spawn("Enemy Melee", kPlayerAt + Vector3(0, 0, distance));
        loop->currentEnemy = enemy;
        loop->currentState = CombatState::Engaging;
        return enemy;
    }

    HandShooter* shooter = nullptr;
    LevelCombatManager* loop = nullptr;
    int shots = 0;
};

TEST_F(ShooterTest, AFlickShootsOnlyFasterThanTheThresholdBetweenTwoFrames) {
    struct Case {
        float pixels;
        float dt;
        int shots;
    } cases[] = {
        {26, 1.0f / 60, 1}, // 1560 px/s
        {24, 1.0f / 60, 0}, // 1440 px/s
        {400, 0, 0},        // a frame of no length measures no speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " px in " << c.dt << " s");
        shots = 0;
        Flick(c.pixels, c.dt);
        EXPECT_EQ(shots, c.shots);
        Frames(60);
    }
    // A long drag at 10 px a frame never shoots.
    shots = 0;
    InputScript().Drag({100, 500}, {700, 500}, 60).Play();
    Frames(62);
    EXPECT_EQ(shots, 0);
}

TEST_F(ShooterTest, TwoFlicksWithinTheCooldownShootOnce) {
    struct Case {
        float gap;
        int shots;
    } cases[] = {{0.4f, 1}, {0.6f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap << " s apart");
        shots = 0;
        Flick(100);
        Seconds(c.gap - 3.0f / 60);
        Flick(100);
        EXPECT_EQ(shots, c.shots);
        Frames(60);
    }
}

TEST_F(ShooterTest, AimsAboveTheHurtBoxWhileEngagedAndAheadWithAnOffsetOtherwise) {
    UnitController* enemy = Engage(6);
    const Vector3 above = enemy->HurtBox()->position() + Vector3(0, 1, 0);
    const Transform* body = player->transform();
    const Vector3 ahead = body->position() + body->forward() * HandShooter::kAheadDistance;
    struct Case {
        CombatState state;
        bool withEnemy;
        bool aimsAtEnemy;
    } cases[] = {
        {CombatState::Engaging, true, true},
        {CombatState::Moving, true, false},
        {CombatState::Idle, true, false},
        {CombatState::Engaging, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.state) << " enemy " << c.withEnemy);
        loop->currentState = c.state;
        loop->currentEnemy = c.withEnemy ? enemy : nullptr;
        for (int i = 0; i < 5; ++i) {
            const Vector3 aim = shooter->GetTargetPoint();
            if (c.aimsAtEnemy)
                EXPECT_LT(Vector3::Distance(aim, above), 1e-4f);
            else
                EXPECT_NEAR(Vector3::Distance(aim, ahead), 1, 1e-4f);
        }
    }
}

TEST_F(ShooterTest, TheCardsCycleOneTwoZeroOneAndTheHandShowsTheNextOne) {
    CardChange* cards = arm->currentWeapon->GetComponent<CardChange>();
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->bullets.size(), 3u);
    for (int expected : {1, 2, 0, 1}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(cards->index, expected);
        EXPECT_EQ(shooter->bulletPrefab.get(), cards->bullets[expected].get());
        EXPECT_EQ(cards->cardMesh->meshKey(), cards->cardMeshs[expected]);
        shooter->ShootBullet();
    }
    EXPECT_EQ(shots, 4);
}

TEST_F(ShooterTest, AnEmptyCardListChangesNothingAndLogsOnce) {
    GameObject* go = GameObject::Create("Empty Deck");
    go->SetActive(false);
    auto* empty = go->AddComponent<CardChange>();
    empty->owner = shooter;
    LogCapture log;
    go->SetActive(true);
    GameObject* loaded = shooter->bulletPrefab.get();
    for (int i = 0; i < 2; ++i) shooter->OnBulletFire.Invoke();
    EXPECT_EQ(empty->index, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The weapon's own cards still cycle.
    EXPECT_NE(shooter->bulletPrefab.get(), loaded);
}

TEST_F(ShooterTest, ACurvedShotBendsToItsSideByTheOffsetAtTheMiddle) {
    struct Case {
        Vector3 to;
        bool curveRight;
        Vector3 side;
    } cases[] = {
        {{0, 0, 10}, true, {1, 0, 0}},
        {{0, 0, 10}, false, {-1, 0, 0}},
        {{10, 0, 0}, true, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.z << " right " << c.curveRight);
        GameObject* go = GameObject::Create("Curve");
        auto* curve = go->AddComponent<CurveMovement>();
        curve->randomDirection = false;
        curve->curveRight = c.curveRight;
        curve->curveOffset = 3;
        curve->speed = 10;
        curve->InitMovement(c.to);
        EXPECT_LT(Vector3::Distance(curve->p1, c.to / 2 + c.side * 3), 1e-4f);
        // Half the flight's length in: halfway along the line, pushed to the side.
        Frames(30);
        const Vector3 mid = go->transform()->position();
        EXPECT_NEAR(Vector3::Dot(mid - c.to / 2, c.side), 1.5f, 0.05f);
        Frames(31);
        EXPECT_LT(Vector3::Distance(go->transform()->position(), c.to), 1e-3f);
        Destroy(go);
    }
}

TEST_F(ShooterTest, AShotHurtsOnlyTheEnemyItWasThrownAtAndIsGoneWithin4Seconds) {
    UnitController* target = Engage(8);
    UnitController* bystander = Spawn("Enemy Melee", kPlayerAt + Vector3(0, 0, 4));
    const float damage = Assets::Load<WeaponDatabase>(WeaponDatabase::kKey)->GetCurrentWeaponData()->damage;
    shooter->ShootBullet();
    Seconds(1);
    EXPECT_TRUE(target->IsDead()) << "hit points left " << target->CurrentHp() << " of a " << damage << " hit";
    EXPECT_FLOAT_EQ(bystander->CurrentHp(), 30);
    // Thrown at nothing: it hurts no one and goes back to the pool.
    loop->currentEnemy = nullptr;
    loop->currentState = CombatState::Idle;
    GameObject* shot = engine::SimplePool::Spawn(shooter->bulletPrefab.get(), Vector3::zero, Quaternion::identity);
    engine::SimplePool::Despawn(shot);
    shooter->ShootBullet();
    EXPECT_TRUE(shot->activeSelf()) << "the pool hands out the free copy";
    Seconds(3.9f);
    EXPECT_TRUE(shot->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_FLOAT_EQ(bystander->CurrentHp(), 30);
}

} // namespace
} // namespace combattest
