#pragma once
// The settings popup: sound, music and vibration toggles, restore purchases, the feedback mail, and
// replay or home through the give-up confirmation. The game is paused while it is open; its own
// animations run on unscaled time.
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"
#include "game/foundation/UIBase.h"

#include <functional>
#include <string>

class UIPopupSetting : public UIBase {
public:
    COMPONENT_TYPE(UIPopupSetting)

    static constexpr const char* kMailSubject = "Driftle";

    // Each setting has an "on" button, shown while it is on, and an "off" one; either toggles it.
    Ref<Button> btnSoundOn;
    Ref<Button> btnSoundOff;
    Ref<Button> btnMusicOn;
    Ref<Button> btnMusicOff;
    Ref<Button> btnHapticOn;
    Ref<Button> btnHapticOff;
    bool isMusic = false;
    bool isSound = false;
    bool isVibrate = false;
    Ref<Transform> popup; // the panel
    Ref<Image> bg;        // the full-screen background

    void LoadInGame();
    void LoadInHome();
    void LoadBaseData();
    void InitButton();

    void Show() override;
    void Hide() override;
    void ShowAni(std::function<void()> onDone);
    void HideAni(std::function<void()> onDone);

    void ClickSound();
    void ClickMusic();
    void ClickVibrate();
    void RestorePurchase();
    void ClickContactUs();
    void ClickPrivacy() {}
    void ClickBackHome();
    void ClickRePlayLevel();

    // The feedback mail's body for the level shown to the player.
    static std::string MailBody(int level);

    void Visit(Archive& a) override;

private:
    ListenerBinding soundOn, soundOff, musicOn, musicOff, hapticOn, hapticOff;
    bool hiding = false;
};
