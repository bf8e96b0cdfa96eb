/*
 * Runs the tester panel's buttons and the switch that hides the UI. OnEnable binds each button to
 * a method, or on a camera copy only applies the static isEnableUI again. The switch button counts
 * taps and checks permission; the other handlers do not check again, as they sit behind the panel
 * it opens. Opening and closing go through SetPanelShown, which also drives the time scale.
 */
#include "game/flow/HackUI.h"

#include "game/flow/DevTools.h"
#include "game/flow/GameManager.h"
#include "game/foundation/DebugCustom.h"
#include "game/foundation/KestroEventManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/AppsFlyerManager.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/ads/MediationSdk.h"
#include "platform/attribution/Attribution.h"
#include "platform/debugconsole/DebugConsole.h"

#include <fmt/format.h>

REGISTER_COMPONENT(HackUI);

bool HackUI::isEnableUI = true;

namespace {
StaticReset resetStatics([] { HackUI::ResetStatics(); });

using Kestro::SDK::KestroEventManager;
} // namespace

void HackUI::Visit(Archive& a) {
    a("isCamera", isCamera);
    a("coinInput", coinInput)("levelInput", levelInput)("contentHolder", contentHolder)("noadsTxt", noadsTxt);
    a("switchBtn", switchBtn)("coinBtn", coinBtn)("levelBtn", levelBtn)("hideUIBtn", hideUIBtn);
    a("noAdsBtn", noAdsBtn)("mediationDebug", mediationDebug)("logDebug", logDebug);
    a("debugConsoleBtn", debugConsoleBtn)("AFFLog", AFFLog);
    a("appsFlyerManager", appsFlyerManager);
    a("isApkTest", isApkTest);
}

void HackUI::OnEnable() {
    count = 0;
    if (isCamera) {
        ApplyEnableUI();
        return;
    }
    // Old bindings go first, so enabling the object again cannot leave a button with two
    // listeners.
    Unbind();
    // Must hold as many rows as `clicks` has slots, nine now, because the loop below indexes both
    // by the size of `clicks`. A new button needs a row here and a larger array.
    const std::pair<Ref<Button>*, void (HackUI::*)()> bindings[] = {
        {&switchBtn, &HackUI::SwitchButton}, {&coinBtn, &HackUI::CoinButton},
        {&levelBtn, &HackUI::LevelButton},   {&hideUIBtn, &HackUI::HideUIButton},
        {&noAdsBtn, &HackUI::ToggleNoads},   {&mediationDebug, &HackUI::MediationDebug},
        {&logDebug, &HackUI::LogDebug},      {&debugConsoleBtn, &HackUI::DebugConsole},
        {&AFFLog, &HackUI::AFLogDebug},
    };
    for (size_t i = 0; i < clicks.size(); ++i) {
        // Copied out of the table because the lambda outlives it: `bindings` is gone once OnEnable
        // returns.
        auto method = bindings[i].second;
        clicks[i].Bind(*bindings[i].first, &Button::onClick, [this, method] { (this->*method)(); });
    }
}

void HackUI::Unbind() {
    for (ListenerBinding& click : clicks)
        click.Reset();
    // The pending call captures this object, so it is cancelled along with the clicks.
    reset.Kill();
}

// The local flag wins without asking the remote value, which counts as off when absent.
bool HackUI::Allowed() const {
    return isApkTest || Kestro::SDK::FireBaseRemoteConfig::GetBoolConfig("hack", false);
}

void HackUI::SetPanelShown(bool shown) {
    if (GameObject* holder = contentHolder.get()) holder->SetActive(shown);
    // Game time stands still while the panel is open. Closing sets the scale to 1, not to whatever
    // it was before.
    Time::timeScale = shown ? 0.0f : 1.0f;
}

// Taps 1 to 7 each restart the one-second window, and a pause longer than that returns the count
// to 0. The eighth tap cancels the window and flips the panel. The count then stays at 8 or more,
// so each further tap flips it again until OnEnable clears the count.
void HackUI::SwitchButton() {
    if (!Allowed()) return;
    ++count;
    if (count >= kTapsToOpen) {
        reset.Kill();
        if (engine::InputField* field = levelInput.get()) {
            GameManager* game = GameManager::Instance();
            // Pads to two digits: level 7 shows as "07", level 123 as "123".
            field->SetText(fmt::format("{:02}", game ? game->Level() : 1));
        }
        if (Text* label = noadsTxt.get()) label->SetText(NoAdsLabel(KestroPlayerPrefs::GetBool(kNoAdsKey)));
        GameObject* holder = contentHolder.get();
        SetPanelShown(!(holder && holder->activeSelf()));
        return;
    }
    reset.Kill();
    reset = Tweens::DelayedCall(
                kTapWindow, [this] { count = 0; }, true)
                .SetLink(gameObject());
}

void HackUI::CoinButton() {
    engine::InputField* field = coinInput.get();
    const std::optional<long long> n = field ? DevTools::ParseWhole(field->text()) : std::nullopt;
    if (!n) return;
    PlayerData::Instance()->AddItem(EItem::GOLD, *n, "hack");
}

void HackUI::LevelButton() {
    engine::InputField* field = levelInput.get();
    const std::optional<long long> n = field ? DevTools::ParseWhole(field->text()) : std::nullopt;
    if (!n) return;
    // Closed before the jump, which puts the time scale back to 1.
    SetPanelShown(false);
    DevTools::JumpToLevel(*n);
}

void HackUI::HideUIButton() {
    isEnableUI = !isEnableUI;
    ApplyEnableUI();
}

// Only the Canvas component is switched, so the objects stay active and their scripts go on
// running. The persistent scene is handled apart from the loop over the loaded ones.
void HackUI::ApplyEnableUI() {
    const int uiLayer = LayerMask::NameToLayer("UI");
    auto apply = [&](const Scene* scene) {
        if (!scene) return;
        for (GameObject* root : scene->GetRootGameObjects())
            for (Canvas* canvas : root->GetComponentsInChildren<Canvas>())
                if (canvas->gameObject()->layer() == uiLayer) canvas->SetEnabled(isEnableUI);
    };
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        apply(SceneManager::GetSceneAt(i));
    apply(SceneManager::PersistentScene());
}

// The label names the state: "Ads" while the no-ads flag is set, at opening and after a press alike.
void HackUI::ToggleNoads() {
    const bool noAds = !KestroPlayerPrefs::GetBool(kNoAdsKey);
    KestroPlayerPrefs::SetBool(kNoAdsKey, noAds);
    if (Text* label = noadsTxt.get()) label->SetText(NoAdsLabel(noAds));
    // Sent whichever way the flag went, so a listener has to read the flag to learn the new value.
    KestroEventManager::EmitEvent(Kestro::SDK::KestroSDKManager::EV_PURCHASED_NOADS);
}

void HackUI::MediationDebug() {
    platform::MediationSdk::Instance().ShowMediationDebugger();
}

void HackUI::LogDebug() {
    DebugCustom::ToggleLog();
}

void HackUI::AFLogDebug() {
    AppsFlyerManager* manager = appsFlyerManager.get();
    if (!manager) {
        Kestro::SDK::KestroSDKManager* sdk = Kestro::SDK::KestroSDKManager::Instance();
        manager = sdk ? sdk->AppFlyerManager() : nullptr;
    }
    if (!manager) return;
    manager->isDebug = !manager->isDebug;
    platform::Attribution::Instance().SetIsDebug(manager->isDebug);
}

void HackUI::DebugConsole() {
    isDebugConsoleInit = true; // the stand-in console needs no set-up of its own
    platform::DebugConsole::Open();
}
