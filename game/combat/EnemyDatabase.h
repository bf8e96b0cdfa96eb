#pragma once
// Enemy templates by class and attack kind; a spawn record picks one at random from its pool.
#include "engine/content/Content.h"
#include "game/Common.h"

#include <vector>

enum class EEnemyType : int { None = 0, U_Enemy = 1, E_Enemy = 2, B_Enemy = 3 };
enum class EEnemyAttackType : int { None = 0, Melee = 1, Range = 2 };

template <> struct engine::EnumNames<EEnemyType> {
    static constexpr std::pair<EEnemyType, const char*> table[] = {
        {EEnemyType::None, "None"},
        {EEnemyType::U_Enemy, "U_Enemy"},
        {EEnemyType::E_Enemy, "E_Enemy"},
        {EEnemyType::B_Enemy, "B_Enemy"},
    };
};
template <> struct engine::EnumNames<EEnemyAttackType> {
    static constexpr std::pair<EEnemyAttackType, const char*> table[] = {
        {EEnemyAttackType::None, "None"},
        {EEnemyAttackType::Melee, "Melee"},
        {EEnemyAttackType::Range, "Range"},
    };
};

// What a spawn point asks for; None means any.
struct EnemyMetadata {
    EEnemyType enemyType = EEnemyType::None;
    EEnemyAttackType attackType = EEnemyAttackType::None;

    void Visit(Archive& a) {
        a("enemyType", enemyType);
        a("attackType", attackType);
    }
};

class EnemyDatabase : public DataAsset {
public:
    DATA_ASSET_TYPE(EnemyDatabase)
    static constexpr const char* kKey = "EnemyDatabase";

    // Templates of enemy units.
    std::vector<AssetRef<GameObject>> UMeleEnemy;
    std::vector<AssetRef<GameObject>> URangeEnemy;
    std::vector<AssetRef<GameObject>> EMeleEnemy;
    std::vector<AssetRef<GameObject>> ERangeEnemy;
    std::vector<AssetRef<GameObject>> BMeleEnemy;
    std::vector<AssetRef<GameObject>> BRangeEnemy;

    void Visit(Archive& a) override {
        a("UMeleEnemy", UMeleEnemy);
        a("URangeEnemy", URangeEnemy);
        a("EMeleEnemy", EMeleEnemy);
        a("ERangeEnemy", ERangeEnemy);
        a("BMeleEnemy", BMeleEnemy);
        a("BRangeEnemy", BRangeEnemy);
    }

    // A uniformly random member of the record's pool (one draw of the game's random source); empty, with
    // a warning, when the pool is empty or the record names no known kind.
    AssetRef<GameObject> GetEnemyPrf(const EnemyMetadata& data) const;
};
