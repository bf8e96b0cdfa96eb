#pragma once
// The in-level top bar: level title, hard-level icon, settings button and the tester-only cheat button.
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"

class UITopInGame : public Behaviour {
public:
    COMPONENT_TYPE(UITopInGame)

    Ref<Button> btnSetting;
    Ref<GameObject> iconHard;
    Ref<Text> txtLevel;
    bool isInit = false;
    Ref<GameObject> btnCheat;

    void LoadData();
    void ClickButtonSetting();
    void ClickCheat();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Unbind(); }
    void OnDestroy() override { Unbind(); }

private:
    void Unbind();
    ListenerBinding settingClick;
};
