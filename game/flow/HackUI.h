#pragma once
// The hidden quick panel for testers: eight quick taps on its switch button open it. It sets the level,
// adds gold, toggles the no-ads flag, hides every UI canvas for screen recording and opens the mediation
// debugger, the log switch, the debug console and the attribution log. It answers only when
// `isApkTest` is set or the remote switch "hack" is on. A copy with `isCamera` binds nothing and only
// re-applies the hide-UI switch when it becomes active, so the switch holds across scene loads.
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"

#include <array>

class AppsFlyerManager;

class HackUI : public Behaviour {
public:
    COMPONENT_TYPE(HackUI)
    static constexpr int kTapsToOpen = 8;
    static constexpr float kTapWindow = 1.0f; // unscaled seconds from one tap to the next
    static constexpr const char* kNoAdsKey = "no_ads";

    bool isCamera = false;
    Ref<engine::InputField> coinInput;
    Ref<engine::InputField> levelInput;
    Ref<GameObject> contentHolder;
    Ref<Text> noadsTxt;
    Ref<Button> switchBtn;
    Ref<Button> coinBtn;
    Ref<Button> levelBtn;
    Ref<Button> hideUIBtn;
    Ref<Button> noAdsBtn;
    Ref<Button> mediationDebug;
    Ref<Button> logDebug;
    Ref<Button> debugConsoleBtn;
    Ref<Button> AFFLog;
    Ref<AppsFlyerManager> appsFlyerManager; // the SDK root's when unset
    bool isApkTest = false;
    int count = 0;

    static bool isEnableUI; // whether the UI canvases are enabled; lasts for the run

    void SwitchButton();
    void CoinButton();
    void LevelButton();
    void HideUIButton();
    void ToggleNoads();
    void MediationDebug();
    void LogDebug();
    void AFLogDebug();
    void DebugConsole();

    // Enables or disables every active canvas of the loaded scenes whose object is on the "UI" layer.
    static void ApplyEnableUI();
    static void ResetStatics() { isEnableUI = true; }

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Unbind(); }
    void OnDestroy() override { Unbind(); }

private:
    bool Allowed() const;
    void SetPanelShown(bool shown);
    static const char* NoAdsLabel(bool noAds) { return noAds ? "Ads" : "No Ads"; }
    void Unbind();

    bool isDebugConsoleInit = false;
    Tween reset; // the pending count reset
    std::array<ListenerBinding, 9> clicks;
};
