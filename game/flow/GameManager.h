#pragma once
// The persistent game object. For now it carries what the foundation and the player data reach through
// it (the sound manager, the static flow events, the tester flag); the start-up order, game state and
// level flow join it with the game flow.
#include "game/Common.h"
#include "game/flow/GameState.h"
#include "game/foundation/SoundManager.h"
#include "game/meta/DataSystem.h"
#include "game/meta/LevelPlayer.h"

class GameManager : public Behaviour {
public:
    COMPONENT_TYPE(GameManager)

    static GameManager* Instance() { return instance.get(); }

    // Static flow events (raisers: the lobby load, play, the player data, the starter-pack flag).
    static inline Event<> EV_GO_LOBBY_DONE;
    static inline Event<> EV_PLAY_GAME;
    static inline Event<> EV_ADD_BOOSTER;
    static inline Event<> EV_BUY_STARTER_PACK;

    static bool isTester() { return tester; }
    static void setTester(bool value);

    Ref<Manager::SoundManager> soundManager; // set in the editor
    Ref<DataSystem> dataSystem;     // set in the editor
    GameState currentState = GameState::Lobby;
    LevelPlayer levelPlayer;

    void Visit(Archive& a) override {
        a("soundManager", soundManager);
        a("dataSystem", dataSystem);
    }

    static void ResetStatics();

protected:
    void Awake() override {
        if (!instance) instance = this;
    }

private:
    static inline Ref<GameManager> instance;
    static inline bool tester = false;
};
