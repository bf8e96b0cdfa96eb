// The shipped unit templates in the arena: wired companions, walking round the wall, attacks, death.
#include "EngineFixture.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "game/combat/UnitAnimation.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitMovement.h"
#include "game/combat/UnitRagdoll.h"
#include "game/combat/UnitStatsSO.h"
#include "game/combat/WeaponCollision.h"

#include <filesystem>

namespace combattest {
namespace {

using namespace engine;

class UnitContent : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // The catalog has to be loaded before the scene is asked for by name. The load completes
        // during the next frame, and the baked mesh checked after it is what the agents walk on.
        SceneManager::LoadSceneAsync("Unit Arena", LoadSceneMode::Single);
        Frame();
        ASSERT_TRUE(NavMesh::IsBaked());
    }
    // Runs a frame so that the unit's components have started before a test reads them. A key that
    // cannot be built is recorded as a failure and gives null.
    UnitController* Spawn(const std::string& key, Vector3 at) {
        GameObject* go = Instantiate(key, at, Quaternion::identity);
        EXPECT_NE(go, nullptr) << key;
        Frame();
        return go ? go->GetComponent<UnitController>() : nullptr;
    }
};

TEST_F(UnitContent, TemplatesAreWiredAndStartWithTheirStats) {
    struct Case {
        const char* key;
        const char* tag;
        float hp;
    };
    for (const Case& c : {Case{"Player Unit", "Player", 100}, Case{"Enemy Melee", "Enemy", 30},
                          Case{"Enemy Ranged", "Enemy", 20}}) {
        // The units share one spot, which is why each is destroyed and a frame run before the next
        // appears.
        UnitController* unit = Spawn(c.key, Vector3(0, 0, -6));
        ASSERT_NE(unit, nullptr) << c.key;
        EXPECT_EQ(unit->gameObject()->tag(), c.tag);
        EXPECT_FLOAT_EQ(unit->CurrentHp(), c.hp) << c.key;
        ASSERT_NE(unit->HurtBox(), nullptr);
        EXPECT_EQ(unit->HurtBox()->gameObject()->tag(), "HurtBox");
        ASSERT_NE(unit->UnitAnim(), nullptr);
        ASSERT_NE(unit->UnitMovement(), nullptr);
        EXPECT_TRUE(unit->UnitMovement()->agent->isOnNavMesh()) << c.key;
        ASSERT_NE(unit->UnitRagdoll(), nullptr);
        ASSERT_NE(unit->UnitRagdoll()->HeadPart(), nullptr);
        // While the unit lives its bones are kinematic, so physics does not pull the body away
        // from its animation.
        EXPECT_TRUE(unit->UnitRagdoll()->CoreBone()->isKinematic());
        ASSERT_EQ(unit->hitboxes.size(), 1u);
        EXPECT_EQ(unit->hitboxes[0]->owner.get(), unit);
        Destroy(unit->gameObject());
        Frame();
    }
}

TEST_F(UnitContent, EnemyWalksRoundTheWallSwingsAndFallsAsARagdoll) {
    UnitController* enemy = Spawn("Enemy Melee", Vector3(0, 0, 6));
    const Vector3 goal(0, 0, -6);
    // The goal is given again each frame. The cap of 600 frames turns a stuck enemy into a failed
    // distance check instead of an endless loop.
    for (int i = 0; i < 600 && Vector3::Distance(enemy->transform()->position(), goal) > 0.5f; ++i) {
        enemy->MoveTo(goal);
        Frame();
    }
    EXPECT_LT(Vector3::Distance(enemy->transform()->position(), goal), 0.5f);

    Transform* hitbox = enemy->hitboxes[0]->transform();
    const Vector3 before = hitbox->position();
    enemy->PlayAnimAttack();
    EXPECT_TRUE(enemy->hitboxes[0]->isAttacking);
    // Frame 36 falls inside the swing, with the hitbox well away from its start; by frame 66 the
    // attack must have closed it.
    Frames(36);
    EXPECT_GT(Vector3::Distance(hitbox->position(), before), 0.3f); // the swing carries the hitbox
    Frames(30);
    EXPECT_FALSE(enemy->hitboxes[0]->isAttacking);

    // 100 is more than the 30 hit points of this template, so the hit kills. The last argument
    // asks for the split death, which hides the whole-body mesh.
    enemy->TakeDamage(100, Vector3::forward, true);
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(enemy->UnitRagdoll()->CoreBone()->isKinematic());
    EXPECT_FALSE(enemy->UnitRagdoll()->normalMesh->activeSelf());
    Frames(180);
    Rigidbody* head = enemy->UnitRagdoll()->HeadPart();
    // The upper bound shows that the head came down, the lower one that it did not drop through
    // the floor.
    EXPECT_LT(head->transform()->position().y, 0.6f); // fell to the floor
    EXPECT_GT(head->transform()->position().y, -0.1f);
}

} // namespace
} // namespace combattest
