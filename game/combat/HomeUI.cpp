/*
 * Drives the step from lobby to fight inside the gameplay scene. The lobby-ready event leads to
 * UpdateUI, which shows the lobby or, on level 1, goes straight to PlayButton. PlayButton starts
 * the level and raises isWaitingInput; Update then waits for one tap, lowers the flag and starts
 * the floor. Listeners and the lobby hook live from OnEnable to OnDisable.
 */
#include "game/combat/HomeUI.h"

#include "game/combat/CameraController.h"
#include "game/combat/HurtUI.h"
#include "game/combat/LevelController.h"
#include "game/combat/LevelProgressBar.h"
#include "game/combat/UnitController.h"
#include "game/combat/WeaponController.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameManager.h"
#include "game/flow/HomeUI.h"
#include "game/flow/RemoveAdsBundle.h"
#include "game/flow/UIGamePlayManager.h"

#include <fmt/format.h>

namespace Game {

// The registry key is the qualified type name, which keeps this class apart from the global HomeUI
// used in UpdateUI.
[[maybe_unused]] static const bool registered = ComponentRegistry::Add(
    HomeUI::kTypeName, +[]() -> std::unique_ptr<Component> { return std::make_unique<HomeUI>(); });

void HomeUI::Visit(Archive& a) {
    a("settingBtn", settingBtn)("playBtn", playBtn)("levelTxt", levelTxt)("tutorialCanvas", tutorialCanvas);
    a("levelProgressBar", levelProgressBar)("ingame", ingame)("hurtUI", hurtUI);
}

void HomeUI::OnEnable() {
    // A wait left over from before the panel was disabled must not let the first tap start a
    // floor.
    isWaitingInput = false;
    settingClick.Bind(settingBtn.get(), &Button::onClick, [this] { SettingButton(); });
    playClick.Bind(playBtn.get(), &Button::onClick, [this] { PlayButton(); });
    GameManager::EV_GO_LOBBY_DONE.Add(this, &HomeUI::UpdateUI);
    // The hook is a static that can outlive the panel, so it holds a checked reference and does
    // nothing once the panel is gone.
    Ref<HomeUI> self = this;
    FlowHooks::lobbyPlay = [self] {
        if (HomeUI* panel = self.get()) panel->PlayButton();
    };
}

void HomeUI::OnDisable() {
    settingClick.Reset();
    playClick.Reset();
    // Everything OnEnable attached is detached again, so switching the panel off and on does not
    // make one event call UpdateUI twice.
    GameManager::EV_GO_LOBBY_DONE.Remove(this, &HomeUI::UpdateUI);
    FlowHooks::lobbyPlay = nullptr;
}

void HomeUI::SetLobbyShown(bool shown) {
    if (playBtn) playBtn->gameObject()->SetActive(shown);
    if (levelProgressBar) levelProgressBar->gameObject()->SetActive(shown);
}

void HomeUI::UpdateUI() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // A remove-ads bundle left owed: the home panel grants it where there is one.
    if (!::HomeUI::AnyListening()) RemoveAdsBundle::GrantOwed();
    const int level = game->Level();
    if (level != 1) {
        // Arriving in the lobby cancels a tap that was still awaited; it would start a floor
        // behind the lobby.
        isWaitingInput = false;
        if (levelTxt) levelTxt->SetText(fmt::format("Level {0}", level));
        SetLobbyShown(true);
        if (settingBtn) settingBtn->SetInteractable(true);
        if (tutorialCanvas) tutorialCanvas->SetAlpha(0);
        if (levelProgressBar) levelProgressBar->UpdateProgress(level);
        return;
    }
    // Level 1 plays at once; the second lobby-ready event of the same arrival finds the state set.
    if (game->currentState != GameState::Gameplay) PlayButton();
}

void HomeUI::PlayButton() {
    if (hurtUI) hurtUI->Init();
    if (ingame) ingame->SetActive(true);
    // From here the next press seen by Update starts the first floor, so the flag is raised only
    // by play and not by showing the lobby.
    isWaitingInput = true;
    SetLobbyShown(false);
    GameManager* game = GameManager::Instance();
    if (game) game->ClickGamePlayLevel();
    if (game && game->soundManager) game->soundManager->PlaySoundButton();
    LevelController* level = LevelController::Instance();
    // The player is looked up through the level; without a level or a player the arm and camera
    // steps are skipped, while the tap is still awaited.
    UnitController* player = level ? level->PlayerUnit() : nullptr;
    if (WeaponController* arm = player ? player->weaponController.get() : nullptr) arm->DOToDefault(nullptr);
    if (tutorialCanvas) UiTweens::Fade(tutorialCanvas.get(), 1, kHintIn);
    if (auto* camera = player ? player->GetComponentInChildren<CameraController>(true) : nullptr)
        camera->DoToDefault();
}

void HomeUI::SettingButton() {
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenUIPopupSetting();
    GameManager* game = GameManager::Instance();
    if (game && game->soundManager) game->soundManager->PlaySoundButton();
}

void HomeUI::Update() {
    if (!isWaitingInput || !Input::GetMouseButtonDown(0)) return;
    // Lowered before the floor starts, so one play gives one start however often the screen is
    // tapped during the fight.
    isWaitingInput = false;
    if (tutorialCanvas) {
        Tweens::Kill(tutorialCanvas.get()); // a tap during the hint's fade-in must not leave it shown
        UiTweens::Fade(tutorialCanvas.get(), 0, kHintOut);
    }
    // This overload notes the start time and begins the floor after a configurable delay, not at
    // once.
    if (LevelController* level = LevelController::Instance()) level->StartFloor();
}

} // namespace Game
