#pragma once
// A door that opens once, when the player walks into its trigger; it shows one of its looks at random.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class DoorController : public Behaviour {
public:
    COMPONENT_TYPE(DoorController)

    Ref<Collider> thisCollider;     // a trigger
    Ref<GameObject> openAnimObject; // its activation plays the opening
    std::vector<Ref<GameObject>> visuals;

    void OpenDoor();

    void Visit(Archive& a) override;

protected:
    void Start() override;
    void OnTriggerEnter(Collider* other) override;
};
