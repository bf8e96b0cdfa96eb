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
    const bool hasCancel = static_cast<bool>(No);
    Confirm = std::move(Yes);
    Cancel = std::move(No);
    if (Button* b = btnCancel.get()) b->gameObject()->SetActive(hasCancel);
}

// The action is taken out before it runs, so a second click (or a click from inside it) finds none.
void UINotice::ClickConfirm() {
    Action action = std::move(Confirm);
    Confirm = nullptr;
    if (action) action();
    Hide();
}

void UINotice::ClickCancel() {
    Action action = std::move(Cancel);
    Cancel = nullptr;
    if (action) action();
    Hide();
}

void UINotice::OnEnable() {
    UIBase::OnEnable();
    Unbind();
    if (Button* b = btnConfirm.get()) {
        boundConfirm = b;
        confirmToken = b->onClick.AddListener([this] { ClickConfirm(); });
    }
    if (Button* b = btnCancel.get()) {
        boundCancel = b;
        cancelToken = b->onClick.AddListener([this] { ClickCancel(); });
    }
}

void UINotice::OnDisable() {
    Confirm = nullptr;
    Cancel = nullptr;
    Unbind();
    UIBase::OnDisable();
}

void UINotice::OnDestroy() {
    Confirm = nullptr;
    Cancel = nullptr;
    Unbind();
    UIBase::OnDestroy();
}

void UINotice::Unbind() {
    if (Button* b = boundConfirm.get()) b->onClick.RemoveListener(confirmToken);
    if (Button* b = boundCancel.get()) b->onClick.RemoveListener(cancelToken);
    boundConfirm = nullptr;
    boundCancel = nullptr;
    confirmToken = cancelToken = 0;
}
