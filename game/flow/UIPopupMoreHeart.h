#pragma once
// The more-hearts popup. Declared with the start step its opener calls; its screen comes with its own work.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

#include <functional>

class UIPopupMoreHeart : public UIBase {
public:
    COMPONENT_TYPE(UIPopupMoreHeart)
    void LoadData(std::function<void()> /*doneBuy*/, std::function<void()> /*closeBuy*/) {}
};
