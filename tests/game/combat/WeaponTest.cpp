// The player's arm and weapon: swipes arm the hitbox and damage what it sweeps through once per arming,
// the blade angle follows the drag and the joints keep to their limits.
#include "FightTestSupport.h"
#include "game/combat/OutlineController.h"
#include "game/foundation/ObjectPooler.h"
#include "game/merge/GridCell.h"
#include "game/merge/WeaponDatabase.h"

namespace combattest {
namespace {

class WeaponTest : public FightTest {
protected:
    // A drag from the upper left down to the right: the blade chops through what stands ahead.
    static InputScript Chop() { return InputScript().Drag({300, 1400}, {800, 400}, 20); }
    Merge3D::WeaponItemDataSO* Weapon(int level) {
        return Assets::Load<WeaponDatabase>(WeaponDatabase::kKey)->GetWeaponItemDataSO(level);
    }
};

TEST_F(WeaponTest, ASwipeThroughAnEnemyHurtsItOnceAndAHeldFingerArmsNothing) {
    Play();
    UnitController* enemy = Spawn("Enemy Melee", kPlayerAt + Vector3(0, 0, 2.1f));
    WeaponCollision* hitbox = PlayerHitbox();
    ASSERT_NE(hitbox, nullptr);
    EXPECT_FLOAT_EQ(hitbox->currentDamage, Weapon(1)->damage);

    InputScript().Hold({540, 960}, 40).Play();
    for (int i = 0; i < 42; ++i) {
        Frame();
        EXPECT_FALSE(hitbox->isAttacking) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 30);

    const InputScript chop = Chop();
    chop.Play();
    bool armed = false;
    for (int i = 0; i <= chop.Length(); ++i) {
        Frame();
        armed = armed || hitbox->isAttacking;
    }
    EXPECT_TRUE(armed);
    EXPECT_FALSE(hitbox->isAttacking); // released
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 30 - Weapon(1)->damage);
}

TEST_F(WeaponTest, OneArmingHitsATargetOnceAndTheNextArmingAgain) {
    UnitController* enemy = Spawn("Enemy Melee", kPlayerAt + Vector3(0, 0, 4));
    enemy->knockdownDuration = 0; // its hurt box comes back at once: only the set keeps it from a second hit
    WeaponCollision* hitbox = PlayerHitbox();
    Transform* t = hitbox->transform();
    t->SetParent(nullptr, true);
    t->SetRotation(Quaternion::identity);
    const Vector3 left = enemy->transform()->position() + Vector3(-1.5f, 0, 0);
    const Vector3 right = enemy->transform()->position() + Vector3(1.5f, 0, 0);
    auto sweep = [&](Vector3 from, Vector3 to) {
        t->SetPosition(from);
        Frame();
        t->SetPosition(to);
        Frames(10);
    };
    t->SetPosition(left);
    hitbox->EnableTrigger();
    sweep(left, right);
    sweep(right, left);
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 30 - hitbox->currentDamage);
    hitbox->EnableTrigger();
    sweep(left, right);
    EXPECT_FLOAT_EQ(enemy->CurrentHp(), 30 - 2 * hitbox->currentDamage);
}

TEST_F(WeaponTest, BladeAngleFollowsTheDragAndTheJointsKeepToTheirLimits) {
    Play();
    const struct {
        const char* name;
        Vector2 step; // pixels a frame
        float blade;
    } cases[] = {
        {"down", {0, -20}, 0},         {"right", {20, 0}, 90},
        {"up", {0, 20}, 180},          {"left", {-20, 0}, -90},
        {"down right", {20, -20}, 45}, {"within the dead zone", {1.5f, 0}, 45}, // the last angle stays
    };
    for (const auto& c : cases) {
        const Vector2 from(540, 960);
        InputScript().Drag(from, from + c.step * 3, 3).Play();
        Frames(6);
        EXPECT_NEAR(arm->targetBladeZ, c.blade, 1e-3f) << c.name;
    }

    // Far drags: the shoulder stops at 40 degrees, the wrist at 25.
    for (Vector2 to : {Vector2(1080, 0), Vector2(0, 1920)}) {
        InputScript().Drag({540, 960}, to, 10).Play();
        Frames(120);
        const Vector3 shoulder = arm->shoulderJoint->localEulerAngles();
        const Vector3 wrist = arm->wristJoint->localEulerAngles();
        EXPECT_NEAR(std::abs(arm->targetX), 40, 1e-3f);
        EXPECT_NEAR(std::abs(arm->targetY), 40, 1e-3f);
        EXPECT_NEAR(std::abs(WeaponController::NormalizeAngle(shoulder.y)), 40, 0.5f);
        EXPECT_LE(std::abs(WeaponController::NormalizeAngle(wrist.x)), 25.01f);
        EXPECT_LE(std::abs(WeaponController::NormalizeAngle(wrist.y)), 25.01f);
    }

    // Without the rotate flag the blade keeps a roll of 0.
    arm->data->isApplyRotate = false;
    InputScript().Drag({540, 960}, {900, 960}, 6).Play();
    Frames(120);
    EXPECT_NEAR(std::abs(arm->targetBladeZ), 90, 1e-3f);
    EXPECT_NEAR(std::abs(WeaponController::NormalizeAngle(arm->wristJoint->localEulerAngles().z)), 0, 0.1f);
    arm->data->isApplyRotate = true;
}

TEST_F(WeaponTest, ShoulderAnglesAreWrappedAtStart) {
    GameObject* second = Instantiate("Player Unit", kPlayerAt + Vector3(3, 0, 0), Quaternion::identity);
    auto* secondArm = second->GetComponentInChildren<WeaponController>();
    secondArm->shoulderJoint->SetLocalEulerAngles(Vector3(-5, -10, 0)); // reads back as 355, 350
    Frame();
    EXPECT_NEAR(secondArm->currentX, -10, 1e-3f);
    EXPECT_NEAR(secondArm->currentY, -5, 1e-3f);
}

TEST_F(WeaponTest, AFingerLiftedOverTheInterfaceDisarmsTheHitbox) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Panel", canvas->transform(), {270, 0}, {540, 1920})->gameObject()->SetLayer(5); // right half
    Play();
    InputScript().Drag({100, 960}, {900, 960}, 8).Play();
    bool armed = false;
    for (int i = 0; i < 4; ++i) {
        Frame();
        armed = armed || PlayerHitbox()->isAttacking;
    }
    EXPECT_TRUE(armed);
    Frames(8);
    EXPECT_FALSE(PlayerHitbox()->isAttacking);
}

TEST_F(WeaponTest, EquipsReplaceTheWeaponAndDropThePooledCopy) {
    GameObject::Create("Pools")->AddComponent<ObjectPooler>();
    Frame();
    GameObject* cellObject = GameObject::Create("Cell");
    auto* cell = cellObject->AddComponent<Merge3D::GridCell>();

    PlayerPrefs::SetString(Merge3D::kCurrentWeaponIdKey, "3");
    cell->currentItemData = Weapon(3);
    arm->OnEquipWeapon(cell);
    ASSERT_TRUE(arm->currentWeapon);
    Ref<GameObject> held = arm->currentWeapon.get();
    EXPECT_EQ(player->hitboxes.size(), 1u);
    EXPECT_FLOAT_EQ(PlayerHitbox()->currentDamage, Weapon(3)->damage);
    EXPECT_TRUE(arm->outlineController); // outlined in the lobby
    EXPECT_GT(PlayerHitbox()->hitBoxSize.y,
              AssetRef<GameObject>("Weapon In Hand 1").get()->GetComponent<WeaponCollision>()->hitBoxSize.y);

    arm->OnEquipWeapon(nullptr); // nothing equipped
    EXPECT_FALSE(arm->currentWeapon);
    EXPECT_FALSE(arm->outlineController);
    EXPECT_TRUE(arm->trailControllers.empty());
    EXPECT_TRUE(player->hitboxes.empty());
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->activeSelf()); // back in the pool

    // A weapon entry without an in-hand object leaves the hand empty.
    Weapon(3)->weaponInGame = AssetRef<GameObject>();
    {
        LogCapture log;
        arm->OnEquipWeapon(cell);
        EXPECT_TRUE(log.Contains("no in-hand object"));
    }
    EXPECT_FALSE(arm->currentWeapon);
    EXPECT_TRUE(player->hitboxes.empty());
    Play(); // Play with an empty hand still lets the arm act
    EXPECT_FALSE(arm->IsControllerDisabled());
}

} // namespace
} // namespace combattest
