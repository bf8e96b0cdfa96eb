// The merge scene's own pool and the equipped-weapon showcase.
#include "WeaponContent.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/merge/CurrentWeaponController.h"
#include "game/merge/GridCell.h"
#include "game/merge/InputManager.h"
#include "game/merge/ObjectPooler.h"

namespace {

using namespace Merge3D;

// Allows for float rounding from the transform arithmetic, where exact equality could fail.
bool Near(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(a, b) < 1e-4f;
}

class MergeSceneTest : public WeaponContentTest {
protected:
    // The pool is moved and scaled on purpose, so a world position mistaken for a local one is
    // caught: (1, 2, 3) taken as local would end up at (7, 4, 6).
    void SetUp() override {
        WeaponContentTest::SetUp();
        GameObject* go = GameObject::Create("Merge Pool");
        go->transform()->SetPosition(Vector3(5, 0, 0));
        go->transform()->SetLocalScale(Vector3(2, 2, 2));
        pool = go->AddComponent<Merge3D::ObjectPooler>();
        club = AssetRef<GameObject>("Club").get();
        blade = AssetRef<GameObject>("Blade").get();
    }
    Merge3D::ObjectPooler* pool = nullptr;
    GameObject* club = nullptr;
    GameObject* blade = nullptr;
};

TEST_F(MergeSceneTest, PoolReusesReturnedCopiesUnderItself) {
    ASSERT_EQ(Merge3D::ObjectPooler::Instance(), pool);
    const Quaternion turned = Quaternion::Euler(0, 45, 0);
    GameObject* first = pool->SpawnFromPool(club, Vector3(1, 2, 3), turned);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), pool->transform());
    EXPECT_TRUE(Near(first->transform()->position(), Vector3(1, 2, 3)));
    EXPECT_LT(Quaternion::Angle(first->transform()->rotation(), turned), 0.01f);

    // A copy is reusable only after it is returned, so a second request for the same template must
    // give another object.
    GameObject* second = pool->SpawnFromPool(club, Vector3::zero, Quaternion::identity);
    EXPECT_NE(second, first); // the first is still out
    // Copies belong to their template: asking for the blade must not hand out a club.
    EXPECT_NE(pool->SpawnFromPool(blade, Vector3::zero, Quaternion::identity), first);

    pool->ReturnToPool(first);
    EXPECT_FALSE(first->activeSelf());
    // The returned club comes back as the same object, activated again and placed at the new
    // position rather than the old one.
    GameObject* again = pool->SpawnFromPool(club, Vector3(0, 0, 9), Quaternion::identity);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_TRUE(Near(again->transform()->position(), Vector3(0, 0, 9)));
}

TEST_F(MergeSceneTest, PoolDestroysStrangersAndForgetsDestroyedCopies) {
    GameObject* stranger = GameObject::Create("Stranger");
    // An object the pool did not spawn is destroyed, and null is ignored. Destruction takes effect
    // with the next frame, so the pointer can still be stored in a Ref, which then tests false
    // once the object is gone.
    pool->ReturnToPool(stranger);
    pool->ReturnToPool(nullptr);
    Ref<GameObject> strangerRef = stranger;
    Frame();
    EXPECT_FALSE(strangerRef);

    GameObject* copy = pool->SpawnFromPool(club, Vector3::zero, Quaternion::identity);
    pool->ReturnToPool(copy);
    // Destroys a copy while it waits in the pool. The next request must skip the dead entry and
    // still return an active object.
    Destroy(copy);
    Frame();
    GameObject* fresh = pool->SpawnFromPool(club, Vector3::zero, Quaternion::identity);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());

    engine::LogCapture log;
    EXPECT_EQ(pool->SpawnFromPool(nullptr, Vector3::zero, Quaternion::identity), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs a template"));
}

class ShowcaseTest : public MergeSceneTest {
protected:
    // The table reaches the showcase through the save manager. The holder stands away from the
    // origin, so a weapon placed on it can be told from one left at the origin.
    void SetUp() override {
        MergeSceneTest::SetUp();
        auto* saves = GameObject::Create("Grid Save")->AddComponent<SaveLoadManager>();
        saves->allAvailableItems = AssetRef<WeaponDatabase>("Weapons");
        holder = GameObject::Create("Holder")->transform();
        holder->SetPosition(Vector3(0, 5, 0));
        showcase = GameObject::Create("Showcase")->AddComponent<CurrentWeaponController>();
        showcase->saveLoadManager = saves;
        showcase->currentWeaponHolder = holder;
    }
    // The argument is a catalogue key such as "W1", not the item id "1".
    GridCell* CellWith(const char* weaponKey) {
        auto* cell = GameObject::Create("Cell")->AddComponent<GridCell>();
        cell->currentItemData = Weapon(weaponKey);
        return cell;
    }
    Transform* holder = nullptr;
    CurrentWeaponController* showcase = nullptr;
};

// The blade's renderers span (0, 1, 0) to (0, 3, 2), so the centre is (0, 2, 1), and the local
// position has to be its negative to bring that centre onto the holder.
TEST_F(ShowcaseTest, ShowsTheSavedWeaponCentredByItsRenderers) {
    PlayerPrefs::SetString("current_weapon_id", "2");
    showcase->InitCurrentWeapon();
    GameObject* shown = showcase->currentWeapon.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform()->parent(), holder);
    // The renderers sit at (0, 1, 0) and (0, 3, 2): their box's centre lands on the holder.
    EXPECT_TRUE(Near(shown->transform()->localPosition(), Vector3(0, -2, -1)));
    EXPECT_TRUE(Near(shown->transform()->localScale(), Vector3::one));

    // Equipping a weapon without renderers returns the blade and leaves the club detached at the origin.
    showcase->OnEquipWeapon(CellWith("W1"));
    // The blade went back to the pool inactive instead of being destroyed, so the old pointer is
    // still valid to read.
    EXPECT_FALSE(shown->activeSelf());
    GameObject* club = showcase->currentWeapon.get();
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->transform()->parent(), nullptr);
    EXPECT_TRUE(Near(club->transform()->position(), Vector3::zero));

    // A null cell means nothing is equipped: the shown weapon is put away and the reference
    // cleared.
    showcase->OnEquipWeapon(nullptr);
    EXPECT_FALSE(club->activeSelf());
    EXPECT_FALSE(showcase->currentWeapon);
}

TEST_F(ShowcaseTest, UnknownIdShowsNothingAndDestroyUnsubscribes) {
    // The table holds ids "1" to "3" only, so the lookup fails and no copy is spawned.
    PlayerPrefs::SetString("current_weapon_id", "8");
    showcase->InitCurrentWeapon();
    EXPECT_FALSE(showcase->currentWeapon);

    // The event is static and outlives the scene objects. The component must remove its handler
    // when destroyed, or the event would keep calling a dead object; with no handlers left it
    // tests false.
    InputManager::OnEquipWeapon.Add(showcase, &CurrentWeaponController::OnEquipWeapon);
    Destroy(showcase->gameObject());
    Frame();
    EXPECT_FALSE(InputManager::OnEquipWeapon);
}

} // namespace
