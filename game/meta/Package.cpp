/*
 * Grants rewards by passing each entry's type and count to the player's inventory. A package is an
 * ordered list of such entries, and its filters and multiplied lists are copies, so changing them
 * leaves the package as it was. Each entry is granted by its own AddItem call, which also saves
 * the inventory.
 */
#include "game/meta/Package.h"

#include "game/meta/PlayerData.h"

void ItemPackage::Receive() { PlayerData::Instance()->AddItem(type, quantity, "unknown"); }

void ItemPackage::Receive(int quantityBonus) {
    // Widened before adding, so the sum of two ints cannot overflow.
    PlayerData::Instance()->AddItem(type, static_cast<std::int64_t>(quantity) + quantityBonus, "unknown");
}

std::unique_ptr<BasePackage> ItemPackage::GeneratePackage() const {
    return std::make_unique<ItemPackage>(type, quantity);
}

std::vector<ItemPackage> Package::GetAvaiablePackages() const { return packageItem; }

std::vector<ItemPackage> Package::GetPackRewardsBooster() const {
    std::vector<ItemPackage> out;
    for (const ItemPackage& p : packageItem)
        if (IsBooster(p.type)) out.push_back(p);
    return out;
}

std::vector<ItemPackage> Package::GetPackRewardsCurrency() const {
    std::vector<ItemPackage> out;
    for (const ItemPackage& p : packageItem)
        if (p.type == EItem::GOLD || p.type == EItem::HEART_INFI) out.push_back(p);
    return out;
}

std::vector<ItemPackage> Package::GetAvaiablePackagesMulti(int multi) const {
    std::vector<ItemPackage> out;
    for (const ItemPackage& p : packageItem) out.emplace_back(p.type, p.quantity * multi);
    return out;
}

// Adds to the first entry of the type, so the list grows only for a new type. AddPackage appends
// without this check and can leave repeated types.
void Package::AddItemToPack(EItem type, int quantity) {
    for (ItemPackage& p : packageItem)
        if (p.type == type) {
            p.AddQuantity(quantity);
            return;
        }
    packageItem.emplace_back(type, quantity);
}

void Package::AddPackage(const ItemPackage& item) { packageItem.push_back(item); }

void Package::Receive() {
    for (ItemPackage& p : packageItem) p.Receive();
}

// Each entry gets the full bonus: counts 10 and 3 with a bonus of 2 grant 12 and 5.
void Package::Receive(int quantityBonus) {
    for (ItemPackage& p : packageItem) p.Receive(quantityBonus);
}
