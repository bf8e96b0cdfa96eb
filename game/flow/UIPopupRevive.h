#pragma once
// The revive popup. Declared with the start step its opener calls; its screen comes with its own work.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

enum class ETypeLoseRevive : int { None = 0, Out_Of_Time = 1, Out_Of_Shield = 2, Give_Up = 3 };

class UIPopupRevive : public UIBase {
public:
    COMPONENT_TYPE(UIPopupRevive)
    void LoadData(ETypeLoseRevive /*type_lose*/) {}
};
