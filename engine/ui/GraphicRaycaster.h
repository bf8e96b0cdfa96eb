#pragma once
// Optional on a canvas: every canvas is raycast; disabling its raycaster stops that.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class GraphicRaycaster : public UiBehaviour {
public:
    COMPONENT_TYPE(GraphicRaycaster)
    bool ignoreReversedGraphics = true;
    void Visit(Archive& a) override;
};

} // namespace engine
