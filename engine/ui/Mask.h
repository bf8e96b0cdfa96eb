#pragma once
// Clips what is below it to its rect: children outside it are neither drawn nor hit.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Mask : public UiBehaviour {
public:
    COMPONENT_TYPE(Mask)
    bool showMaskGraphic = true;
    void Visit(Archive& a) override;
};

} // namespace engine
