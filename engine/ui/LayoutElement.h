#pragma once
// Sizes a rect asks of the layout group above it (-1: not stated), or leaves the group alone.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class LayoutElement : public UiBehaviour {
public:
    COMPONENT_TYPE(LayoutElement)
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;
    void Visit(Archive& a) override;
};

} // namespace engine
