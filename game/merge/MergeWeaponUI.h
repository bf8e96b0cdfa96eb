#pragma once
// The lobby's buy button: the weapon on offer with its price, or the rewarded-ad look when gold is short;
// refreshed on every gold change and every rise of the highest merged level.
#include "game/Common.h"

#include <cstdint>

namespace Merge3D {
class GridManager;
class ShopManager;
} // namespace Merge3D

class MergeWeaponUI : public Behaviour {
public:
    COMPONENT_TYPE(MergeWeaponUI)
    static constexpr const char* kFullText = "Not enought sapce!!!";

    Ref<Button> buyBtn;
    Ref<Text> buyTxt;    // price
    Ref<Text> levelItem; // "Lv N"
    Ref<Merge3D::ShopManager> shopManager;
    Ref<Merge3D::GridManager> gridManager;
    Ref<GameObject> adsObj;  // the ad look
    Ref<GameObject> coinObj; // the gold look
    Ref<Image> weaponIcon;
    Ref<Image> buttonImg;
    Ref<Image> levelTierImg;
    AssetRef<Sprite> normalSpr;
    AssetRef<Sprite> adsSpr;

    void UpdateVisual();
    void BuyButton();
    void OnGoldChange(std::int64_t);

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EventToken goldToken = 0;
    EventToken maxLevelToken = 0;
};
