/*
 * Links the home panel to the lobby-ready event. Subscribing and unsubscribing are paired through
 * isInit, so a panel adds at most one to the shared listening count, however often LoadData or the
 * disable and destroy steps run.
 */
#include "game/flow/HomeUI.h"

#include "engine/Runtime.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoveAdsBundle.h"

REGISTER_COMPONENT(HomeUI);
INVOKABLE(HomeUI, ClickToGamePlay);

void HomeUI::LoadData() {
    if (isInit) return;
    isInit = true;
    ++listening;
    GameManager::EV_GO_LOBBY_DONE.Add(this, &HomeUI::ShowOffer);
}

void HomeUI::Release() {
    if (!isInit) return;
    isInit = false;
    --listening;
    GameManager::EV_GO_LOBBY_DONE.Remove(this, &HomeUI::ShowOffer);
}

void HomeUI::ShowOffer() {
    RemoveAdsBundle::GrantOwed();
}

void HomeUI::ClickToGamePlay() {
    if (GameManager* game = GameManager::Instance()) {
        game->ClickGamePlayLevel();
        return;
    }
    SceneManager::LoadSceneAsync(engine::Runtime::kFirstScene, LoadSceneMode::Single);
}
