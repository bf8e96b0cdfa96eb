/*
 * Sizes and places children one after another along a main axis, with the same code serving rows
 * and columns; the flag a subclass passes to the protected constructor picks which.
 */
#pragma once
// Children in a row or a column, `spacing` apart.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    float PreferredSize(int axis) const override;
    void SetLayout() override;
    void Visit(Archive& a) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : vertical(isVertical) {}

private:
    float ChildSize(RectTransform* child, int axis) const;
    // True makes y (axis 1) the main axis, false makes it x (axis 0).
    bool vertical;
};

} // namespace engine
