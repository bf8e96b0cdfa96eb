/*
 * Closes a popup by announcing it first and then deactivating or destroying its object; the close
 * button is wired only while the popup is enabled.
 */
#include "game/foundation/UIBase.h"

void UIBase::Visit(Archive& a) {
    a("KeepInScene", KeepInScene);
    a("IsScreen", IsScreen);
    a("ButtonClose", ButtonClose);
}

void UIBase::Hide() {
    // Raised before the object goes, so listeners still receive a live popup.
    AnimationCloseDone.Invoke(this);
    if (KeepInScene)
        gameObject()->SetActive(false);
    else
        Destroy(gameObject());
}

void UIBase::OnEnable() {
    // Through the virtual slot, so a popup's own Hide runs.
    closeClick.Bind(ButtonClose, &Button::onClick, [this] { Hide(); });
}

void UIBase::OnDisable() {
    StopAllRoutines();
    closeClick.Reset();
}

void UIBase::OnDestroy() {
    closeClick.Reset();
}
