#pragma once
// Plays the button click when the button on its object is pressed, or when the toggle there turns on.
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"

class SoundButton : public Behaviour {
public:
    COMPONENT_TYPE(SoundButton)

    Ref<Button> thisButton;
    Ref<Toggle> thisToggle;
    bool initCheck = false; // the listeners are attached

protected:
    void OnEnable() override;
    void OnDisable() override { Detach(); }
    void OnDestroy() override { Detach(); }

private:
    static void PlayClick();
    void Detach();
    ListenerBinding click;
    ListenerBinding toggle;
};
