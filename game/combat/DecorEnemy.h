#pragma once
// A unit standing in the scenery that dies, without splitting, when a moving body runs into it.
#include "engine/content/Registry.h"
#include "game/Common.h"

class UnitController;

class DecorEnemy : public Behaviour {
public:
    COMPONENT_TYPE(DecorEnemy)

    Ref<UnitController> owner;
    Ref<Rigidbody> rb;
    Ref<Collider> col; // a trigger

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
};
