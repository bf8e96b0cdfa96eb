#pragma once
// Children in cells of one size, row by row (or column by column) from a corner.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    COMPONENT_TYPE(GridLayoutGroup)

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize = Vector2(100, 100);
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float PreferredSize(int axis) const override;
    void SetLayout() override;
    void Visit(Archive& a) override;

private:
    // Columns and rows for `count` children in a rect `width` wide.
    void Grid(int count, float width, float height, int& columns, int& rows) const;
};

} // namespace engine
