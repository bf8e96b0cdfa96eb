#pragma once
// Sets up a chain of bones (root first) to jiggle: every bone after the root gets a JiggleNode that
// follows the bone before it, with the manager's spring settings. Run from the level's setup.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class JiggleManager : public Behaviour {
public:
    COMPONENT_TYPE(JiggleManager)

    float stiffness = 150;
    float damping = 15;
    std::vector<Ref<Transform>> boneChain; // root first

    void AutoSetup();

    void Visit(Archive& a) override;
};
