#pragma once
// The boss room attached to a boss enemy.
#include "engine/content/Registry.h"
#include "game/Common.h"

class BaseBossRoom : public Behaviour {
public:
    void Visit(Archive&) override {}
};
