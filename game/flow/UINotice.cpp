/*
 * Shows a message and turns a button click into one run of a stored action followed by Hide.
 * OnEnable binds the buttons, while disabling or destroying drops both bindings and actions, so a
 * notice that is shown again needs a new ShowMessage.
 */
#include "game/flow/UINotice.h"

REGISTER_COMPONENT(UINotice);

void UINotice::Visit(Archive& a) {
    UIBase::Visit(a);
    a("txtTitle", txtTitle);
    a("txtMessage", txtMessage);
    a("btnCancel", btnCancel);
    a("btnConfirm", btnConfirm);
}

void UINotice::ShowMessage(const std::string& title, const std::string& message, Action Yes, Action No) {
    if (Text* t = txtTitle.get()) t->SetText(title);
    if (Text* t = txtMessage.get()) t->SetText(message);
    // Read before the move below, after which `No` can no longer be relied on to tell whether it
    // held an action.
    const bool hasCancel = static_cast<bool>(No);
    Confirm = std::move(Yes);
    Cancel = std::move(No);
    if (Button* b = btnCancel.get()) b->gameObject()->SetActive(hasCancel);
}

// A second click, or a click from inside the action, finds none.
void UINotice::ClickConfirm() {
    Confirm.Run();
    Hide();
}

void UINotice::ClickCancel() {
    // Runs ahead of Hide, because disabling the popup drops the stored action.
    Cancel.Run();
    Hide();
}

void UINotice::OnEnable() {
    UIBase::OnEnable();
    confirmClick.Bind(btnConfirm, &Button::onClick, [this] { ClickConfirm(); });
    cancelClick.Bind(btnCancel, &Button::onClick, [this] { ClickCancel(); });
}

void UINotice::OnDisable() {
    Unbind();
    UIBase::OnDisable();
}

void UINotice::OnDestroy() {
    Unbind();
    UIBase::OnDestroy();
}

// The actions are forgotten with the buttons.
void UINotice::Unbind() {
    Confirm.Reset();
    Cancel.Reset();
    confirmClick.Reset();
    cancelClick.Reset();
}
