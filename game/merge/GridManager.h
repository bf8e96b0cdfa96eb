#pragma once
// The merge board: builds the cell table from the scene's cells, fills it from the saved grid, equips a
// weapon at start, adds bought and merged items, keeps the highest weapon level reached, announces
// weapon levels seen for the first time, and places a free ad item on lobby returns short of gold.
#include "game/Common.h"
#include "game/merge/GridCell.h"
#include "game/merge/SaveLoadManager.h"
#include "game/merge/WeaponDatabase.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace Merge3D {

class ShopManager;
class ObjectPooler;

class GridManager : public Behaviour {
public:
    COMPONENT_TYPE(GridManager)

    int rows = 5;
    int columns = 3;
    float cellSize = 1.5f;
    Ref<SaveLoadManager> saveLoadManager;
    Ref<ShopManager> shopManager;
    std::vector<Ref<GridCell>> cells; // row-major: entry columns * row + column
    CellGrid gridCells;               // [column][row]
    std::unordered_map<int, Ref<GridCell>> cellDictionary; // by the cell object's instance id
    Ref<GridCell> currentEquippedCell;
    Ref<GridCell> currentBonusCell;
    Event<> OnMaxLevelChange;
    AssetRef<WeaponDatabase> weaponDatabase;
    bool isInit = false;

    void InitializeGrid();
    void LoadGridData();
    void CheckAndEquipLoadedWeapon();
    // A new item in the first empty cell, row by row; a full grid changes nothing (false).
    bool AddItemToGrid(BaseItemDataSO* itemData);
    void AddItembonusToGrid();
    bool IsGridFull() const;
    int AmountWeapon() const;
    void SaveCurrentGrid();
    int GetMaxLevelWeapon() const;
    void SetMaxLevelWeapon(int level);
    void CheckNewWeapon(BaseItemDataSO* data);
    void HandleWeaponEquipped(GridCell* cell);
    // (column, row) of the cell, column by column; (-1, -1) when it is not on the board.
    std::pair<int, int> GetCellCoordinates(const GridCell* target) const;
    bool IsEquippedWeapon(const GridCell* cell) const;
    void AutoEquipHighestLevelWeapon();

    // The cell whose object this is, from cellDictionary; null when none.
    GridCell* CellOfObject(const GameObject* obj) const;
    GridCell* CellAt(int column, int row) const;

    void Visit(Archive& a) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A copy of the item's board template from the grid pool at `position`; null without pool or template.
    GameObject* SpawnItem(BaseItemDataSO* data, const Vector3& position);
};

} // namespace Merge3D
