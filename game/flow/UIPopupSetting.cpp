/*
 * Toggles the saved sound, music and vibration settings and pauses the game behind the popup.
 * LoadInGame and LoadInHome both bind the buttons and read the settings through LoadBaseData
 * before Show stops time and plays the opening animation. Each toggle flips its flag, stores it
 * and redraws the button pairs through InitButton. Hide restores time only when its closing
 * animation has finished, and then runs the base Hide.
 */
#include "game/flow/UIPopupSetting.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UIPopupGiveUp.h"
#include "game/foundation/SoundManager.h"
#include "game/meta/LevelPlayer.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"
#include "game/sdk/RemoteConfigCacheController.h"
#include "platform/mail/Mail.h"
#include "platform/profile/DeviceProfile.h"

REGISTER_COMPONENT(UIPopupSetting);
INVOKABLE(UIPopupSetting, RestorePurchase);
INVOKABLE(UIPopupSetting, ClickContactUs);
INVOKABLE(UIPopupSetting, ClickPrivacy);
INVOKABLE(UIPopupSetting, ClickBackHome);
INVOKABLE(UIPopupSetting, ClickRePlayLevel);

using Manager::SoundManager;

namespace {
// The level shown to the player: the game manager's, else the saved one.
int CurrentLevel() {
    if (GameManager* game = GameManager::Instance()) return game->Level();
    LevelPlayer saved;
    saved.LoadData();
    return saved.CurrentLevel();
}

// Takes two routes to the same setting: the live sound manager's method when there is one, else
// the static setter. Either gets 1 for on and 0 for off.
void Store(void (SoundManager::*setting)(float), void (*fallback)(float), bool on) {
    const float value = on ? 1.0f : 0.0f;
    if (SoundManager* sound = FlowEvents::GameSoundManager())
        (sound->*setting)(value);
    else
        fallback(value);
}
} // namespace

void UIPopupSetting::Visit(Archive& a) {
    UIBase::Visit(a);
    a("btnSoundOn", btnSoundOn)("btnSoundOff", btnSoundOff);
    a("btnMusicOn", btnMusicOn)("btnMusicOff", btnMusicOff);
    a("btnHapticOn", btnHapticOn)("btnHapticOff", btnHapticOff);
    a("popup", popup)("bg", bg);
}

void UIPopupSetting::LoadInGame() {
    LoadBaseData();
    Show();
}

void UIPopupSetting::LoadInHome() {
    LoadBaseData();
    Show();
}

void UIPopupSetting::LoadBaseData() {
    soundOn.Bind(btnSoundOn, &Button::onClick, [this] { ClickSound(); });
    soundOff.Bind(btnSoundOff, &Button::onClick, [this] { ClickSound(); });
    musicOn.Bind(btnMusicOn, &Button::onClick, [this] { ClickMusic(); });
    musicOff.Bind(btnMusicOff, &Button::onClick, [this] { ClickMusic(); });
    hapticOn.Bind(btnHapticOn, &Button::onClick, [this] { ClickVibrate(); });
    hapticOff.Bind(btnHapticOff, &Button::onClick, [this] { ClickVibrate(); });
    // The stored values are floats but the popup knows only on and off: anything above 0 counts as
    // on, so 0.4 shows the "on" button.
    isSound = SoundManager::ValueFXSound() > 0;
    isMusic = SoundManager::ValueBGMusic() > 0;
    isVibrate = SoundManager::ValueVibration() > 0;
    InitButton();
}

void UIPopupSetting::InitButton() {
    // Shows one button of each pair and hides the other. Both call the same toggle, so the visible
    // one always flips the current state.
    auto show = [](const Ref<Button>& on, const Ref<Button>& off, bool value) {
        if (on) on->gameObject()->SetActive(value);
        if (off) off->gameObject()->SetActive(!value);
    };
    show(btnSoundOn, btnSoundOff, isSound);
    show(btnMusicOn, btnMusicOff, isMusic);
    show(btnHapticOn, btnHapticOff, isVibrate);
}

void UIPopupSetting::ClickSound() {
    // The flag changes first because both the stored value and the redraw are taken from it.
    isSound = !isSound;
    Store(&SoundManager::SettingFxSound, &SoundManager::SetValueFXSound, isSound);
    InitButton();
}

void UIPopupSetting::ClickMusic() {
    isMusic = !isMusic;
    Store(&SoundManager::SettingMusic, &SoundManager::SetValueBGMusic, isMusic);
    InitButton();
}

void UIPopupSetting::ClickVibrate() {
    isVibrate = !isVibrate;
    Store(&SoundManager::SettingVirbration, &SoundManager::SetValueVibration, isVibrate);
    InitButton();
}

void UIPopupSetting::Show() {
    // Reset here so that a popup closed earlier can be closed again.
    hiding = false;
    Time::timeScale = 0;
    ShowAni({});
}

void UIPopupSetting::Hide() {
    // A second tap during the closing animation is ignored; otherwise a second sequence would
    // start and the base Hide would run twice.
    if (hiding) return;
    hiding = true;
    HideAni([this] {
        // Runs when the 0.15 s animation completes, so the game stays paused while the panel is
        // still shrinking.
        Time::timeScale = 1;
        UIBase::Hide();
    });
}

void UIPopupSetting::ShowAni(std::function<void()> onDone) {
    Transform* panel = popup.get();
    Image* background = bg.get();
    // The panel starts at zero scale and the background fully transparent, so a reopened popup
    // animates from the beginning rather than from where it last stopped.
    if (panel) panel->SetLocalScale(Vector3::zero);
    if (background) {
        Color c = background->color();
        c.a = 0;
        background->SetColor(c);
    }
    Sequence seq = Tweens::Sequence();
    if (panel) seq.Append(Tweens::Scale(panel, Vector3::one, 0.35f).SetEase(Ease::OutBack));
    // Inserted at time 0, the fade runs alongside the scaling instead of after it. With both parts
    // present the sequence lasts 0.35 s, not 0.6 s.
    if (background) seq.Insert(0, UiTweens::Fade(background, 0.9f, 0.25f).SetEase(Ease::Linear));
    // Unscaled updates are essential here: Show has just set the time scale to 0, and a scaled
    // sequence would never advance. The link ties the sequence to this game object.
    seq.SetUpdate(true).SetLink(gameObject()).OnComplete([onDone] {
        if (onDone) onDone();
    });
}

void UIPopupSetting::HideAni(std::function<void()> onDone) {
    Sequence seq = Tweens::Sequence();
    if (Transform* panel = popup.get())
        seq.Append(Tweens::Scale(panel, Vector3::zero, 0.15f).SetEase(Ease::Linear));
    if (Image* background = bg.get()) seq.Insert(0, UiTweens::Fade(background, 0, 0.15f).SetEase(Ease::Linear));
    // Time is still stopped at this point, and the callback that restarts it depends on this
    // sequence completing, so it too must run unscaled.
    seq.SetUpdate(true).SetLink(gameObject()).OnComplete([onDone] {
        if (onDone) onDone();
    });
}

void UIPopupSetting::RestorePurchase() {
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    if (auto* store = sdk ? sdk->IAPManager() : nullptr) store->RestorePurchases();
}

std::string UIPopupSetting::MailBody(int level) {
    // "Desktop" is the value used when the profile has no device name.
    const std::string device = platform::DeviceProfile::Value<std::string>("device/name", "Desktop");
    return "App version: " + RemoteConfigCacheController::AppVersion() + "\nOS: " + "Other" + "\nDevice: " + device +
           "\nLevel: " + std::to_string(level) + " \nWe would love to hear your feedback!";
}

void UIPopupSetting::ClickContactUs() {
    // The level is looked up at the moment of the click, from the running game or else from the
    // save.
    platform::Mail::Compose(platform::Mail::FeedbackAddress(), kMailSubject, MailBody(CurrentLevel()));
}

void UIPopupSetting::ClickBackHome() {
    // The argument tells the two exits apart: false for going home, true for replaying.
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenPopupGiveUp(false);
}

void UIPopupSetting::ClickRePlayLevel() {
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenPopupGiveUp(true);
}
