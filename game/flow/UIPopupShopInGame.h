#pragma once
// The in-game shop popup. Declared with the start step its opener calls; its screen comes with its own work.
#include "game/Common.h"
#include "game/foundation/ETypeArea.h"
#include "game/foundation/UIBase.h"

class UIPopupShopInGame : public UIBase {
public:
    COMPONENT_TYPE(UIPopupShopInGame)
    void LoadData(ETypeArea /*type*/) {}
};
