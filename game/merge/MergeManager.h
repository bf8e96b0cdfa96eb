#pragma once
// The merge rule: two items of one id merge into the next weapon of the chain, unless it is the last.
#include "game/Common.h"
#include "game/merge/WeaponDatabase.h"

namespace Merge3D {

class MergeManager : public Behaviour {
public:
    COMPONENT_TYPE(MergeManager)

    AssetRef<WeaponDatabase> weaponDatabase;

    bool CanMerge(const BaseItemDataSO* item1, const BaseItemDataSO* item2) const;
    // The merge result; null when the two do not merge.
    BaseItemDataSO* GetMergedItem(const BaseItemDataSO* item1, const BaseItemDataSO* item2) const;

    void Visit(Archive& a) override { a("weaponDatabase", weaponDatabase); }
};

} // namespace Merge3D
