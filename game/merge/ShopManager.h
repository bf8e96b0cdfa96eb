#pragma once
// The merge shop: prices the next purchase from the merge-shop table, picks the weapons offered for gold
// and for an ad from the merge-rule table, adds the bought weapon to the board and reports it.
#include "game/Common.h"
#include "game/merge/WeaponDatabase.h"
#include "game/sdk/RemoteTables.h"

namespace Merge3D {

class GridManager;

class ShopManager : public Behaviour {
public:
    COMPONENT_TYPE(ShopManager)

    Ref<GridManager> grid;
    int basePrice = 100;
    float priceMultiplier = 1.5f;
    AssetRef<MergeShopDatabase> mergeShopDatabase;
    AssetRef<LevelItemMergeRuleDatabase> levelItemMergeRuleDatabase;
    AssetRef<WeaponDatabase> weaponDatabase;
    Ref<WeaponItemDataSO> itemToBuy; // the last weapon bought
    // After every purchase, for gold or for an ad.
    static inline Event<> OnBuyWeapon;

    int purchaseCount() const;
    void setPurchaseCount(int value);

    int GetCurrentPrice();
    bool IsEngnoughGold();
    WeaponItemDataSO* GetCurrentItemCoin();
    WeaponItemDataSO* GetCurrentItemAds();
    // Nothing is spent on a full board (false).
    bool BuyItemBuyGold();
    void BuyItemBuyAds();
    int GetRefundPrice();
    void BuyItem(BaseItemDataSO* item);

    void Visit(Archive& a) override;

private:
    LevelItemMergeRuleDatabase::ItemMergeRule CurrentRule();
    static inline StaticReset resetEvents{[] { OnBuyWeapon.Clear(); }};
};

} // namespace Merge3D
