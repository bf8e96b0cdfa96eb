#pragma once
// The player's items: gold, boosters, tickets, minutes of infinite hearts and the remove-ads count,
// saved to the enciphered store after every change.
#include "game/Common.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/Item.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Items by type, then by subtype. `li` is the saved form only: filled by Save, emptied by Init.
class Inventory {
public:
    std::map<EItem, std::map<int, Item>> data;
    std::vector<Item> li;

    // Creates the entry (in memory) when missing.
    Item& GetItem(EItem type, int subType);
    // Creates the entry when missing; a negative amount lowers what was earned.
    void AddItem(EItem type, int subType, std::int64_t amount);
    // False, changing nothing, for a negative amount, a missing entry or a short balance.
    bool ConsumeItem(EItem type, int subType, std::int64_t amount);
    // The type's entries in subtype order; empty when the type has none.
    std::vector<Item> GetAllItemsOfType(EItem type) const;

    // Builds `data` from `li` (entries of the same type and subtype are merged), then empties `li`.
    void Init();
    // Refills `li` from `data`, types and subtypes ascending.
    void Save();

    void Visit(Archive& a) { a("li", li); }
};

class PlayerData : public Singleton<PlayerData> {
public:
    static constexpr const char* INVENTORY = "inventory";
    static constexpr const char* INVENTORY_BACKUP = "inventory.corrupt"; // undecodable text kept here
    static constexpr const char* LAST_SHOW = "last_show_rating";
    static constexpr const char* RATING = "rating_done";

    // Raised for every grant of infinite hearts, with its minutes; the hearts controller listens.
    // Without a listener the minutes are only counted in the inventory.
    static inline Event<int> OnAddInfiniteHeart;

    Inventory inventory;

    std::int64_t gold();
    Item& GetItem(EItem type);
    void AddItem(EItem type, std::int64_t quantity, const std::string& placement = "unknown");
    void AddItem(const Item& item);
    bool ConsumeItem(EItem type, std::int64_t amount);
    bool ConsumeItem(const Item& item);
    std::vector<Item> GetAllItemOfType(EItem type) const;

    void Init() override;
    bool IsLoaded() const { return loaded; }
    void SaveInventory();

    void SetRating(int current);
    bool IsRating() const;
    void SetShowRating(int lastIndex);
    int LastShowRating() const;

private:
    bool loaded = false;
    static void RaiseChanged(EItem type, std::int64_t goldDelta);
    static inline StaticReset resetEvents{[] { OnAddInfiniteHeart.Clear(); }};
};
