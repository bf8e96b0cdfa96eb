#pragma once
// The root of the merge-weapon scene; the scene controller switches its object off during a level.
#include "game/flow/FlowHooks.h"
#include "game/foundation/Singleton.h"

class MergeWeaponManager : public MySingleton<MergeWeaponManager> {
public:
    COMPONENT_TYPE(MergeWeaponManager)

    void Init() override {}
    void Visit(Archive&) override {}

protected:
    void Awake() override {
        MySingleton::Awake();
        FlowHooks::setMergeSceneActive = [](bool active) {
            if (MergeWeaponManager* merge = Instance()) merge->gameObject()->SetActive(active);
        };
    }
};
