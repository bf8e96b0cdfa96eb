#pragma once
// The home screen's top bar: the hearts button, the gold counter, and the cheat and settings buttons.
#include "game/Common.h"

class ButtonHeartHandle;
class CoinHolder;

class TopHandle : public Behaviour {
public:
    COMPONENT_TYPE(TopHandle)

    Ref<ButtonHeartHandle> buttonHeartHandle;
    Ref<CoinHolder> goldHolder;
    Ref<GameObject> btnCheat; // shown in tester mode only

    void LoadData();
    void ClickCheat();
    void ClickButtonSetting();

    void Visit(Archive& a) override;
};
