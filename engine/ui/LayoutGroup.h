#pragma once
// Layout: groups place their children, size fitters size their own rect, layout elements state sizes.
// Layout runs with Canvas::ForceUpdateCanvases (twice a frame): size fitters first, deepest first, then
// groups, outermost first. Children of a fixed size are placed exactly; flexible sizes are not weighed.
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiBehaviour.h"

#include <vector>

namespace engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    void Visit(Archive& a);
};

class LayoutGroup : public UiBehaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size its children ask for along an axis (0 horizontal, 1 vertical), padding included.
    virtual float PreferredSize(int axis) const = 0;
    // Places the children in the rect as it is now.
    virtual void SetLayout() = 0;

    void Visit(Archive& a) override;
    ~LayoutGroup() override;

protected:
    LayoutGroup() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Active rect children that take part in layout, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Places `child` `pos` from the left (axis 0) or top (axis 1) edge, `size` long.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    float AlignmentOnAxis(int axis) const;
};

struct LayoutUtility {
    // What layout elements on the rect ask for (a LayoutElement's values first, then a layout group's,
    // then the graphic's content); 0 when nothing asks.
    static float GetPreferredSize(RectTransform* rt, int axis);
    static float GetMinSize(RectTransform* rt, int axis);
    static float GetPreferredWidth(RectTransform* rt) { return GetPreferredSize(rt, 0); }
    static float GetPreferredHeight(RectTransform* rt) { return GetPreferredSize(rt, 1); }
};

struct LayoutRebuilder {
    // Runs size fitters and groups at and below `rt` now.
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
    static void MarkLayoutForRebuild(RectTransform*) {} // layout runs twice a frame anyway
};

namespace ui_detail {
// The layout stage of Canvas::ForceUpdateCanvases.
void RunLayout(const Transform* under = nullptr);
} // namespace ui_detail

} // namespace engine
