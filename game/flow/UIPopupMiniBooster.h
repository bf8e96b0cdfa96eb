#pragma once
// Sells three of one booster for gold.
#include "game/Common.h"
#include "game/foundation/UIBase.h"
#include "game/foundation/Item.h"
#include "game/foundation/ListenerBinding.h"

class CoinHolder;

class UIPopupMiniBooster : public UIBase {
public:
    COMPONENT_TYPE(UIPopupMiniBooster)

    static constexpr int kQuantity = 3;

    Ref<CoinHolder> coinHolder;
    Ref<Text> priceBooster;
    Ref<Text> nameBooster;
    Ref<Text> descBooster;
    Ref<Image> iconBooster;
    Ref<Button> buyButton;
    EItem cacheItem = EItem::BOOSTER_1;
    int cachePrice = 0;

    void LoadData(EItem booster);
    // Short of gold: the shop at gold, and the popup stays. Otherwise pays the price, grants three and
    // hides.
    void ClickBuyBooster();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitUI();
    ListenerBinding buyClick;
};
