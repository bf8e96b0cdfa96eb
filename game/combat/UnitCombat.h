#pragma once
// An enemy's actions in the order the encounter loop runs them; the player's unit has none.
#include "engine/content/Registry.h"
#include "game/Common.h"
#include "game/combat/CombatStrategy.h"

#include <vector>

class UnitCombat : public Behaviour {
public:
    COMPONENT_TYPE(UnitCombat)

    std::vector<Ref<CombatStrategy>> strategies;

    void Visit(Archive& a) override { a("strategies", strategies); }
};
