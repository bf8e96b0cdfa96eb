/*
 * Prices and sells the weapons on offer, one for gold and one for an ad. The stored purchase count
 * sets the gold price, while the highest merged level picks the rule that names both weapons'
 * levels. Each purchase chooses its item, puts it on the grid, logs it and then notifies
 * OnBuyWeapon; only gold purchases raise the count.
 */
#include "game/merge/ShopManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/merge/GridManager.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/Analytic.h"

namespace Merge3D {

REGISTER_COMPONENT(ShopManager);

void ShopManager::Visit(Archive& a) {
    a("grid", grid);
    a("basePrice", basePrice);
    a("priceMultiplier", priceMultiplier);
    a("mergeShopDatabase", mergeShopDatabase);
    a("levelItemMergeRuleDatabase", levelItemMergeRuleDatabase);
    a("weaponDatabase", weaponDatabase);
}

int ShopManager::purchaseCount() const { return PlayerPrefs::GetInt(GridKey::kPurchaseCount, 0); }

void ShopManager::setPurchaseCount(int value) {
    PlayerPrefs::SetInt(GridKey::kPurchaseCount, value);
    PlayerPrefs::Save();
}

int ShopManager::GetCurrentPrice() {
    MergeShopDatabase* table = mergeShopDatabase.get();
    if (!table) return 100;
    // The price is that of the next purchase: after 4 gold purchases the table is asked for number
    // 5. The cast drops any fraction.
    return static_cast<int>(table->CalculateTotalReward(purchaseCount() + 1, false));
}

bool ShopManager::IsEngnoughGold() { return PlayerData::Instance()->gold() >= GetCurrentPrice(); }

LevelItemMergeRuleDatabase::ItemMergeRule ShopManager::CurrentRule() {
    LevelItemMergeRuleDatabase* rules = levelItemMergeRuleDatabase.get();
    GridManager* g = grid.get();
    if (!rules) return {};
    // Without a grid the rule for level 1 applies.
    return rules->GetCurrentRule(g ? g->GetMaxLevelWeapon() : 1);
}

WeaponItemDataSO* ShopManager::GetCurrentItemCoin() {
    WeaponDatabase* db = weaponDatabase.get();
    return db ? db->GetWeaponItemDataSO(CurrentRule().levelCoinShop) : nullptr;
}

WeaponItemDataSO* ShopManager::GetCurrentItemAds() {
    WeaponDatabase* db = weaponDatabase.get();
    return db ? db->GetWeaponItemDataSO(CurrentRule().levelAdsShop) : nullptr;
}

// Does not compare gold with the price, so the caller must ask IsEngnoughGold first, as the buy
// button does. False means nothing was spent or added.
bool ShopManager::BuyItemBuyGold() {
    GridManager* g = grid.get();
    if (!g || g->IsGridFull()) return false;
    // Read once, before the count goes up, so the amount taken and the amount logged are the same.
    const int price = GetCurrentPrice();
    PlayerData::Instance()->AddItem(EItem::GOLD, -static_cast<std::int64_t>(price), "buy_merge_item");
    itemToBuy = GetCurrentItemCoin();
    g->AddItemToGrid(itemToBuy.get());
    setPurchaseCount(purchaseCount() + 1);
    if (WeaponItemDataSO* item = itemToBuy.get()) Analytic::LogEventBuyItemMerge(item->level, price, false);
    if (OnBuyWeapon) OnBuyWeapon.Invoke();
    return true;
}

// Leaves the purchase count alone, so watching ads does not make the next gold purchase dearer. It
// is logged with price 0.
void ShopManager::BuyItemBuyAds() {
    itemToBuy = GetCurrentItemAds();
    if (GridManager* g = grid.get()) g->AddItemToGrid(itemToBuy.get());
    if (WeaponItemDataSO* item = itemToBuy.get()) Analytic::LogEventBuyItemMerge(item->level, 0, true);
    if (OnBuyWeapon) OnBuyWeapon.Invoke();
}

// A third of the next purchase's price, not of what was paid, with the fraction dropped: 100 gives
// 33.
int ShopManager::GetRefundPrice() { return static_cast<int>(static_cast<float>(GetCurrentPrice()) / 3.0f); }

void ShopManager::BuyItem(BaseItemDataSO* item) {
    if (GridManager* g = grid.get()) g->AddItemToGrid(item);
}

} // namespace Merge3D
