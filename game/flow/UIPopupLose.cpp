/*
 * Fades the popup in with a sound when it is enabled, and sends both buttons through BackToLobby,
 * which requests the ad and then the return home.
 */
#include "game/flow/UIPopupLose.h"

#include "game/flow/GameManager.h"

REGISTER_COMPONENT(UIPopupLose);
INVOKABLE(UIPopupLose, ClickRetry);
INVOKABLE(UIPopupLose, ClickBackHome);

void UIPopupLose::Visit(Archive& a) {
    UIBase::Visit(a);
    a("canvasGroup", canvasGroup);
    a("loseSound", loseSound);
}

void UIPopupLose::OnEnable() {
    UIBase::OnEnable();
    // Unscaled: a lost level runs at a quarter of its speed.
    if (CanvasGroup* group = canvasGroup.get()) {
        group->SetAlpha(0);
        UiTweens::Fade(group, 1, 0.2f).SetUpdate(true);
    }
    GameManager* game = GameManager::Instance();
    if (game && game->soundManager) game->soundManager->PlaySoundFX(loseSound);
}

void UIPopupLose::ClickRetry() {
    BackToLobby();
}
void UIPopupLose::ClickBackHome() {
    BackToLobby();
}

void UIPopupLose::BackToLobby() {
    GameManager* game = GameManager::Instance();
    // Without a game manager nothing happens and the popup stays open.
    if (!game) return;
    game->ShowInterAds({}, kPlacement);
    // The popup may be gone by the time the callback runs, so it is held by Ref and checked before
    // Hide.
    Ref<UIPopupLose> self = this;
    game->BackHome([self] {
        if (UIPopupLose* popup = self.get()) popup->Hide();
    });
}
