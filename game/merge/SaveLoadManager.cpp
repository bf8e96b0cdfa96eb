/*
 * Turns the board into JSON in the preference store and back. SaveGrid writes the items by column,
 * row and id; LoadGrid reads them, drops duplicates, and falls back to a stored default grid when
 * there is nothing readable. The highest level lives under its own key, apart from the grid text,
 * so replacing the grid does not lower it.
 */
#include "game/merge/SaveLoadManager.h"

#include "engine/content/JsonFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/sdk/Analytic.h"

#include <set>
#include <utility>

namespace Merge3D {

REGISTER_COMPONENT(SaveLoadManager);

void SaveLoadManager::SaveGrid(const CellGrid& gridCells, int columns, int rows) {
    GridSaveData save;
    // Both the given size and the real vector sizes limit the loops, so a grid smaller than stated
    // is not read past its end.
    for (int c = 0; c < columns && c < static_cast<int>(gridCells.size()); ++c)
        for (int r = 0; r < rows && r < static_cast<int>(gridCells[c].size()); ++r) {
            const GridCell* cell = gridCells[c][r].get();
            if (!cell || !cell->isOccupied || cell->isAds) continue;
            if (const BaseItemDataSO* data = cell->currentItemData.get()) save.savedItems.emplace_back(c, r, data->itemID);
        }
    // An empty board is written too, so the key then exists and LoadGrid does not take it for a
    // first run.
    PlayerPrefs::SetString(SAVE_KEY, RecordToJson(save).dump());
    PlayerPrefs::Save();
}

GridSaveData SaveLoadManager::LoadGrid() {
    if (PlayerPrefs::HasKey(SAVE_KEY)) {
        const std::string text = PlayerPrefs::GetString(SAVE_KEY);
        nlohmann::ordered_json json;
        std::string error;
        GridSaveData loaded;
        if (engine::ParseJsonText(text, SAVE_KEY, json, &error) && json.is_object() &&
            RecordFromJson(json, loaded, &error)) {
            GridSaveData kept;
            std::set<std::pair<int, int>> seen;
            for (ItemSaveData& item : loaded.savedItems) {
                // The first entry for a cell wins: with "1" and then "2" both saved at (0, 0), "1"
                // stays.
                if (!seen.insert({item.x, item.y}).second) {
                    Log::Warning("[SaveLoadManager] a second saved item for cell (" + std::to_string(item.x) + ", " +
                                 std::to_string(item.y) + ") is dropped: " + item.itemID);
                    continue;
                }
                kept.savedItems.push_back(std::move(item));
            }
            return kept;
        }
        // Text that parses but is not an object, such as a bare list, leaves no error message, so
        // one is supplied for the log.
        if (error.empty()) error = "not a JSON object";
        // The unreadable text must be copied before the default grid below overwrites SAVE_KEY.
        // The backup holds one text, so a later failure replaces an earlier one.
        PlayerPrefs::SetString(BACKUP_KEY, text);
        Log::Error(std::string("[SaveLoadManager] the saved grid cannot be read (") + error + "); kept under " +
                   BACKUP_KEY + ", starting from the default grid");
    }
    // Reached both on a first run and after a failed read. The default is stored at once, so the
    // next load finds it under the key.
    GridSaveData fresh({ItemSaveData(0, 0, kDefaultWeaponId)});
    PlayerPrefs::SetString(SAVE_KEY, RecordToJson(fresh).dump());
    PlayerPrefs::SetString(std::string(GridKey::kNewItemPrefix) + kDefaultWeaponId, kDefaultWeaponId);
    PlayerPrefs::Save();
    return fresh;
}

BaseItemDataSO* SaveLoadManager::GetItemDataByID(const std::string& id) const {
    WeaponDatabase* db = allAvailableItems.get();
    // Stays null, and is returned so, when there is no table or the lookup sets nothing.
    WeaponItemDataSO* data = nullptr;
    if (db) db->TryGetWeaponItemDataSO(id, data);
    return data;
}

int SaveLoadManager::GetMaxLevelWeapon() const { return PlayerPrefs::GetInt(GridKey::kMaxLevel, 1); }

void SaveLoadManager::SetMaxLevelWeapon(int value) {
    PlayerPrefs::SetInt(GridKey::kMaxLevel, value);
    PlayerPrefs::Save();
    Analytic::SetLevelMergeItem(value);
}

} // namespace Merge3D
