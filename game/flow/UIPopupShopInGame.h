#pragma once
// The shop screen inside a popup, with the hearts button and the gold counter, scrolled to a section.
#include "game/Common.h"
#include "game/foundation/ETypeArea.h"
#include "game/foundation/UIBase.h"

class ButtonHeartHandle;
class CoinHolder;
class UIShop;

class UIPopupShopInGame : public UIBase {
public:
    COMPONENT_TYPE(UIPopupShopInGame)

    Ref<ButtonHeartHandle> buttonHeartHandle;
    Ref<CoinHolder> goldHolder;
    Ref<UIShop> uiShop;

    void LoadData(ETypeArea type);
    void LoadDataCoin();
    void LoadDataBooster();
    // The shop has no heart section: the booster one.
    void LoadDataHeart();
    void ScrollToCoin();
    void Hide() override { UIBase::Hide(); }

    void Visit(Archive& a) override;
};
