/*
 * Runs the merge board. Start maps the scene's flat cell list to [column][row], fills it from the
 * save and then equips a weapon, in that order, because each step reads what the one before wrote.
 * Equipping goes through InputManager's event: this class raises it and also hears it in
 * HandleWeaponEquipped, which keeps the cell and writes its position and weapon id to PlayerPrefs.
 * The grid save is built from the cells as they stand, so a cell must be set before
 * SaveCurrentGrid. isInit keeps OnEnable from placing an ad item before the board is built.
 */
#include "game/merge/GridManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/merge/InputManager.h"
#include "game/merge/ObjectPooler.h"
#include "game/merge/ShopManager.h"
#include "game/merge/WeaponItemDataSO.h"

namespace Merge3D {

REGISTER_COMPONENT(GridManager);

namespace {
int CurrentLevel() {
    GameManager* game = GameManager::Instance();
    return game ? game->Level() : 1;
}
} // namespace

void GridManager::Visit(Archive& a) {
    a("rows", rows);
    a("columns", columns);
    a("cellSize", cellSize);
    a("saveLoadManager", saveLoadManager);
    a("shopManager", shopManager);
    a("cells", cells);
    a("weaponDatabase", weaponDatabase);
}

void GridManager::Start() {
    InitializeGrid();
    LoadGridData();
    CheckAndEquipLoadedWeapon();
    isInit = true;
}

void GridManager::OnEnable() {
    InputManager::OnEquipWeapon.Add(this, &GridManager::HandleWeaponEquipped);
    if (isInit) AddItembonusToGrid();
}

void GridManager::OnDisable() { InputManager::OnEquipWeapon.Remove(this, &GridManager::HandleWeaponEquipped); }

void GridManager::InitializeGrid() {
    // Negative sizes are clamped to 0; converted to an unsigned size they would ask for a huge
    // table.
    gridCells.assign(std::max(columns, 0), std::vector<Ref<GridCell>>(std::max(rows, 0)));
    cellDictionary.clear();
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            // With 3 columns, column 1 of row 2 is entry 3 * 2 + 1 = 7. Positions beyond the end
            // of the list stay null.
            const std::size_t index = static_cast<std::size_t>(columns * r + c);
            if (index >= cells.size()) continue;
            GridCell* cell = cells[index].get();
            gridCells[c][r] = cell;
            if (cell) cellDictionary[cell->gameObject()->GetInstanceID()] = cell;
        }
}

GridCell* GridManager::CellAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= static_cast<int>(gridCells.size()) ||
        row >= static_cast<int>(gridCells[column].size()))
        return nullptr;
    return gridCells[column][row].get();
}

GridCell* GridManager::CellOfObject(const GameObject* obj) const {
    if (!obj) return nullptr;
    auto it = cellDictionary.find(obj->GetInstanceID());
    return it == cellDictionary.end() ? nullptr : it->second.get();
}

GameObject* GridManager::SpawnItem(BaseItemDataSO* data, const Vector3& position) {
    ObjectPooler* pool = ObjectPooler::Instance();
    if (!pool || !data) return nullptr;
    GameObject* obj = pool->SpawnFromPool(data->prefab.get(), position, Quaternion::identity);
    // The local rotation is cleared as well, so the item lines up with its parent whatever the
    // parent's own rotation.
    if (obj) obj->transform()->SetLocalRotation(Quaternion::identity);
    return obj;
}

void GridManager::LoadGridData() {
    SaveLoadManager* saves = saveLoadManager.get();
    if (!saves) return;
    for (const ItemSaveData& entry : saves->LoadGrid().savedItems) {
        BaseItemDataSO* data = saves->GetItemDataByID(entry.itemID);
        GridCell* cell = CellAt(entry.x, entry.y);
        // An entry with an unknown id or a position off the board is skipped, and the rest still
        // load.
        if (!data || !cell) continue;
        GameObject* obj = SpawnItem(data, Vector3::zero);
        if (obj) cell->SetItem(data, obj, false);
    }
}

void GridManager::CheckAndEquipLoadedWeapon() {
    // Without saved keys this looks for the default weapon in cell (0, 0). The -1 stored when
    // nothing is equipped fails the range test and leads to the fallback.
    const int x = PlayerPrefs::GetInt(GridKey::kEquippedX, 0);
    const int y = PlayerPrefs::GetInt(GridKey::kEquippedY, 0);
    if (x >= 0 && x < columns && y >= 0 && y < rows) {
        GridCell* cell = CellAt(x, y);
        const std::string id = PlayerPrefs::GetString(kCurrentWeaponIdKey, kDefaultWeaponId);
        // The saved position counts only while the saved weapon still stands there: if the id is
        // "4" but the cell now holds "5", the highest weapon is equipped instead.
        if (cell && cell->isOccupied && cell->currentItemData && cell->currentItemData->itemID == id) {
            InputManager::TriggerEquipEvent(cell);
            return;
        }
    }
    AutoEquipHighestLevelWeapon();
}

void GridManager::HandleWeaponEquipped(GridCell* cell) {
    currentEquippedCell = cell;
    if (cell) {
        const auto [column, row] = GetCellCoordinates(cell);
        PlayerPrefs::SetInt(GridKey::kEquippedX, column);
        PlayerPrefs::SetInt(GridKey::kEquippedY, row);
        const BaseItemDataSO* data = cell->currentItemData.get();
        PlayerPrefs::SetString(kCurrentWeaponIdKey, data ? data->itemID : std::string());
    } else {
        PlayerPrefs::SetInt(GridKey::kEquippedX, -1);
        PlayerPrefs::SetInt(GridKey::kEquippedY, -1);
        PlayerPrefs::DeleteKey(kCurrentWeaponIdKey);
    }
    PlayerPrefs::Save();
}

void GridManager::AutoEquipHighestLevelWeapon() {
    GridCell* best = nullptr;
    int bestLevel = -1;
    for (const auto& column : gridCells)
        for (const Ref<GridCell>& ref : column) {
            GridCell* cell = ref.get();
            if (!cell || !cell->isOccupied) continue;
            auto* weapon = dynamic_cast<WeaponItemDataSO*>(cell->currentItemData.get());
            // The strict comparison keeps the first of equals, column 0 first: levels 2, 3, 3 give
            // the first 3.
            if (weapon && weapon->level > bestLevel) {
                bestLevel = weapon->level;
                best = cell;
            }
        }
    // With no weapon on the board best is still null, and HandleWeaponEquipped then clears the
    // equipped cell and its saved id.
    InputManager::TriggerEquipEvent(best);
}

bool GridManager::AddItemToGrid(BaseItemDataSO* itemData) {
    if (!itemData) return false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            GridCell* cell = CellAt(c, r);
            if (!cell || cell->isOccupied) continue;
            GameObject* obj = SpawnItem(itemData, cell->transform()->position());
            cell->SetItem(itemData, obj, false);
            SaveCurrentGrid();
            SetMaxLevelWeapon(itemData->level);
            CheckNewWeapon(itemData);
            return true;
        }
    return false;
}

void GridManager::AddItembonusToGrid() {
    for (const auto& column : gridCells)
        for (const Ref<GridCell>& ref : column)
            if (GridCell* cell = ref.get(); cell && cell->isAds) {
                // An unclaimed ad item is taken away and the call ends, so a new one comes at the
                // next call at the earliest. The object goes back to the pool before ClearCell
                // drops the reference to it.
                if (ObjectPooler* pool = ObjectPooler::Instance()) pool->ReturnToPool(cell->currentItemObj.get());
                cell->ClearCell();
                return;
            }
    if (CurrentLevel() == 1) return;
    ShopManager* shop = shopManager.get();
    if (shop && shop->IsEngnoughGold()) return;

    // Searches column by column, unlike AddItemToGrid: with (column, row) cells (0, 1) and (1, 0)
    // empty, this picks (0, 1) and AddItemToGrid picks (1, 0).
    GridCell* free = nullptr;
    for (const auto& column : gridCells) {
        for (const Ref<GridCell>& ref : column)
            if (GridCell* cell = ref.get(); cell && !cell->isOccupied) {
                free = cell;
                break;
            }
        if (free) break;
    }
    WeaponDatabase* db = weaponDatabase.get();
    if (!free || !db) return;
    // Asks with the highest level reached minus one, so 5 gives 4; a null answer means no ad item
    // this time.
    WeaponItemDataSO* item = db->GetWeaponItemDataSO(GetMaxLevelWeapon() - 1);
    if (!item) return;
    GameObject* obj = SpawnItem(item, free->transform()->position());
    if (!obj) return;
    free->SetItem(item, obj, true);
}

bool GridManager::IsGridFull() const {
    // Null entries are ignored, and an ad item counts as occupying its cell.
    for (const auto& column : gridCells)
        for (const Ref<GridCell>& ref : column)
            if (const GridCell* cell = ref.get(); cell && !cell->isOccupied) return false;
    return true;
}

int GridManager::AmountWeapon() const {
    SaveLoadManager* saves = saveLoadManager.get();
    // Counts the entries LoadGrid returns, not the occupied cells, so a board change that is not
    // saved yet does not show here.
    return saves ? static_cast<int>(saves->LoadGrid().savedItems.size()) : 0;
}

void GridManager::SaveCurrentGrid() {
    if (SaveLoadManager* saves = saveLoadManager.get()) saves->SaveGrid(gridCells, columns, rows);
}

int GridManager::GetMaxLevelWeapon() const {
    SaveLoadManager* saves = saveLoadManager.get();
    return saves ? saves->GetMaxLevelWeapon() : 1;
}

void GridManager::SetMaxLevelWeapon(int level) {
    SaveLoadManager* saves = saveLoadManager.get();
    // The stored maximum only rises through here: with 4 stored, a 3 or 4 does nothing, while a 5
    // is stored and announced.
    if (!saves || saves->GetMaxLevelWeapon() >= level) return;
    saves->SetMaxLevelWeapon(level);
    OnMaxLevelChange.Invoke();
}

void GridManager::CheckNewWeapon(BaseItemDataSO* data) {
    if (!data) return;
    const std::string key = GridKey::kNewItemPrefix + data->itemID;
    if (PlayerPrefs::HasKey(key)) return;
    // The key marks this id as announced and is written first, so the item counts as seen even
    // when there is no UI instance to show it.
    PlayerPrefs::SetString(key, data->itemID);
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenNewWeapon(data->icon.get());
}

std::pair<int, int> GridManager::GetCellCoordinates(const GridCell* target) const {
    for (int c = 0; c < static_cast<int>(gridCells.size()); ++c)
        for (int r = 0; r < static_cast<int>(gridCells[c].size()); ++r)
            if (gridCells[c][r].get() == target) return {c, r};
    return {-1, -1};
}

bool GridManager::IsEquippedWeapon(const GridCell* cell) const {
    return cell && cell == currentEquippedCell.get();
}

} // namespace Merge3D
