#pragma once
// The level HUD's count of enemies still standing, out of the level's total.
#include "engine/content/Registry.h"
#include "game/Common.h"

class UnitController;

class CurrentAmountEnemyController : public Behaviour {
public:
    COMPONENT_TYPE(CurrentAmountEnemyController)

    Ref<Text> amountTxt;
    int currentAmount = 0;
    int totalAmount = 0;

    void OnEnemyDie(UnitController* unit);
    void UpdateText();

    void Visit(Archive& a) override { a("amountTxt", amountTxt); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
