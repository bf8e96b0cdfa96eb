#pragma once
// The lobby's screen manager. For now it carries the openers the game flow calls; the home screen
// itself (tabs, shop, hearts) comes with the lobby screens.
#include "game/Common.h"
#include "game/foundation/ETypeArea.h"
#include "game/foundation/UIBaseManager.h"
#include "game/foundation/Item.h"

#include <functional>
#include <string>

class UIHomeManager : public UIBaseManager {
public:
    COMPONENT_TYPE(UIHomeManager)
    using Action = std::function<void()>;

    static UIHomeManager* Instance() { return instance.get(); }

    void OpenShop(ETypeArea area);
    void OpenPopupMiniBooster(EItem type);
    void OpenPopupNotice(const std::string& title, const std::string& message, Action Yes, Action No);
    void OpenPopupMoreHeart(Action doneBuy, Action closeBuy);

    static void ResetStatics() { instance = Ref<UIHomeManager>(); }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.get() == this) instance = Ref<UIHomeManager>();
    }

private:
    static inline Ref<UIHomeManager> instance;
};
