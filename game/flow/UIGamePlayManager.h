#pragma once
// The gameplay scene's screen manager: opens the in-game popups by key, shows the short notice line,
// shows or hides all of its screens at once, and owns the in-level HUD and settings button.
#include "game/Common.h"
#include "game/foundation/ETypeArea.h"
#include "game/foundation/UIBaseManager.h"
#include "game/foundation/Item.h"

#include <functional>
#include <string>
#include <vector>

class UIPopupSetting;
class UIPopupWin;
class UINotice;
class UIShowReward;
class UIPopupShopInGame;
class UIPopupMiniBooster;
class UIPopupRevive;
class UIPopupLose;
class UIPopupGiveUp;
class UIPopupMoreHeart;
class UIPopupRate;
class UIPopupCheat;
class NewItemPanel;
class BossChoicePanel;
class BossDefeatedPanel;
enum class ETypeLoseRevive : int;

// Popup keys.
namespace PopupKey {
inline constexpr const char* Setting = "UI Setting";
inline constexpr const char* Win = "UI Popup Win";
inline constexpr const char* Notice = "UI Popup NOTICE";
inline constexpr const char* Reward = "UI Popup Reward";
inline constexpr const char* ShopInGame = "UI Popup Shop Ingame";
inline constexpr const char* MiniBooster = "UI Popup Mini Booster";
inline constexpr const char* Revive = "UI Popup Revive";
inline constexpr const char* Lose = "UI Popup Lose";
inline constexpr const char* GiveUp = "UI Popup Give Up";
inline constexpr const char* MoreHeart = "UI Popup More Heart";
inline constexpr const char* Rating = "UI Popup Rating";
inline constexpr const char* Cheat = "UI Popup Cheat";
inline constexpr const char* RemoveAdsPack = "UI Popup Remove Ads Pack";
} // namespace PopupKey

class UIGamePlayManager : public UIBaseManager {
public:
    COMPONENT_TYPE(UIGamePlayManager)
    using Action = std::function<void()>;

    // Set by LoadData: null until the first lobby arrival.
    static UIGamePlayManager* Instance() { return instance.get(); }

    Ref<GameObject> objCheat; // the cheat button
    GameObject* ObjCheat() const { return objCheat.get(); }
    std::vector<Ref<CanvasGroup>> canvasGroups;
    Ref<Text> notiTxt;
    Ref<CanvasGroup> notiGroup;
    Ref<Button> settingBtn; // the in-level settings button
    Ref<NewItemPanel> newItemMergeUI;
    Ref<BossChoicePanel> choseWeaponBoss;
    Ref<BossDefeatedPanel> defeatedBossNoti;
    Ref<GameObject> ingame; // the in-level HUD
    Sequence notiSeq;       // the running notice animation

    // Every lobby arrival.
    void LoadData();
    // Alpha 1 or 0 on every group; the groups stay interactive.
    void SetActiveUI(bool isOn);
    // The notice line: pops in, holds 1 s, slides up and fades; a new one restarts it.
    void OpenNoti(const std::string& content);

    // The scene's panels.
    void OpenNewWeapon(Sprite* icon);
    void OpenChoseWeaponBoss(Sprite* weapon1, Sprite* weapon2);
    void OpenDefeatedBossNoti();
    void CloseDefeatedBossNoti();

    Task<UIPopupSetting*> OpenUIPopupSetting();
    Task<UIPopupWin*> OpenUIPopupWin();
    Task<UINotice*> OpenPopupNotice(std::string title, std::string message, Action Yes, Action No);
    Task<UIShowReward*> OpenUIShowReward();
    Task<UIPopupShopInGame*> OpenPopupShopInGame(ETypeArea type);
    Task<UIPopupMiniBooster*> OpenPopupMiniBooster(EItem type);
    Task<UIPopupRevive*> OpenPopupRevive(ETypeLoseRevive type_lose);
    Task<UIPopupLose*> OpenPopupLose();
    Task<UIPopupGiveUp*> OpenPopupGiveUp(bool isRetry);
    Task<UIPopupMoreHeart*> OpenPopupMoreHeart(Action doneBuy, Action closeBuy);
    Task<UIPopupRate*> OpenPopupRating();
    Task<UIPopupCheat*> OpenPopupCheat();

    void Visit(Archive& a) override;
    static void ResetStatics() { instance = nullptr; }

private:
    Transform* Dialog() const { return canvasDialog.get(); }
    Transform* Scene() const { return canvasScene.get(); }
    static inline Ref<UIGamePlayManager> instance;
};
