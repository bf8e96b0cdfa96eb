#pragma once
// Short messages stacked under the manager. The game manager publishes the manager at start-up.
#include "game/Common.h"
#include "game/flow/ToastElement.h"

#include <string>
#include <vector>

class ToastManager : public Behaviour {
public:
    COMPONENT_TYPE(ToastManager)

    static ToastManager* Instance() { return instance.get(); }
    static void SetInstance(ToastManager* manager) { instance = manager; }

    Ref<ToastElement> element;       // template of the top toast
    Ref<ToastElement> elementMiddle; // template of the middle toast
    float topStartPosY = 540;
    float topDesPosY = 500;
    float timeDestroy = 2;
    std::vector<Ref<ToastElement>> lstToastElement; // alive, in order of creation

    void LoadData() { SetInstance(this); }
    void ShowMessage(const std::string& msg);
    void ShowMessageMiddle(const std::string& msg, const Color& color, float startPos, float destroyPos);
    void AddToast(ToastElement* toast);
    void RemoveToast(ToastElement* toast);
    void Instance_OnChangeScene();

    void Visit(Archive& a) override;
    static void ResetStatics() { instance = nullptr; }

private:
    ToastElement* Spawn(ToastElement* original);
    static inline Ref<ToastManager> instance;
};
