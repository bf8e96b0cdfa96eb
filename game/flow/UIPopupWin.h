#pragma once
// The level-won popup: pays the level's coins on next, or the coins times the multiplier under the
// needle when a rewarded ad was watched; either way the coins fly to the counter and the next level
// starts 2 s later.
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"
#include "game/foundation/UIBase.h"

#include <functional>

class RewardSystemEndGame;
class CoinCollector;
class RewardDatabase;

class UIPopupWin : public UIBase {
public:
    COMPONENT_TYPE(UIPopupWin)

    static constexpr const char* kPlacement = "win_placement";
    static constexpr float kNextDelay = 2.0f;

    Ref<Text> txtPrice; // "+N", the base reward
    Ref<RewardSystemEndGame> rewardSystemEndGame;
    Ref<CoinCollector> coinCollector;
    Ref<Transform> start;  // where the coins fly from for next
    Ref<Transform> start2; // and for the multiplier
    AssetRef<AudioClip> winSound;
    std::function<void()> DoneAfterShowButton;
    Ref<Button> btnNext;
    Ref<Button> btnNextX2;
    bool isInit = false;
    AssetRef<RewardDatabase> rewardDatabase;
    int coinsRecive = 0;
    bool isRewared = false;

    void LoadData();
    void ClickNext();
    void ClickNextX2();

    void Visit(Archive& a) override;

protected:
    void OnDisable() override;

private:
    void SetButtons(bool interactable);
    // NextLevel after the wait; the popup hides once the loading overlay covers the screen.
    void NextLevelLater();
    ListenerBinding nextClick;
    ListenerBinding nextX2Click;
};
