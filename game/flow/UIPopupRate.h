#pragma once
// The rating popup. Declared with the start step its opener calls; its screen comes with its own work.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIPopupRate : public UIBase {
public:
    COMPONENT_TYPE(UIPopupRate)
};
