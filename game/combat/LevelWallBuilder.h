#pragma once
// Marks a level's wall pieces; it holds nothing and does nothing.
#include "engine/content/Registry.h"
#include "game/Common.h"

class LevelWallBuilder : public Behaviour {
public:
    COMPONENT_TYPE(LevelWallBuilder)
    void Visit(Archive&) override {}
};
