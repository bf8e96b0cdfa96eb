#pragma once
// One area of the tycoon map, with a trigger covering it. While the player stands inside a buyable area
// with enough money, the time adds up; at `unlockTime` the area is bought: the money is spent, its next
// areas become buyable and its id is saved.
#include "game/Common.h"
#include "game/tycoon/Area/AreaState.h"

#include <string>
#include <vector>

namespace Area {

class UnlockableArea : public Behaviour {
public:
    COMPONENT_TYPE(Area::UnlockableArea)

    // Editor fields.
    std::string areaID;
    int cost = 500;
    float unlockTime = 2;
    AreaState currentState = AreaState::Locked;
    std::vector<Ref<UnlockableArea>> nextAreas;
    Ref<GameObject> lockedVisual;
    Ref<GameObject> buyableVisual;
    Ref<GameObject> unlockedVisual;
    Ref<Text> costTxt;
    float timer = 0;

    // Stores the state and refreshes the looks.
    void SetState(AreaState newState);
    void UpdateVisuals();
    void UnlockSuccess();

    void Visit(Archive& a) override;

protected:
    void Start() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};

} // namespace Area
