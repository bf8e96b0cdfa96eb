/*
 * Works out sizes and positions for UI rects. Enabled groups and fitters register in two static
 * lists, and RunLayout sorts them by depth: fitters from the deepest up, since an outer size can
 * depend on inner ones, then groups from the outermost down, since a group places its children in
 * the rect its parent group has just set. Sizes are asked for through LayoutUtility, which can
 * recurse into the PreferredSize of nested groups. Groups write positions as distances from the
 * left and top edges.
 */
#include "engine/content/Archive.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(VerticalLayoutGroup);
REGISTER_COMPONENT(GridLayoutGroup);
REGISTER_COMPONENT(ContentSizeFitter);
REGISTER_COMPONENT(LayoutElement);

namespace {
std::vector<LayoutGroup*>& Groups() {
    static std::vector<LayoutGroup*> list;
    return list;
}
std::vector<ContentSizeFitter*>& Fitters() {
    static std::vector<ContentSizeFitter*> list;
    return list;
}
StaticReset resetLayout([] {
    Groups().clear();
    Fitters().clear();
});

int Depth(const Transform* t) {
    // The transform itself counts, so a root has depth 1 and null gives 0.
    int d = 0;
    for (; t; t = t->parent())
        ++d;
    return d;
}

const LayoutElement* ElementOf(const GameObject* go) {
    auto* e = go->GetComponent<LayoutElement>();
    // A disabled element counts as absent, so neither its sizes nor its ignoreLayout apply.
    return e && e->enabled() ? e : nullptr;
}

float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

// ---- records and base

void RectOffset::Visit(Archive& a) {
    a("left", left);
    a("right", right);
    a("top", top);
    a("bottom", bottom);
}

void LayoutGroup::Visit(Archive& a) {
    a("padding", padding);
    a("childAlignment", childAlignment);
}

void LayoutGroup::OnEnable() {
    UiBehaviour::OnEnable();
    // The list holds raw pointers, each at most once; OnDisable and the destructor both erase this
    // one, and a second erase does nothing.
    if (std::find(Groups().begin(), Groups().end(), this) == Groups().end()) Groups().push_back(this);
}

void LayoutGroup::OnDisable() {
    std::erase(Groups(), this);
}
LayoutGroup::~LayoutGroup() {
    std::erase(Groups(), this);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(t->GetChild(i));
        if (!child || !child->gameObject()->activeSelf()) continue;
        if (const LayoutElement* e = ElementOf(child->gameObject()); e && e->ignoreLayout) continue;
        out.push_back(child);
    }
    return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         pos, size);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Relies on the anchor values running left to right, then top to bottom, in threes: 5 gives 5
    // % 3 = 2, so 1.0 (far right) on x, and 5 / 3 = 1, so 0.5 (middle) on y.
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

// ---- sizes

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) {
    if (!rt) return 0;
    if (const LayoutElement* e = ElementOf(rt->gameObject())) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        // A negative value means not stated, while 0 is a real answer.
        if (v >= 0) return v;
    }
    return 0;
}

float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
    if (!rt) return 0;
    GameObject* go = rt->gameObject();
    // The minimum is a floor under each answer below: a preferred 40 with a minimum of 60 gives
    // 60.
    float min = GetMinSize(rt, axis);
    if (const LayoutElement* e = ElementOf(go)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) return std::max(v, min);
    }
    // A group on the same object answers before its graphics, so the children decide the size and
    // not the background image behind them.
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled())
        return std::max(g->PreferredSize(axis), min);
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        float v = axis == 0 ? g->preferredWidth() : g->preferredHeight();
        // The first enabled graphic with a size that is not negative decides; later ones are not
        // asked.
        if (v >= 0) return std::max(v, min);
    }
    return min;
}

// ---- rows and columns

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    // A child that is not controlled keeps the size its rect has now, so the result depends on
    // that rect being up to date.
    return control ? LayoutUtility::GetPreferredSize(child, axis) : Along(child->rect().size(), axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    int mainAxis = vertical ? 1 : 0;
    auto children = LayoutChildren();
    float total = 0;
    for (RectTransform* c : children) {
        float s = ChildSize(c, axis);
        // Lengths add up along the main axis, and the largest one counts across it: a row of
        // children 30 and 50 wide with spacing 10 asks for 90, and heights of 20 and 40 ask for
        // 40, before padding.
        total = axis == mainAxis ? total + s : std::max(total, s);
    }
    if (axis == mainAxis && !children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Must come before size() - 1 below, which is unsigned and would wrap round for an empty list.
    if (children.empty()) return;
    const int mainAxis = vertical ? 1 : 0;
    const int crossAxis = 1 - mainAxis;
    Rect r = rt->rect();
    auto inner = [&](int axis) {
        return axis == 0 ? r.width - static_cast<float>(padding.horizontal())
                         : r.height - static_cast<float>(padding.vertical());
    };
    auto start = [&](int axis) { return static_cast<float>(axis == 0 ? padding.left : padding.top); };
    const bool controlMain = mainAxis == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = crossAxis == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = mainAxis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = crossAxis == 0 ? childForceExpandWidth : childForceExpandHeight;

    std::vector<float> sizes;
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(c, mainAxis));
        total += sizes.back();
    }
    float extra = inner(mainAxis) - total;
    float share = 0;
    float pos = start(mainAxis);
    // Spare room either widens every slot equally or shifts the whole run by the alignment. With
    // 300 inside, children of 50 and 70 and spacing 10, total is 130, extra 170 and share 85. When
    // the children do not fit, extra is negative: nothing is shrunk, and centre alignment lets the
    // run stick out equally at both ends.
    if (expandMain && extra > 0)
        share = extra / static_cast<float>(children.size());
    else
        pos += extra * AlignmentOnAxis(mainAxis);

    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        float slot = sizes[i] + share;
        float mainSize = controlMain ? slot : sizes[i];
        // A child that is not controlled keeps its size and is aligned inside its wider slot: 50
        // in a slot of 135, centred, moves in by 42.5.
        float within = (slot - mainSize) * AlignmentOnAxis(mainAxis);
        float crossRoom = inner(crossAxis);
        // Stretching across needs both control and force expand; without control the child is just
        // aligned in the room.
        float crossSize = controlCross ? (expandCross ? crossRoom : ChildSize(c, crossAxis))
                                       : Along(c->rect().size(), crossAxis);
        float crossPos = start(crossAxis) + (crossRoom - crossSize) * AlignmentOnAxis(crossAxis);
        SetChildAlongAxis(c, mainAxis, pos + within, mainSize);
        SetChildAlongAxis(c, crossAxis, crossPos, crossSize);
        // Steps by the slot and not by the child's size, so the shared room stays between children
        // that do not fill it.
        pos += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Visit(Archive& a) {
    LayoutGroup::Visit(a);
    a("spacing", spacing);
    a("childForceExpandWidth", childForceExpandWidth);
    a("childForceExpandHeight", childForceExpandHeight);
    a("childControlWidth", childControlWidth);
    a("childControlHeight", childControlHeight);
    a("childScaleWidth", childScaleWidth);
    a("childScaleHeight", childScaleHeight);
    a("reverseArrangement", reverseArrangement);
}

// ---- grid

void GridLayoutGroup::Grid(int count, float width, float height, int& columns, int& rows) const {
    columns = rows = 1;
    // One by one stands for no children here; PreferredSize turns that into zero cells itself.
    if (count <= 0) return;
    // At least 1, because it is a divisor below.
    int fixed = std::max(1, constraintCount);
    auto fit = [](float room, float cell, float gap) {
        // n cells take n * cell + (n - 1) * gap, so one gap is added to the room before dividing:
        // room 320, cell 100 and gap 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from
        // losing a cell to rounding, and one cell is returned even when none fits.
        return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
    };
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        columns =
            std::min(count, fit(width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x));
        rows = (count + columns - 1) / columns;
    } else {
        rows = std::min(count, fit(height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y));
        columns = (count + rows - 1) / rows;
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    int count = static_cast<int>(LayoutChildren().size());
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    int columns = 1, rows = 1;
    // A flexible grid asks for a nearly square shape whatever its present width: 7 children give
    // ceil(2.65) = 3 columns. The height, in contrast, follows from the columns or rows that fit
    // the rect as it is.
    if (constraint == Constraint::Flexible && axis == 0)
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    else
        Grid(count, r.width, r.height, columns, rows);
    int cells = axis == 0 ? columns : rows;
    // An empty grid asks for its padding alone.
    if (count == 0) cells = 0;
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    return pad + static_cast<float>(cells) * cell + static_cast<float>(std::max(0, cells - 1)) * gap;
}

void GridLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    Rect r = rt->rect();
    int columns = 1, rows = 1;
    Grid(count, r.width, r.height, columns, rows);
    bool byRows = startAxis == Axis::Horizontal;
    int perLine = byRows ? columns : rows;
    // Columns or rows that no child reaches are left out of the aligned block: 2 children in 5
    // fixed columns, filled by rows, are aligned as a block 2 wide.
    int usedX = byRows ? std::min(columns, count) : columns;
    int usedY = byRows ? rows : std::min(rows, count);
    Vector2 required(static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x,
                     static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y);
    float innerW = r.width - static_cast<float>(padding.horizontal());
    float innerH = r.height - static_cast<float>(padding.vertical());
    // Alignment moves the block as a whole; the cells inside it keep their spacing.
    Vector2 origin(static_cast<float>(padding.left) + (innerW - required.x) * AlignmentOnAxis(0),
                   static_cast<float>(padding.top) + (innerH - required.y) * AlignmentOnAxis(1));
    int corner = static_cast<int>(startCorner);
    for (int i = 0; i < count; ++i) {
        // Fills one line before starting the next: by rows with 3 columns, child 5 lands at x 2, y
        // 1.
        int x = byRows ? i % perLine : i / perLine;
        int y = byRows ? i / perLine : i % perLine;
        // Depends on the Corner values: odd ones are on the right, 2 and 3 at the bottom.
        // Mirroring within the used cells keeps the block in place; from UpperRight, x 2 of 3
        // columns becomes 0.
        if (corner % 2 == 1) x = usedX - 1 - x;
        if (corner / 2 == 1) y = usedY - 1 - y;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 0,
                          origin.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 1,
                          origin.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

void GridLayoutGroup::Visit(Archive& a) {
    LayoutGroup::Visit(a);
    a("startCorner", startCorner);
    a("startAxis", startAxis);
    a("cellSize", cellSize);
    a("spacing", spacing);
    a("constraint", constraint);
    a("constraintCount", constraintCount);
}

// ---- fitter and element

void ContentSizeFitter::Fit(int axis, FitMode mode) {
    RectTransform* rt = rectTransform();
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    // Writing just on a difference spares the rect a change when the size already fits.
    if (Along(rt->rect().size(), axis) != size) rt->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0, horizontalFit);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(1, verticalFit);
}

void ContentSizeFitter::Visit(Archive& a) {
    a("horizontalFit", horizontalFit);
    a("verticalFit", verticalFit);
}

void ContentSizeFitter::OnEnable() {
    UiBehaviour::OnEnable();
    if (std::find(Fitters().begin(), Fitters().end(), this) == Fitters().end()) Fitters().push_back(this);
}
void ContentSizeFitter::OnDisable() {
    std::erase(Fitters(), this);
}
ContentSizeFitter::~ContentSizeFitter() {
    std::erase(Fitters(), this);
}

void LayoutElement::Visit(Archive& a) {
    a("ignoreLayout", ignoreLayout);
    a("minWidth", minWidth);
    a("minHeight", minHeight);
    a("preferredWidth", preferredWidth);
    a("preferredHeight", preferredHeight);
    a("flexibleWidth", flexibleWidth);
    a("flexibleHeight", flexibleHeight);
    a("layoutPriority", layoutPriority);
}

// ---- the pass

void ui_detail::RunLayout(const Transform* under) {
    if (Groups().empty() && Fitters().empty()) return;
    auto inside = [under](const Component* c) { return !under || c->transform()->IsChildOf(under); };
    // Collected first and run afterwards, so a component that registers or leaves during the pass
    // cannot invalidate the loop over the static list; the test on each Ref skips those that no
    // longer resolve.
    std::vector<std::pair<int, Ref<ContentSizeFitter>>> fitters;
    for (ContentSizeFitter* f : Fitters())
        if (inside(f)) fitters.emplace_back(Depth(f->transform()), f);
    // Deepest first, so an outer fitter measures inner rects that are already fitted. The stable
    // sort keeps equal depths in the order they registered.
    std::stable_sort(fitters.begin(), fitters.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, f] : fitters)
        if (f) {
            // Width goes first because a height can depend on it: a flexible grid filled by rows
            // counts its rows from the rect's width.
            f->SetLayoutHorizontal();
            f->SetLayoutVertical();
        }
    std::vector<std::pair<int, Ref<LayoutGroup>>> groups;
    for (LayoutGroup* g : Groups())
        if (inside(g)) groups.emplace_back(Depth(g->transform()), g);
    // Outermost first: a group may resize a child that is itself a group, which must then place
    // its own children in the new rect.
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, g] : groups)
        if (g) g->SetLayout();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt) return;
    // Ancestors come first, then everything below, so the layout measures current rects.
    rt->RefreshChain();
    rt->RefreshTree();
    ui_detail::RunLayout(rt);
}

} // namespace engine
