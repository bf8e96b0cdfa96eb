#pragma once
// The home screen's manager: three side-by-side pages under a bottom tab bar (page 0 the shop, page 1
// the home panel, page 2 the settings entry), the home popups by key, and the top bar shown or hidden
// with the game's screens. Nothing in the lobby sets it up: the "Home" scene's start calls LoadData.
#include "game/Common.h"
#include "game/foundation/ETypeArea.h"
#include "game/foundation/Item.h"
#include "game/foundation/UIBaseManager.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class HomeUI;
class TopHandle;
class ButtonBottom;
class UIShop;
class UIPopupSetting;
class UINotice;
class UIShowReward;
class UIPopupRemoveAds;
class UIPopupMiniBooster;
class UIPopupMoreHeart;
class UIPopupCheat;

class UIHomeManager : public UIBaseManager {
public:
    COMPONENT_TYPE(UIHomeManager)
    using Action = std::function<void()>;

    static constexpr float kHighlightSlide = 0.3f;
    static constexpr float kPageSlide = 0.4f;

    // Set when the manager is created.
    static UIHomeManager* Instance() { return instance.get(); }

    Ref<HomeUI> homeUI;
    Ref<UIShop> uiShop;
    Ref<TopHandle> topHandle;
    std::vector<Ref<ButtonBottom>> buttonBottoms; // index = page
    Ref<Transform> transformDown;                 // the highlight under the selected tab
    std::array<Ref<RectTransform>, 3> panelSence; // pages 0, 1, 2
    Ref<RectTransform> RectScreen;                // its width is the page width
    int senceSelect = 0;
    float widthScreen = 0;
    Ref<GameObject> objCheat;
    Ref<CanvasGroup> top;

    GameObject* ObjCheat() const { return objCheat.get(); }

    void LoadData();
    // Page 1 shown, the others beside it.
    void InitBotPanel();
    // Shows page `id`: the tab bar at once and again when the highlight's slide ends; the pages slide.
    void OnClickButtonDown(int id);
    // Hides every open popup without KeepInScene, then the shop page scrolled to the section.
    void OpenShop(ETypeArea type);
    void SetActiveUITop(bool isOn);

    Task<UIPopupSetting*> OpenUIPopupSetting();
    Task<UINotice*> OpenPopupNotice(std::string title, std::string message, Action Yes, Action No);
    Task<UIShowReward*> OpenUIShowReward();
    Task<UIPopupRemoveAds*> OpenUIRemoveAdsPack();
    Task<UIPopupMiniBooster*> OpenPopupMiniBooster(EItem type);
    Task<UIPopupMoreHeart*> OpenPopupMoreHeart(Action doneBuy, Action closeBuy);
    Task<UIPopupCheat*> OpenPopupCheat();

    void Visit(Archive& a) override;
    static void ResetStatics() { instance = Ref<UIHomeManager>(); }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.get() == this) instance = Ref<UIHomeManager>();
    }

private:
    void MovePage(int page, float x, bool slide);
    static inline Ref<UIHomeManager> instance;
};
