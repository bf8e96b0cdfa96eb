#pragma once
// The developer cheat popup, opened from the top bars' cheat buttons: play a chosen level, win the
// current one, grant or wipe currencies, switch ads and tester mode, hide the game's screens, load the
// developer scene. Its buttons are bound in the document.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIPopupCheat : public UIBase {
public:
    COMPONENT_TYPE(UIPopupCheat)
    static constexpr std::int64_t kCoinGrant = 5000;
    static constexpr int kBoosterGrant = 10;
    static constexpr const char* kToolScene = "MobileTool";

    Ref<engine::InputField> inputLevel;
    Ref<Text> txtActiveUI;
    bool isOn = false;

    void CheatPlayLevel();
    void CheatWinLevel();
    void CheatBooster();
    void AddCoin();
    void UseForNoneCurrency();
    void HackNoAds();
    void HackGetAds();
    void OffTester();
    void HackRate();
    void ShowDebugMax();
    void ActiveUI();
    void UpdateUI();
    void LoadToolScene();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;

private:
    void ShowActiveUIText();
};
