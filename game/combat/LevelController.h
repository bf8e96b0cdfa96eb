#pragma once
// The level run. For now it carries what the game flow reads (the play time); the run itself comes
// with the combat levels.
#include "game/Common.h"
#include "game/flow/FlowHooks.h"

class LevelController : public Behaviour {
public:
    COMPONENT_TYPE(LevelController)
    static LevelController* Instance() { return instance.get(); }

    float timePlay = 0; // seconds of the current level

    static void ResetStatics() { instance = Ref<LevelController>(); }

protected:
    void Awake() override {
        instance = this;
        FlowHooks::levelTimePlay = [] {
            LevelController* level = Instance();
            return level ? level->timePlay : 0.0f;
        };
    }
    void OnDestroy() override {
        if (instance.get() == this) instance = Ref<LevelController>();
    }

private:
    static inline Ref<LevelController> instance;
};
