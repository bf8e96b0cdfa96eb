#include "game/flow/GameManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "platform/debugconsole/DebugConsole.h"

REGISTER_COMPONENT(GameManager);

void GameManager::setTester(bool value) {
    tester = value;
    PlayerPrefs::SetInt("is_tester", value ? 1 : 0);
    platform::DebugConsole::trigger().enabled = value;
}

void GameManager::ResetStatics() {
    instance = Ref<GameManager>();
    tester = false;
    EV_GO_LOBBY_DONE.Clear();
    EV_PLAY_GAME.Clear();
    EV_ADD_BOOSTER.Clear();
    EV_BUY_STARTER_PACK.Clear();
}

namespace {
StaticReset resetGameManager([] { GameManager::ResetStatics(); });
}
