// The weapon chain: lookups by id, by level (clamped to the chain), the merge result and the equipped
// weapon read from "current_weapon_id"; and the shipped chain.
#include "WeaponContent.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/sdk/RemoteTables.h"

#include <filesystem>

using Merge3D::WeaponItemDataSO;

namespace {

class WeaponTableTest : public WeaponContentTest {};

TEST_F(WeaponTableTest, ByLevelClampsToTheChain) {
    struct Case {
        int level;
        const char* weapon;
        bool warned;
    };
    const Case cases[] = {{-2, "W1", false}, {0, "W1", false}, {1, "W1", false}, {2, "W2", false},
                          {3, "W3", false},  {4, "W3", true},  {99, "W3", true}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(Db().GetWeaponItemDataSO(c.level), Weapon(c.weapon)) << "level " << c.level;
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "past the chain"), c.warned) << "level " << c.level;
    }
}

TEST_F(WeaponTableTest, MergeResultIsTheNextEntry) {
    EXPECT_EQ(Db().GetNextLevelItemData(Weapon("W1")), Weapon("W2"));
    EXPECT_EQ(Db().GetNextLevelItemData(Weapon("W2")), Weapon("W3"));
    EXPECT_EQ(Db().GetNextLevelItemData(Weapon("W3")), nullptr); // the top weapon merges no further
    // Anything not in the list, even with a listed id, gives the first entry.
    WeaponItemDataSO stranger;
    stranger.itemID = "2";
    EXPECT_EQ(Db().GetNextLevelItemData(&stranger), Weapon("W1"));
    EXPECT_EQ(Db().GetNextLevelItemData(nullptr), Weapon("W1"));
}

TEST_F(WeaponTableTest, ById) {
    WeaponItemDataSO* data = Weapon("W1");
    EXPECT_TRUE(Db().TryGetWeaponItemDataSO("2", data));
    EXPECT_EQ(data, Weapon("W2"));
    EXPECT_FALSE(Db().TryGetWeaponItemDataSO("7", data));
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(Db().TryGetWeaponItemDataSO("", data));
}

TEST_F(WeaponTableTest, EquippedWeaponFollowsTheSavedId) {
    // Fresh install: the key is absent and "1" is looked up.
    EXPECT_EQ(Db().GetCurrentWeaponData(), Weapon("W1"));
    EXPECT_EQ(Db().GetWeaponInGame().key(), "Club");

    PlayerPrefs::SetString("current_weapon_id", "3");
    EXPECT_EQ(Db().GetCurrentWeaponData(), Weapon("W3"));
    EXPECT_EQ(Db().GetWeaponInGame().key(), "Blade");

    // An id the table lacks: no data, but the hand still gets the first weapon.
    for (const char* id : {"9", ""}) {
        PlayerPrefs::SetString("current_weapon_id", id);
        EXPECT_EQ(Db().GetCurrentWeaponData(), nullptr) << id;
        EXPECT_EQ(Db().GetWeaponInGame().key(), "Club") << id;
    }

    Weapon("W2")->Equip();
    EXPECT_EQ(PlayerPrefs::GetString("current_weapon_id"), "2");
    EXPECT_EQ(Db().GetCurrentWeaponData(), Weapon("W2"));
}

TEST_F(WeaponTableTest, EmptyTableAnswersNothing) {
    WeaponDatabase empty;
    EXPECT_EQ(empty.GetWeaponItemDataSO(1), nullptr);
    EXPECT_EQ(empty.GetNextLevelItemData(Weapon("W1")), nullptr);
    EXPECT_EQ(empty.GetCurrentWeaponData(), nullptr);
    EXPECT_TRUE(empty.GetWeaponInGame().empty());
}

class ShippedWeaponsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
};

TEST_F(ShippedWeaponsTest, ChainIsWholeAndCoversTheMergeRules) {
    auto* db = Assets::Load<WeaponDatabase>(WeaponDatabase::kKey);
    ASSERT_NE(db, nullptr);
    ASSERT_GE(db->weapons.size(), 12u);
    float lastDamage = 0;
    for (std::size_t i = 0; i < db->weapons.size(); ++i) {
        WeaponItemDataSO* w = db->weapons[i].get();
        ASSERT_NE(w, nullptr) << db->weapons[i].key();
        EXPECT_EQ(w->itemID, std::to_string(i + 1));
        EXPECT_EQ(w->level, static_cast<int>(i + 1));
        EXPECT_FALSE(w->weaponName.empty());
        EXPECT_GT(w->damage, lastDamage) << w->weaponName;
        lastDamage = w->damage;
    }
    // Every level the merge shop can sell is in the chain.
    auto* rules = Assets::Load<LevelItemMergeRuleDatabase>(LevelItemMergeRuleDatabase::kKey);
    ASSERT_NE(rules, nullptr);
    for (const auto& rule : rules->rules) {
        EXPECT_LE(rule.levelCoinShop, static_cast<int>(db->weapons.size()));
        EXPECT_LE(rule.levelAdsShop, static_cast<int>(db->weapons.size()));
    }
}

} // namespace
