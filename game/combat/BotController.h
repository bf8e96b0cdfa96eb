#pragma once
// An enemy driven by the auto-play controller's fight: once engaged it plays its short action
// (ExecuteEngage), calls the player's controller back, then chases the player and attacks within its
// attack radius. A bot engages once in its life.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <functional>

class UnitController;

class BotController : public Behaviour {
public:
    COMPONENT_TYPE(BotController)

    Ref<UnitController> unit;
    float engageDistance = 6;
    Ref<UnitController> targetPlayer;
    bool hasEngaged = false;
    std::function<void()> onActionCompleted;

    bool HasEngaged() const { return hasEngaged; }
    void TriggerEngage(UnitController* player, std::function<void()> onCompleted);

    void Visit(Archive& a) override;

protected:
    virtual void ExecuteEngage();
    virtual void Step();
    void Update() override { Step(); }
    void CompleteAction();
};
