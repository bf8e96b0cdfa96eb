#pragma once
// Sorts the renderers below it as one unit.
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {

class SortingGroup : public Behaviour {
public:
    COMPONENT_TYPE(SortingGroup)
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    int sortingLayerID = 0;

    void Visit(Archive& a) override;
};

} // namespace engine
