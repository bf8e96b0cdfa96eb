/*
 * Gathers the template lists that match a record into one virtual pool, then draws a single index
 * across it. The lists are only pointed to, not copied.
 */
#include "game/combat/EnemyDatabase.h"

#include <fmt/format.h>

REGISTER_DATA_ASSET(EnemyDatabase);

namespace {
using List = std::vector<AssetRef<GameObject>>;
} // namespace

AssetRef<GameObject> EnemyDatabase::GetEnemyPrf(const EnemyMetadata& data) const {
    // The lists making up the pool, in concatenation order.
    std::vector<const List*> parts;
    // None sets both flags, so such a record takes melee and ranged lists alike; an unknown attack
    // value sets neither and leaves the pool empty.
    const bool melee =
        data.attackType == EEnemyAttackType::None || data.attackType == EEnemyAttackType::Melee;
    const bool range =
        data.attackType == EEnemyAttackType::None || data.attackType == EEnemyAttackType::Range;
    const bool knownAttack = melee || range;
    auto add = [&](const List& meleeList, const List& rangeList) {
        if (melee) parts.push_back(&meleeList);
        if (range) parts.push_back(&rangeList);
    };
    if (knownAttack) {
        switch (data.enemyType) {
        case EEnemyType::None:
            if (melee) parts.insert(parts.end(), {&UMeleEnemy, &EMeleEnemy, &BMeleEnemy});
            if (range) parts.insert(parts.end(), {&URangeEnemy, &ERangeEnemy, &BRangeEnemy});
            break;
        case EEnemyType::U_Enemy:
            add(UMeleEnemy, URangeEnemy);
            break;
        case EEnemyType::E_Enemy:
            add(EMeleEnemy, ERangeEnemy);
            break;
        case EEnemyType::B_Enemy:
            add(BMeleEnemy, BRangeEnemy);
            break;
        }
    }

    std::size_t count = 0;
    for (const List* list : parts)
        count += list->size();
    // Also reached for an unknown enemy type, which adds no list. Returning here avoids a draw
    // from an empty range.
    if (count == 0) {
        Log::Warning(fmt::format("[EnemyDatabase] Không có dữ liệu prefab cho {0} - {1} hoặc list đang rỗng!",
                                 EnumToString(data.enemyType), EnumToString(data.attackType)));
        return {};
    }
    // The draw is over templates, not lists, so longer lists are picked from more often. With
    // sizes 3, 0 and 2, a pick of 4 becomes 1 after the first list, stays 1 past the empty one and
    // selects entry 1 of the third.
    std::size_t pick = static_cast<std::size_t>(Random::Range(0, static_cast<int>(count)));
    for (const List* list : parts) {
        if (pick < list->size()) return (*list)[pick];
        pick -= list->size();
    }
    return {};
}
