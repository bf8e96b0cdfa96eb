#pragma once
// The game flow as the layers below it see it: the static flow events, the tester flag and the game
// manager's sound manager. GameManager derives from it, so GameManager::EV_PLAY_GAME and
// FlowEvents::EV_PLAY_GAME are one event.
#include "game/Common.h"

#include <functional>

namespace Manager {
class SoundManager;
}

class FlowEvents {
public:
    static inline Event<> EV_GO_LOBBY_DONE;
    static inline Event<> EV_PLAY_GAME;
    static inline Event<> EV_ADD_BOOSTER;
    static inline Event<> EV_BUY_STARTER_PACK;
    // Raises a flow event and writes its trace line.
    static void Raise(Event<>& event, const char* name);

    static bool isTester() { return tester; }

    // The sound manager the game manager holds; null without a game manager. The game manager installs
    // the hook when it wakes.
    static Manager::SoundManager* GameSoundManager() { return soundManagerHook ? soundManagerHook() : nullptr; }
    static inline std::function<Manager::SoundManager*()> soundManagerHook;

    static void ResetStatics();

protected:
    static inline bool tester = false;
};
