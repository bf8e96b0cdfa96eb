/*
 * Decides whether two items merge, and into what, by asking the weapon table for the item that
 * follows the first one.
 */
#include "game/merge/MergeManager.h"

namespace Merge3D {

REGISTER_COMPONENT(MergeManager);

bool MergeManager::CanMerge(const BaseItemDataSO* item1, const BaseItemDataSO* item2) const {
    if (!item1 || !item2 || item1->itemID != item2->itemID) return false;
    const WeaponDatabase* db = weaponDatabase.get();
    return db && db->GetNextLevelItemData(item1) != nullptr;
}

BaseItemDataSO* MergeManager::GetMergedItem(const BaseItemDataSO* item1, const BaseItemDataSO* item2) const {
    if (!CanMerge(item1, item2)) return nullptr;
    // CanMerge has already returned false for a missing database, so the pointer needs no second
    // check.
    return weaponDatabase.get()->GetNextLevelItemData(item1);
}

} // namespace Merge3D
