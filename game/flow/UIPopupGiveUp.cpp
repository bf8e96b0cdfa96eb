/*
 * Offers one of two exits from a level, both through GameManager::BackHome; retry also passes a
 * callback that starts play from the lobby.
 */
#include "game/flow/UIPopupGiveUp.h"

#include "game/flow/FlowHooks.h"
#include "game/flow/GameManager.h"

REGISTER_COMPONENT(UIPopupGiveUp);
INVOKABLE(UIPopupGiveUp, ClickRetryLevel);
INVOKABLE(UIPopupGiveUp, ClickBackHome);

void UIPopupGiveUp::Visit(Archive& a) {
    UIBase::Visit(a);
    a("btnRetry", btnRetry);
    a("btnBackHome", btnBackHome);
}

void UIPopupGiveUp::LoadData(bool isRetry) {
    if (GameObject* retry = btnRetry.get()) retry->SetActive(isRetry);
    if (GameObject* home = btnBackHome.get()) home->SetActive(!isRetry);
}

void UIPopupGiveUp::ClickRetryLevel() {
    if (GameManager* game = GameManager::Instance())
        game->BackHome({}, [] {
            // Looked up again, because this runs later, when the manager may have changed state.
            // If gameplay has already begun, play is not started a second time.
            GameManager* g = GameManager::Instance();
            if (g && g->currentState != GameState::Gameplay && FlowHooks::lobbyPlay) FlowHooks::lobbyPlay();
        });
    Hide();
}

void UIPopupGiveUp::ClickBackHome() {
    if (GameManager* game = GameManager::Instance()) game->BackHome({});
    Hide();
}
