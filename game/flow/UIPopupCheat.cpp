/*
 * Carries out developer commands by changing state that other objects own: player data, hearts,
 * preferences, the SDK's ad switch and the game manager's flags. Most handlers stand alone and do
 * nothing when the manager they need is absent. The exception is the screen toggle, where ActiveUI
 * flips the game manager's flag and UpdateUI then pushes it to the home and gameplay managers and
 * to the button's label.
 */
#include "game/flow/UIPopupCheat.h"

#include "game/flow/DevTools.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UIHomeManager.h"
#include "game/foundation/AddressableService.h"
#include "game/foundation/HelperTool.h"
#include "game/meta/HeartController.h"
#include "game/meta/Package.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/ads/MediationSdk.h"

REGISTER_COMPONENT(UIPopupCheat);
INVOKABLE(UIPopupCheat, CheatPlayLevel);
INVOKABLE(UIPopupCheat, CheatWinLevel);
INVOKABLE(UIPopupCheat, CheatBooster);
INVOKABLE(UIPopupCheat, AddCoin);
INVOKABLE(UIPopupCheat, UseForNoneCurrency);
INVOKABLE(UIPopupCheat, HackNoAds);
INVOKABLE(UIPopupCheat, HackGetAds);
INVOKABLE(UIPopupCheat, OffTester);
INVOKABLE(UIPopupCheat, HackRate);
INVOKABLE(UIPopupCheat, ShowDebugMax);
INVOKABLE(UIPopupCheat, ActiveUI);
INVOKABLE(UIPopupCheat, UpdateUI);
INVOKABLE(UIPopupCheat, LoadToolScene);

namespace {
using Kestro::SDK::KestroSDKManager;

// A missing game manager counts as screens shown, the same default that UIHomeManager::LoadData
// uses for its top bar.
bool ScreensShown() {
    GameManager* game = GameManager::Instance();
    return !game || game->IsActiveUI();
}

Task<void> LoadToolSceneAlone() {
    co_await SceneManager::LoadSceneAsync(UIPopupCheat::kToolScene, LoadSceneMode::Single);
    // Waits for the load, so the cleanup comes after Single mode has replaced the earlier scene.
    co_await AddressableService::CleanupMemory();
}
} // namespace

void UIPopupCheat::Visit(Archive& a) {
    UIBase::Visit(a);
    a("inputLevel", inputLevel);
    a("txtActiveUI", txtActiveUI);
    a("isOn", isOn);
}

void UIPopupCheat::OnEnable() {
    UIBase::OnEnable();
    ShowActiveUIText();
}

void UIPopupCheat::ShowActiveUIText() {
    // The label names what the next press will do, not the present state: while the screens are
    // shown it reads "UI OFF".
    if (Text* t = txtActiveUI.get()) t->SetText(ScreensShown() ? "UI OFF" : "UI ON");
}

// Text that is not a whole number changes nothing; the lobby then loads the chosen level's scene, so
// the level played is the one asked for.
void UIPopupCheat::CheatPlayLevel() {
    // Set before the text is parsed, so tester mode comes on even when the number is rejected.
    GameManager::setTester(true);
    engine::InputField* field = inputLevel.get();
    const std::optional<long long> n = field ? DevTools::ParseWhole(field->text()) : std::nullopt;
    if (!n) return;
    Hide();
    DevTools::JumpToLevel(*n);
}

void UIPopupCheat::CheatWinLevel() {
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->WinLevel();
}

void UIPopupCheat::CheatBooster() {
    // Goes through the reward helper as one package of three items, whereas AddCoin writes to the
    // player data directly.
    HelperTool::ReceiveAndShowRewardBasePackage({ItemPackage(EItem::BOOSTER_1, kBoosterGrant),
                                                 ItemPackage(EItem::BOOSTER_2, kBoosterGrant),
                                                 ItemPackage(EItem::BOOSTER_3, kBoosterGrant)});
}

void UIPopupCheat::AddCoin() {
    PlayerData::Instance()->AddItem(Item(EItem::GOLD, 0, kCoinGrant));
}

void UIPopupCheat::UseForNoneCurrency() {
    PlayerData* data = PlayerData::Instance();
    // Consumes exactly what is held, so a stock of 7 is consumed as 7 and ends at zero. Hearts are
    // not in this list; their controller resets them below.
    for (EItem type : {EItem::BOOSTER_1, EItem::BOOSTER_2, EItem::BOOSTER_3, EItem::GOLD})
        data->ConsumeItem(type, data->GetItem(type).quantity());
    if (HeartController* hearts = HeartController::Instance()) hearts->HackReset();
}

void UIPopupCheat::HackNoAds() {
    if (KestroSDKManager* sdk = KestroSDKManager::Instance()) sdk->SetNoAds(true);
}

void UIPopupCheat::HackGetAds() {
    if (KestroSDKManager* sdk = KestroSDKManager::Instance()) sdk->SetNoAds(false);
}

void UIPopupCheat::OffTester() {
    GameManager::setTester(false);
}

void UIPopupCheat::HackRate() {
    // Only overwrites the stored preferences; no rating prompt is opened from here.
    PlayerPrefs::SetInt("Pref_Rated_User", 0);
    PlayerPrefs::SetInt("Pref_Show_Rate", 0);
    PlayerPrefs::SetInt("Pref_Show_Rate_Level", 1);
}

void UIPopupCheat::ShowDebugMax() {
    // Logged at error level, though it marks a button press and not a failure.
    Log::Error("Show max sdk");
    platform::MediationSdk::Instance().ShowMediationDebugger();
}

void UIPopupCheat::ActiveUI() {
    // The qualified name calls UIBase's own Hide directly, without virtual dispatch.
    UIBase::Hide();
    // Flipped before UpdateUI, which reads the flag back through ScreensShown.
    if (GameManager* game = GameManager::Instance()) game->SetIsActiveUI(!game->IsActiveUI());
    UpdateUI();
}

// Either manager may be absent, depending on the scene, and is then skipped. The cheat objects are
// activated whichever way the flag stands; only the screens follow it.
void UIPopupCheat::UpdateUI() {
    const bool shown = ScreensShown();
    if (UIHomeManager* home = UIHomeManager::Instance()) {
        if (GameObject* cheat = home->ObjCheat()) cheat->SetActive(true);
        home->SetActiveUITop(shown);
    }
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) {
        if (GameObject* cheat = ui->ObjCheat()) cheat->SetActive(true);
        ui->SetActiveUI(shown);
    }
    ShowActiveUIText();
}

void UIPopupCheat::LoadToolScene() {
    KestroSDKManager* sdk = KestroSDKManager::Instance();
    // The banner is hidden before the scene changes. With no SDK or ads manager this step is
    // skipped and the load still goes ahead.
    if (auto* ads = sdk ? sdk->AdsManager() : nullptr) ads->HideBanner();
    LoadToolSceneAlone();
}
