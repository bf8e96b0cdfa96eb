/*
 * Creates toasts from two templates under its own transform, starts them and lists them in
 * lstToastElement. A toast that has faded out takes itself off the list through RemoveToast, and a
 * scene change destroys those still there. A missing template makes the show methods do nothing.
 */
#include "game/flow/ToastManager.h"

#include <algorithm>

REGISTER_COMPONENT(ToastManager);

namespace {
StaticReset resetInstance([] { ToastManager::ResetStatics(); });
}

void ToastManager::Visit(Archive& a) {
    a("element", element);
    a("elementMiddle", elementMiddle);
    a("topStartPosY", topStartPosY);
    a("topDesPosY", topDesPosY);
    a("timeDestroy", timeDestroy);
}

ToastElement* ToastManager::Spawn(ToastElement* original) {
    if (!original) return nullptr;
    ToastElement* toast = Instantiate(original, transform());
    if (!toast) return nullptr;
    // Clears the position and rotation copied from the template; ShowMsg then sets the start
    // height.
    toast->transform()->SetLocalPosition(Vector3::zero);
    toast->transform()->SetLocalRotation(Quaternion::identity);
    return toast;
}

void ToastManager::ShowMessage(const std::string& msg) {
    ToastElement* toast = Spawn(element.get());
    if (!toast) return;
    toast->ShowMsg(msg, topStartPosY, topDesPosY, timeDestroy);
    AddToast(toast);
}

void ToastManager::ShowMessageMiddle(const std::string& msg, const Color& color, float startPos, float destroyPos) {
    ToastElement* toast = Spawn(elementMiddle.get());
    if (!toast) return;
    toast->ShowMsg(msg, color, startPos, destroyPos, timeDestroy);
    AddToast(toast);
}

void ToastManager::AddToast(ToastElement* toast) {
    if (!toast) return;
    // Compared by object, so adding the same toast twice lists it once.
    auto same = [toast](const Ref<ToastElement>& r) { return r.get() == toast; };
    if (std::none_of(lstToastElement.begin(), lstToastElement.end(), same)) lstToastElement.emplace_back(toast);
}

void ToastManager::RemoveToast(ToastElement* toast) {
    // A Ref to a destroyed toast reads as null, so without the null test a null argument would
    // match such an entry and erase it.
    auto it = std::find_if(lstToastElement.begin(), lstToastElement.end(),
                           [toast](const Ref<ToastElement>& r) { return toast && r.get() == toast; });
    if (it != lstToastElement.end()) lstToastElement.erase(it);
}

void ToastManager::Instance_OnChangeScene() {
    // Destroying a toast only kills its tweens and does not call RemoveToast, so the list keeps
    // its shape during the loop and is emptied afterwards.
    for (const Ref<ToastElement>& toast : lstToastElement)
        if (ToastElement* t = toast.get()) Destroy(t->gameObject());
    lstToastElement.clear();
}
