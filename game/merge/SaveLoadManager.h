#pragma once
// The merge grid's saved state. Declared here with the item lookup only; the grid save fills in the rest.
#include "game/Common.h"
#include "game/merge/WeaponDatabase.h"

#include <string>

namespace Merge3D {

class SaveLoadManager : public Behaviour {
public:
    static constexpr const char* SAVE_KEY = "GridDataSave";

    AssetRef<WeaponDatabase> allAvailableItems;

    // The first weapon of the table with this id; null when none (or without a table).
    BaseItemDataSO* GetItemDataByID(const std::string& id) const {
        WeaponDatabase* db = allAvailableItems.get();
        WeaponItemDataSO* data = nullptr;
        if (db) db->TryGetWeaponItemDataSO(id, data);
        return data;
    }
};

} // namespace Merge3D
