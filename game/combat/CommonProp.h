#pragma once
// Stacked props whose bodies rest until something touches them.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class CommonProp : public Behaviour {
public:
    COMPONENT_TYPE(CommonProp)

    std::vector<Ref<Rigidbody>> rigidbodies;

    void Visit(Archive& a) override { a("rigidbodies", rigidbodies); }

protected:
    void Awake() override;
};
