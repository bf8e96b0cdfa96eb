#pragma once
// The merge tutorial. For now only its entry point, which the lobby load calls; the steps come with the
// merge grid.
#include "game/Common.h"
#include "game/flow/FlowHooks.h"

class TutorialController : public Behaviour {
public:
    COMPONENT_TYPE(TutorialController)
    static TutorialController* Instance() { return instance.get(); }

    void Init() {}

    static void ResetStatics() { instance = Ref<TutorialController>(); }

protected:
    void Awake() override {
        instance = this;
        FlowHooks::tutorialInit = [] {
            if (TutorialController* tutorial = Instance()) tutorial->Init();
        };
    }
    void OnDestroy() override {
        if (instance.get() == this) instance = Ref<TutorialController>();
    }

private:
    static inline Ref<TutorialController> instance;
};
