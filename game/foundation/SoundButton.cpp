/*
 * Binds the object's button and toggle to the click sound on enabling and releases both on
 * disabling or destruction; initCheck keeps a repeated call from binding or releasing twice.
 */
#include "game/foundation/SoundButton.h"

#include "game/foundation/FlowEvents.h"
#include "game/foundation/SoundManager.h"

REGISTER_COMPONENT(SoundButton);

void SoundButton::OnEnable() {
    if (initCheck) return;
    initCheck = true;
    thisButton = GetComponent<Button>();
    click.Bind(thisButton, &Button::onClick, [] { PlayClick(); });
    thisToggle = GetComponent<Toggle>();
    toggle.Bind(thisToggle, &Toggle::onValueChanged, [](bool on) {
        if (on) PlayClick();
    });
}

void SoundButton::Detach() {
    if (!initCheck) return;
    initCheck = false;
    click.Reset();
    toggle.Reset();
}

void SoundButton::PlayClick() {
    // Without a sound manager the click is silent.
    if (Manager::SoundManager* sound = FlowEvents::GameSoundManager()) sound->PlaySoundButton();
}
