#include "game/foundation/SoundButton.h"

#include "game/foundation/FlowEvents.h"
#include "game/foundation/SoundManager.h"

REGISTER_COMPONENT(SoundButton);

void SoundButton::OnEnable() {
    if (initCheck) return;
    initCheck = true;
    thisButton = GetComponent<Button>();
    if (thisButton) clickToken = thisButton->onClick.AddListener([] { PlayClick(); });
    thisToggle = GetComponent<Toggle>();
    if (thisToggle)
        toggleToken = thisToggle->onValueChanged.AddListener([](bool on) {
            if (on) PlayClick();
        });
}

void SoundButton::Detach() {
    if (!initCheck) return;
    initCheck = false;
    if (thisButton) thisButton->onClick.RemoveListener(clickToken);
    if (thisToggle) thisToggle->onValueChanged.RemoveListener(toggleToken);
}

void SoundButton::PlayClick() {
    if (Manager::SoundManager* sound = FlowEvents::GameSoundManager()) sound->PlaySoundButton();
}
