// The enemy table's pools by class and attack kind, the seeded pick, empty pools, and the spawn point.
#include "game/combat/EnemyDatabase.h"
#include "EngineFixture.h"
#include "engine/content/ContentTestSupport.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "game/combat/EnemyMetadataHolder.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Keys = std::vector<std::string>;

// Builds references from bare keys. The pool tests compare keys only, so names such as "um0" need
// no content behind them.
std::vector<AssetRef<GameObject>> Refs(const Keys& keys) {
    std::vector<AssetRef<GameObject>> refs;
    for (const auto& k : keys)
        refs.emplace_back(k);
    return refs;
}

class EnemyDatabaseTest : public EngineTest {
protected:
    // The six lists get keys that tell class, attack kind and index apart, so a wrong list or a
    // wrong order shows in the key that is picked.
    void SetUp() override {
        EngineTest::SetUp();
        db.UMeleEnemy = Refs({"um0", "um1"});
        db.URangeEnemy = Refs({"ur0"});
        db.EMeleEnemy = Refs({"em0"});
        db.ERangeEnemy = Refs({"er0", "er1"});
        db.BMeleEnemy = Refs({"bm0"});
        db.BRangeEnemy = Refs({"br0"});
    }
    std::string Pick(EEnemyType type, EEnemyAttackType attack) {
        return db.GetEnemyPrf(EnemyMetadata{type, attack}).key();
    }
    EnemyDatabase db;
};

TEST_F(EnemyDatabaseTest, PoolsAreConcatenatedInListOrderAndPickedWithTheGameSource) {
    using T = EEnemyType;
    using A = EEnemyAttackType;
    struct Case {
        T type;
        A attack;
        Keys pool;
    };
    // None on either side acts as a wildcard. The melee lists come first, in the class order U, E,
    // B, and the ranged lists follow in the same order. Changing that order would change which
    // enemy a given seed yields.
    const Case cases[] = {
        {T::None, A::None, {"um0", "um1", "em0", "bm0", "ur0", "er0", "er1", "br0"}},
        {T::None, A::Melee, {"um0", "um1", "em0", "bm0"}},
        {T::None, A::Range, {"ur0", "er0", "er1", "br0"}},
        {T::U_Enemy, A::None, {"um0", "um1", "ur0"}},
        {T::U_Enemy, A::Melee, {"um0", "um1"}},
        {T::U_Enemy, A::Range, {"ur0"}},
        {T::E_Enemy, A::None, {"em0", "er0", "er1"}},
        {T::E_Enemy, A::Melee, {"em0"}},
        {T::E_Enemy, A::Range, {"er0", "er1"}},
        {T::B_Enemy, A::None, {"bm0", "br0"}},
        {T::B_Enemy, A::Melee, {"bm0"}},
        {T::B_Enemy, A::Range, {"br0"}},
    };
    for (const Case& c : cases) {
        // Both sources restart from the same seed for each row, so the mirror predicts every pick.
        // A pick that drew more than one number would push the two sequences apart and fail on a
        // later draw.
        Random::InitState(7);
        RandomSource mirror(7);
        for (int draw = 0; draw < 24; ++draw) {
            // The upper bound of the integer range is exclusive: a pool of three gives 0, 1 or 2,
            // always a valid index.
            const auto expected =
                c.pool[static_cast<std::size_t>(mirror.Range(0, static_cast<int>(c.pool.size())))];
            ASSERT_EQ(Pick(c.type, c.attack), expected)
                << EnumToString(c.type) << "/" << EnumToString(c.attack) << " draw " << draw;
        }
    }
}

TEST_F(EnemyDatabaseTest, EmptyListsNarrowThePoolOrEmptyIt) {
    // With the melee list empty, a request for either kind has only "ur0" left, whatever number is
    // drawn.
    db.UMeleEnemy.clear();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Pick(EEnemyType::U_Enemy, EEnemyAttackType::None), "ur0");

    // This is the only list that matches the exact request, so the result is an empty reference
    // and a warning, not a pick from a neighbouring list.
    db.BRangeEnemy.clear();
    engine::LogCapture log;
    EXPECT_TRUE(db.GetEnemyPrf({EEnemyType::B_Enemy, EEnemyAttackType::Range}).empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "[EnemyDatabase] Không có dữ liệu prefab cho B_Enemy - Range hoặc list đang rỗng!"));

    // Drops the earlier warning, so the matches below can come only from the two calls that
    // follow.
    log.Clear();
    // Neither 9 nor 5 names an enumerator. Such values select no list, and the warning prints the
    // number where a name would stand.
    EXPECT_TRUE(db.GetEnemyPrf({static_cast<EEnemyType>(9), EEnemyAttackType::Melee}).empty());
    EXPECT_TRUE(db.GetEnemyPrf({EEnemyType::E_Enemy, static_cast<EEnemyAttackType>(5)}).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cho 9 - Melee"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cho E_Enemy - 5"));
}

// The spawn point against a scratch catalogue holding one enemy template.
class EnemySpawnTest : public contenttest::ScratchContentTest {
protected:
    // All three files must be written before the load. The catalogue maps each key to its file,
    // and the database's one filled list points back to the "Grunt" template.
    void SetUp() override {
        ScratchContentTest::SetUp();
        Write("catalog.json", R"({"Grunt": {"kind": "template", "path": "Grunt.json"},
                                  "Enemies": {"kind": "asset", "path": "Enemies.json"}})");
        Write("Grunt.json", R"({"objects": [{"id": 1, "name": "Grunt", "tag": "Enemy"}]})");
        Write("Enemies.json", R"({"type": "EnemyDatabase", "fields": {"EMeleEnemy": ["Grunt"]}})");
        std::string error;
        ASSERT_TRUE(Catalog::Load(content.Path(), &error)) << error;

        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3(10, 0, 0));
        // The turned and shifted parent separates local from world space: the holder's local (0,
        // 1, 4) becomes (14, 1, 0) in the world.
        floor->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        holder = GameObject::Create("Spawn")->AddComponent<EnemyMetadataHolder>();
        holder->transform()->SetParent(floor->transform(), false);
        holder->transform()->SetLocalPosition(Vector3(0, 1, 4));
        holder->database = AssetRef<EnemyDatabase>("Enemies");
        holder->data = {EEnemyType::E_Enemy, EEnemyAttackType::Melee};
    }
    EnemyMetadataHolder* holder = nullptr;
};

TEST_F(EnemySpawnTest, CopyStandsAtThePointAsItsChildWithARandomYaw) {
    // Repeats the draws of Spawn in order, first the pick and then the yaw. Even a pool of one
    // uses up a draw, so leaving it out here would predict the wrong angle.
    RandomSource mirror(1); // the fixture's seed
    mirror.Range(0, 1);     // the pick from a one-template pool
    const float yaw = mirror.Range(0.0f, 360.0f);

    GameObject* enemy = holder->Spawn();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->tag(), "Enemy");
    EXPECT_EQ(enemy->transform()->parent(), holder->transform());
    EXPECT_LT(Vector3::Distance(enemy->transform()->position(), holder->transform()->position()), 1e-4f);
    // The yaw is expected in world space: the floor's own 90 degrees must not be added to it,
    // although the copy is a child of the holder.
    const Quaternion expected = Quaternion::Euler(0, yaw, 0);
    EXPECT_LT(Quaternion::Angle(enemy->transform()->rotation(), expected), 0.01f);
}

TEST_F(EnemySpawnTest, NothingToSpawnCreatesNothing) {
    // No list for this class is filled, so the pick comes back empty. The second half removes the
    // database itself; both cases must return null.
    holder->data = {EEnemyType::B_Enemy, EEnemyAttackType::None};
    EXPECT_EQ(holder->Spawn(), nullptr);
    holder->database = AssetRef<EnemyDatabase>();
    EXPECT_EQ(holder->Spawn(), nullptr);
    // Also rules out an empty object left under the holder by either attempt.
    EXPECT_EQ(holder->transform()->childCount(), 0);
}

} // namespace
