/*
 * Starts the lobby screen, and can do so without the game manager. In that case it readies the
 * services the lobby needs by itself, and only then lets the home manager load its data.
 */
#include "game/flow/HomeScene.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIHomeManager.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/TimerSystem.h"
#include "game/meta/DataSystem.h"
#include "game/meta/HeartController.h"
#include "game/meta/MetaHooks.h"
#include "game/meta/PlayerData.h"

REGISTER_COMPONENT(HomeScene);

void HomeScene::Visit(Archive& a) {
    a("homeManager", homeManager);
    a("dataSystem", dataSystem);
    a("timerSystem", timerSystem);
    a("soundManager", soundManager);
    a("hearts", hearts);
}

void HomeScene::Start() {
    // A live game manager has its own service start-up, so this one is skipped.
    if (!GameManager::Instance()) ReadyServices();
    if (UIHomeManager* home = homeManager.get()) home->LoadData();
}

void HomeScene::ReadyServices() {
    Time::targetFrameRate = 60;
    DataSystem::SetInstance(dataSystem.get());
    if (TimerSystem* timer = timerSystem.get()) timer->LoadData();
    if (Manager::SoundManager* sound = soundManager.get()) {
        sound->LoadData();
        Ref<Manager::SoundManager> own = sound;
        // The Ref is resolved at each call, so no raw pointer is kept in the static hook.
        FlowEvents::soundManagerHook = [own] { return own.get(); };
    }
    // The shop opener the game manager would install: here the home screen's shop page.
    MetaHooks::openPopupShop = [](EItem item) {
        if (UIHomeManager* home = UIHomeManager::Instance())
            home->OpenShop(item == EItem::GOLD ? ETypeArea::coin : ETypeArea::booster);
    };
    // The hearts record before the player data, as at the game's start.
    if (HeartController* heartRecord = hearts.get()) heartRecord->LoadData();
    // Comes before the home manager's LoadData in Start, so the screen loads after the player
    // data.
    PlayerData::Instance()->Init();
}
