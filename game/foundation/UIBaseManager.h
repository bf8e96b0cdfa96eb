#pragma once
// Base of the screen managers: opens popups by key on one of its two canvases and keeps the list of the
// popups it opened that have not closed yet.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

#include <string>
#include <vector>

class UIBaseManager : public Behaviour {
public:
    COMPONENT_TYPE(UIBaseManager)

    Ref<Transform> canvasScene;  // parent of screen-like popups
    Ref<Transform> canvasDialog; // parent of dialogs
    std::vector<Ref<UIBase>> lstUI;

    static inline Event<> EV_REMOVE_UI; // a popup left lstUI

    // Loads the popup template of `resourcePath` and places a copy (null when there is none).
    virtual Task<UIBase*> GetUIByPath(std::string resourcePath);
    // Copies `ui` under the canvas its IsScreen names, lists it and activates it.
    virtual UIBase* GetUI(UIBase* ui);

    // Opens the popup of `path` under `parent`; null when nothing of class T was opened. Completes in the
    // call when the template is cached, otherwise at a later frame.
    template <class T> Task<T*> OpenUI(std::string path, Transform* parent);

    // Handler of each open popup's AnimationCloseDone.
    void MoveUIHide(UIBase* ui);

    // Whether an open popup is a T.
    template <class T> bool CheckUI() const {
        for (const Ref<UIBase>& ui : lstUI)
            if (dynamic_cast<T*>(ui.get())) return true;
        return false;
    }

    void Visit(Archive& a) override;
    static void ResetStatics() { EV_REMOVE_UI.Clear(); }

private:
    // A copy of the wrong class: destroyed, unlisted and logged.
    void DropWrongClass(UIBase* ui, const std::string& path, const char* wanted);
};

template <class T> Task<T*> UIBaseManager::OpenUI(std::string path, Transform* parent) {
    static_assert(std::is_base_of_v<UIBase, T>, "popups derive UIBase");
    Ref<UIBaseManager> self = this;
    Ref<Transform> parentRef = parent;
    UIBase* ui = co_await GetUIByPath(path);
    if (!ui || !self) co_return static_cast<T*>(nullptr);
    T* typed = dynamic_cast<T*>(ui);
    if (!typed) {
        self->DropWrongClass(ui, path, T::kTypeName);
        co_return static_cast<T*>(nullptr);
    }
    if (Transform* p = parentRef.get()) typed->transform()->SetParent(p, true);
    co_return typed;
}
