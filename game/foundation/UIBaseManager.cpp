/*
 * Opens popups by loading a template, copying it under one of two canvases and listing the copy
 * until it closes. The copy's AnimationCloseDone leads back to MoveUIHide, which unlists it and
 * raises EV_REMOVE_UI.
 */
#include "game/foundation/UIBaseManager.h"

#include "game/foundation/AddressableService.h"

#include <algorithm>

REGISTER_COMPONENT(UIBaseManager);

namespace {
StaticReset resetRemoveEvent([] { UIBaseManager::ResetStatics(); });
}

void UIBaseManager::Visit(Archive& a) {
    a("canvasScene", canvasScene);
    a("canvasDialog", canvasDialog);
}

Task<UIBase*> UIBaseManager::GetUIByPath(std::string resourcePath) {
    Ref<UIBaseManager> self = this;
    UIBase* original = co_await AddressableService::LoadAsset<UIBase>(resourcePath);
    // The manager may be destroyed while the load is awaited, so self is tested before it is used.
    if (!original || !self) co_return static_cast<UIBase*>(nullptr);
    UIBase* ui = self->GetUI(original);
    if (ui) {
        ui->SetPopupKey(resourcePath);
        Trace::Emit("popup open " + resourcePath);
    }
    co_return ui;
}

UIBase* UIBaseManager::GetUI(UIBase* ui) {
    if (!ui) return nullptr;
    const bool isScreen = ui->IsScreen;
    Transform* parent = isScreen ? canvasScene.get() : canvasDialog.get();
    UIBase* copy = Instantiate(ui, parent);
    if (!copy) return nullptr;
    Transform* t = copy->transform();
    t->SetLocalPosition(Vector3::zero);
    t->SetLocalScale(Vector3::one);
    if (RectTransform* rt = GetRectTransform(copy)) rt->SetSizeDelta(Vector2::zero);
    Ref<UIBaseManager> self = this;
    // Captures a Ref rather than this, so a close after the manager is gone does nothing.
    copy->AnimationCloseDone.Add([self](UIBase* closing) {
        if (UIBaseManager* m = self.get()) m->MoveUIHide(closing);
    });
    copy->gameObject()->SetActive(true);
    lstUI.emplace_back(copy);
    return copy;
}

void UIBaseManager::MoveUIHide(UIBase* ui) {
    auto it =
        std::find_if(lstUI.begin(), lstUI.end(), [ui](const Ref<UIBase>& r) { return ui && r.get() == ui; });
    // A popup already unlisted stops here, so hiding it twice raises EV_REMOVE_UI once.
    if (it == lstUI.end()) return;
    lstUI.erase(it);
    if (!ui->PopupKey().empty()) Trace::Emit("popup close " + ui->PopupKey());
    EV_REMOVE_UI.Invoke();
}

void UIBaseManager::DropWrongClass(UIBase* ui, const std::string& path, const char* wanted) {
    Log::Error("UIBaseManager: the popup of \"" + path + "\" is a " + ui->TypeName() + ", not a " + wanted +
               "; it is destroyed");
    // Destroy does not go through Hide, which raises AnimationCloseDone, so the list is updated
    // here.
    MoveUIHide(ui);
    Destroy(ui->gameObject());
}
