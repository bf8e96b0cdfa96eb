#pragma once
// An enemy's action, run by the encounter loop. The actions themselves live in their own classes.
#include "engine/content/Registry.h"
#include "game/Common.h"

class CombatStrategy : public Behaviour {
public:
    void Visit(Archive&) override {}
};
