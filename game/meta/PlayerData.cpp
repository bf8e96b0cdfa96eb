/*
 * Holds item balances in a map and stores them as JSON text under one preference key. A grant
 * through AddItem is noted in the open purchase recording, if there is one, then added to the
 * inventory, announced and saved; ConsumeItem spends, announces and saves without recording. Init
 * rebuilds the map from the stored text, and a hook set during static initialisation replays
 * purchase grants into it. Code that changes the inventory directly has to call SaveInventory
 * itself.
 */
#include "game/meta/PlayerData.h"

#include "engine/content/JsonFile.h"
#include "game/foundation/FlowEvents.h"
#include "game/foundation/GlobalEventManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/foundation/PurchaseGrant.h"
#include "game/sdk/Analytic.h"

#include <algorithm>
#include <charconv>
#include <limits>

// ---- Inventory

Item& Inventory::GetItem(EItem type, int subType) {
    // The returned reference stays valid while other entries are added, because std::map does not
    // move its nodes. Init replaces the map and ends that.
    auto& byType = data[type];
    auto it = byType.find(subType);
    if (it == byType.end()) it = byType.emplace(subType, Item(type, subType, 0)).first;
    return it->second;
}

void Inventory::AddItem(EItem type, int subType, std::int64_t amount) {
    GetItem(type, subType).Add(amount);
}

bool Inventory::ConsumeItem(EItem type, int subType, std::int64_t amount) {
    // A negative amount would pass the balance test below, so it is refused first.
    if (amount < 0) return false;
    auto typeIt = data.find(type);
    if (typeIt == data.end()) return false;
    auto it = typeIt->second.find(subType);
    if (it == typeIt->second.end() || it->second.quantity() < amount) return false;
    it->second.Spend(amount);
    return true;
}

std::vector<Item> Inventory::GetAllItemsOfType(EItem type) const {
    std::vector<Item> out;
    auto typeIt = data.find(type);
    if (typeIt == data.end()) return out;
    for (const auto& [sub, item] : typeIt->second)
        out.push_back(item);
    return out;
}

void Inventory::Init() {
    for (const Item& entry : li) {
        auto& byType = data[entry.t];
        auto [it, added] = byType.emplace(entry.s, entry);
        if (!added) {
            // A repeated entry is merged into the first one.
            engine::Log::Warning(fmt::format("[PlayerData] inventory holds ({}, {}) twice; merged",
                                             static_cast<int>(entry.t), entry.s));
            // Both halves of the repeat are carried over, `te` as an addition and `ts` as a spend:
            // a balance of 6 meeting a repeat of 10 and 4 becomes 12.
            it->second.Add(entry.te);
            it->second.Spend(entry.ts);
        }
    }
    li.clear();
}

void Inventory::Save() {
    li.clear();
    for (const auto& [type, byType] : data)
        for (const auto& [sub, item] : byType)
            li.push_back(item);
}

// ---- PlayerData

namespace {
// A purchase's grant replayed at start-up lands in the loaded inventory.
[[maybe_unused]] const bool replaysReachTheInventory = [] {
    PurchaseGrant::applyItems = [](const GrantChanges& changes) {
        PlayerData* player = PlayerData::Instance();
        // A replay can arrive before the player data is loaded. Adding to the unloaded inventory
        // would save it over the stored one, so the load comes first.
        if (!player->IsLoaded()) player->Init();
        for (const auto& [entry, amount] : changes.items) {
            // Subtype 0 uses the overload that also extends infinite hearts and logs gold; the
            // Item overload does neither.
            if (entry.second == 0)
                player->AddItem(entry.first, amount);
            else
                player->AddItem(Item(entry.first, entry.second, amount));
        }
    };
    return true;
}();

// Amounts add up per type and subtype, so grants of 100 and 50 gold in one recording become a
// single entry of 150. Outside a recording nothing happens.
void Record(EItem type, int subType, std::int64_t amount) {
    if (GrantChanges* grant = PurchaseGrant::Recording()) grant->items[{type, subType}] += amount;
}
} // namespace

std::int64_t PlayerData::gold() {
    return GetItem(EItem::GOLD).quantity();
}

Item& PlayerData::GetItem(EItem type) {
    return inventory.GetItem(type, 0);
}

// The booster event carries no amount, while gold passes on its signed change. Other types raise
// nothing.
void PlayerData::RaiseChanged(EItem type, std::int64_t goldDelta) {
    if (IsBooster(type))
        FlowEvents::EV_ADD_BOOSTER.Invoke();
    else if (type == EItem::GOLD)
        GlobalEventManager::Instance()->OnGoldChanged(goldDelta);
}

void PlayerData::AddItem(EItem type, std::int64_t quantity, const std::string& placement) {
    Record(type, 0, quantity);
    if (type == EItem::HEART_INFI) {
        // The hearts controller extends its infinite time; a failure there never stops the grant.
        const std::int64_t minutes = std::clamp<std::int64_t>(quantity, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max());
        // The event takes an int, hence the clamped minutes; the inventory below still receives
        // the full 64-bit quantity.
        RunGuarded("[PlayerData] infinite hearts grant",
                   [&] { OnAddInfiniteHeart.Invoke(static_cast<int>(minutes)); });
    }
    inventory.AddItem(type, 0, quantity);
    RaiseChanged(type, quantity);
    if (type == EItem::GOLD) {
        // Zero and negative quantities are logged as spending with the sign turned. The smallest
        // 64-bit value has no positive counterpart, so the largest is logged instead of
        // overflowing.
        if (quantity >= 1)
            Analytic::LogEarnCurrency(static_cast<double>(quantity), placement, "GOLD");
        else
            Analytic::LogSpendCurrency(
                static_cast<double>(quantity == std::numeric_limits<std::int64_t>::min()
                                        ? std::numeric_limits<std::int64_t>::max()
                                        : -quantity),
                placement, "GOLD");
    }
    SaveInventory();
}

void PlayerData::AddItem(const Item& item) {
    // Read before the addition, because `item` may itself be an inventory entry whose quantity is
    // about to change; the event must carry the amount added.
    const std::int64_t quantity = item.quantity();
    Record(item.t, item.s, quantity);
    inventory.AddItem(item.t, item.s, quantity);
    RaiseChanged(item.t, quantity);
    SaveInventory();
}

bool PlayerData::ConsumeItem(EItem type, std::int64_t amount) {
    bool spent = false;
    // Minutes of infinite hearts cannot be spent through this overload; the answer for them is
    // false.
    if (type != EItem::HEART_INFI) {
        spent = inventory.ConsumeItem(type, 0, amount);
        if (spent) RaiseChanged(type, -amount);
    }
    SaveInventory();
    return spent;
}

bool PlayerData::ConsumeItem(const Item& item) {
    // Taken first for the same reason as in AddItem: spending may change the very entry passed in.
    const std::int64_t amount = item.quantity();
    const bool spent = inventory.ConsumeItem(item.t, item.s, amount);
    if (spent) RaiseChanged(item.t, -amount);
    SaveInventory();
    return spent;
}

std::vector<Item> PlayerData::GetAllItemOfType(EItem type) const {
    return inventory.GetAllItemsOfType(type);
}

void PlayerData::Init() {
    loaded = true;
    inventory = Inventory();
    if (KestroPlayerPrefs::HasKey(INVENTORY)) {
        const std::string text = KestroPlayerPrefs::GetString(INVENTORY, "");
        nlohmann::ordered_json json;
        // Decoding goes into a local record, so a failure halfway leaves the member inventory
        // empty rather than partly filled.
        Inventory loaded;
        // This message remains for text that parses but is not an object, such as a bare list.
        std::string error = "not a JSON object";
        bool ok = engine::ParseJsonText(text, INVENTORY, json, &error) && json.is_object();
        if (ok) {
            // A null list is read as an empty one.
            if (json.contains("li") && json["li"].is_null()) json["li"] = nlohmann::ordered_json::array();
            try {
                ok = engine::RecordFromJson(json, loaded, &error);
            } catch (const std::exception& e) {
                ok = false;
                error = e.what();
            }
        }
        if (ok) {
            inventory = std::move(loaded);
        } else {
            // Kept aside so nothing is lost; the player starts with an empty inventory.
            engine::Log::Error("[PlayerData] inventory unreadable (" + error + "); kept under \"" +
                               INVENTORY_BACKUP + "\"");
            KestroPlayerPrefs::SetString(INVENTORY_BACKUP, text);
        }
    }
    inventory.Init();
}

void PlayerData::SaveInventory() {
    // Refills `li` from the map; without this the loop below would write the list as it stood at
    // the previous save.
    inventory.Save();
    // The text RecordToJson(inventory).dump() gives, written directly: every coin saves it.
    std::string text = "{\"li\":[";
    text.reserve(16 + inventory.li.size() * 40);
    auto number = [&text](std::int64_t value) {
        // A 64-bit integer needs at most 20 characters with its sign, so the buffer cannot run
        // out.
        char digits[24];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    for (const Item& item : inventory.li) {
        if (&item != inventory.li.data()) text += ',';
        // The keys must stay those that Init reads back through RecordFromJson. Type 1, subtype 0,
        // `te` 50 and `ts` 20 are written as {"t":1,"s":0,"te":50,"ts":20}.
        text += "{\"t\":";
        number(static_cast<int>(item.t));
        text += ",\"s\":";
        number(item.s);
        text += ",\"te\":";
        number(item.te);
        text += ",\"ts\":";
        number(item.ts);
        text += '}';
    }
    text += "]}";
    KestroPlayerPrefs::SetString(INVENTORY, text);
}

void PlayerData::SetRating(int current) {
    KestroPlayerPrefs::SetInt(RATING, current);
}
bool PlayerData::IsRating() const {
    return KestroPlayerPrefs::GetInt(RATING, 0) > 0;
}
void PlayerData::SetShowRating(int lastIndex) {
    KestroPlayerPrefs::SetInt(LAST_SHOW, lastIndex);
}
int PlayerData::LastShowRating() const {
    return KestroPlayerPrefs::GetInt(LAST_SHOW, 0);
}
