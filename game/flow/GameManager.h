#pragma once
// The game's backbone: the one persistent component that starts the game (splash, SDK wait, data
// services, lobby), keeps the game state and the level progress, runs the play, win, lose and
// back-to-lobby flows, raises the static flow events and wraps the ad facade.
#include "game/Common.h"
#include "game/flow/GameState.h"
#include "game/foundation/FlowEvents.h"
#include "game/foundation/SoundManager.h"
#include "game/meta/DataSystem.h"
#include "game/foundation/Item.h"
#include "game/meta/LevelPlayer.h"
#include "game/sdk/AdManager.h"

#include <functional>
#include <string>

class ToastManager;
class BoosterManager;
class TimerSystem;
class UISplashLoading;
class UIPopupLoading;
class UIPopupLoadingLoop;
namespace Pellow {
class LevelDatabase;
}

class GameManager : public Behaviour, public FlowEvents {
public:
    COMPONENT_TYPE(GameManager)
    using Callback = std::function<void()>;
    using RewardAdStatus = Kestro::Monetization::Ads::RewardAdStatus;

    static GameManager* Instance() { return instance.get(); }

    // The static flow events, Raise and isTester come from FlowEvents.
    // Tester mode: writes "is_tester" and arms the debug console's trigger.
    static void setTester(bool value);
    static int LevelCurrent();
    static void SetLevelCurrent(int value);

    LevelPlayer levelPlayer;
    Ref<UISplashLoading> uiSplash;
    Ref<UIPopupLoading> uiLoading;
    Ref<UIPopupLoadingLoop> uiLoadingNetwork;
    Ref<DataSystem> dataSystem;
    Ref<ToastManager> toastManager;
    Ref<TimerSystem> timerSystem;
    AssetRef<Pellow::LevelDatabase> levelDatabase;
    Ref<BoosterManager> boosterController;
    bool isActiveUI = true;
    GameState currentState = GameState::Lobby;
    Ref<Manager::SoundManager> soundManager;
    bool IsRestorePurchaseRemoveAds = false;

    int Level() const;
    int LevelLoop() const;
    std::string CurrentLevelAddress() const;
    bool IsActiveUI() const { return isActiveUI; }
    void SetIsActiveUI(bool value) { isActiveUI = value; }

    void ClickGamePlayLevel();
    void LoadSceneGamePlay(int level, Callback Done);
    void PlayGameNormal(Callback Done, Callback IconDone);
    // `arrived` after the arrival's last lobby-ready event.
    void BackHome(Callback iconDone, Callback arrived = {});
    void NextLevel(Callback iconDone);
    void LoadSceneHome(Callback done);
    void WinLevel();
    void LoseLevel();
    void ChangeState(GameState newState);

    RewardAdStatus ShowAdsReward(Callback actionReward, const std::string& placement, Callback actionStart = {},
                                 Callback actionFinish = {});
    void ShowInterAds(Callback actionClose, const std::string& placement);
    void ShowStatusAds(RewardAdStatus) {}
    void ShowLoadingNetwork(float time, Callback done);
    void HideLoadingNetwork();
    void OpenPopupShop(EItem eItem);
    void OpenPopupBoosterBuyMore(EItem eItem);
    void OpenUINoInternet(Callback confirm);
    void OpenUINoVideo(Callback confirm);
    void ShowFailIap();
    bool IsThisLevelHard() const { return true; }
    void LoadFirebase() {}

    void Visit(Archive& a) override;
    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;

private:
    void SetState(GameState state);
    void InstallHooks();
    Routine Loading();
    void InitializeServices();
    void OpenNotice(const std::string& message, Callback confirm);

    static inline Ref<GameManager> instance;
};
