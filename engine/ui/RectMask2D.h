#pragma once
// Clips what is below it to its rect, with no graphic of its own.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectMask2D : public UiBehaviour {
public:
    COMPONENT_TYPE(RectMask2D)
    Vector4 padding; // left, bottom, right, top
    void Visit(Archive& a) override;
};

} // namespace engine
