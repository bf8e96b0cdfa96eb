#pragma once
// The lobby's overlay in the gameplay scene: the level title, the row of level slots, the play and
// settings buttons. Play readies the arm, the camera and the hurt overlay and starts the level through
// the game manager; the first tap after it starts the level's first floor. Level 1 plays by itself.
#include "engine/content/Registry.h"
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"

class LevelProgressBar;

namespace Game {

class HomeUI : public Behaviour {
public:
    static constexpr const char* kTypeName = "Game::HomeUI";
    const char* TypeName() const override { return kTypeName; }

    static constexpr float kHintIn = 0.25f;
    static constexpr float kHintOut = 0.15f;

    Ref<Button> settingBtn;
    Ref<Button> playBtn;
    Ref<Text> levelTxt;
    Ref<CanvasGroup> tutorialCanvas; // the hint between play and the first tap
    Ref<::LevelProgressBar> levelProgressBar;
    Ref<GameObject> ingame; // the in-level HUD
    bool isWaitingInput = false;

    void UpdateUI();
    void PlayButton();
    void SettingButton();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetLobbyShown(bool shown);

    ListenerBinding settingClick;
    ListenerBinding playClick;
};

} // namespace Game
