#pragma once
// The persistent game object. For now it carries what the foundation reaches through it (the sound
// manager); the start-up order, game state and level flow join it with the game flow.
#include "game/Common.h"
#include "game/foundation/SoundManager.h"

class GameManager : public Behaviour {
public:
    COMPONENT_TYPE(GameManager)

    static GameManager* Instance() { return instance.get(); }

    Ref<Manager::SoundManager> soundManager; // set in the editor

    void Visit(Archive& a) override { a("soundManager", soundManager); }

protected:
    void Awake() override {
        if (!instance) instance = this;
    }

private:
    static inline Ref<GameManager> instance;
};
