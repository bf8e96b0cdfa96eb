#pragma once
// The merge grid's saved state in the plain preference store: the board's items as one JSON text, the
// highest weapon level ever reached, and item lookup by id. Also the table of the grid's keys.
#include "game/Common.h"
#include "game/merge/GridCell.h"
#include "game/merge/WeaponDatabase.h"

#include <string>
#include <vector>

namespace Merge3D {

// Plain preference keys of the merge grid.
namespace GridKey {
inline constexpr const char* kEquippedX = "equipped_x";
inline constexpr const char* kEquippedY = "equipped_y";
inline constexpr const char* kMaxLevel = "max_level_weapon_merge";
inline constexpr const char* kNewItemPrefix = "new_item_merge_";
inline constexpr const char* kPurchaseCount = "purchase_count_weapon_merge";
inline constexpr const char* kTutorial = "tutorial_merge";
} // namespace GridKey

struct ItemSaveData {
    int x = 0; // column
    int y = 0; // row
    std::string itemID;

    ItemSaveData() = default;
    ItemSaveData(int x, int y, std::string itemID) : x(x), y(y), itemID(std::move(itemID)) {}

    void Visit(Archive& a) { a("x", x)("y", y)("itemID", itemID); }
    bool operator==(const ItemSaveData&) const = default;
};

struct GridSaveData {
    std::vector<ItemSaveData> savedItems;

    GridSaveData() = default;
    explicit GridSaveData(std::vector<ItemSaveData> items) : savedItems(std::move(items)) {}

    void Visit(Archive& a) { a("savedItems", savedItems); }
};

class SaveLoadManager : public Behaviour {
public:
    COMPONENT_TYPE(SaveLoadManager)
    static constexpr const char* SAVE_KEY = "GridDataSave";
    // An unreadable saved grid is kept here before the default grid replaces it.
    static constexpr const char* BACKUP_KEY = "GridDataSave.corrupt";

    AssetRef<WeaponDatabase> allAvailableItems;

    // Writes every occupied cell that is not an ad item, column by column, and flushes.
    void SaveGrid(const CellGrid& gridCells, int columns, int rows);
    // The saved grid; without one (or with one that cannot be read, kept under BACKUP_KEY and logged)
    // the default grid, one item "1" at (0, 0), is stored with its mark and returned. A second entry for
    // a cell already listed is dropped.
    GridSaveData LoadGrid();
    // The first weapon of the table with this id; null when none (or without a table).
    BaseItemDataSO* GetItemDataByID(const std::string& id) const;
    int GetMaxLevelWeapon() const;
    // Stores the level as it is; the caller only ever raises it.
    void SetMaxLevelWeapon(int value);

    void Visit(Archive& a) override { a("allAvailableItems", allAvailableItems); }
};

} // namespace Merge3D
