#include "game/foundation/UIBase.h"

void UIBase::Visit(Archive& a) {
    a("KeepInScene", KeepInScene);
    a("IsScreen", IsScreen);
    a("ButtonClose", ButtonClose);
}

void UIBase::Hide() {
    AnimationCloseDone.Invoke(this);
    if (KeepInScene)
        gameObject()->SetActive(false);
    else
        Destroy(gameObject());
}

void UIBase::OnEnable() {
    UnbindClose();
    if (!ButtonClose) return;
    boundClose = ButtonClose;
    // Through the virtual slot, so a popup's own Hide runs.
    closeToken = ButtonClose->onClick.AddListener([this] { Hide(); });
}

void UIBase::OnDisable() {
    StopAllRoutines();
    UnbindClose();
}

void UIBase::OnDestroy() {
    UnbindClose();
}

// Only this popup's own listener goes: others on the same button (a click sound) stay.
void UIBase::UnbindClose() {
    if (Button* b = boundClose.get()) b->onClick.RemoveListener(closeToken);
    boundClose = nullptr;
    closeToken = 0;
}
