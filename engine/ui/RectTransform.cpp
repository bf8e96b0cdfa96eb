/*
 * Derives each rect's size and localPosition from its anchors, pivot, size and parent rect, then
 * passes the result down to the rects below. Setters run through Change, which adopts a direct
 * move of localPosition, applies the edit and refreshes the subtree. Refresh records the position
 * it wrote and the parent it saw, and later comparisons with that record tell outside moves from
 * its own. Hit tests work from cached world corners.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Archive.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(RectTransform);

namespace {
Vector2 LerpEach(const Vector2& a, const Vector2& b, const Vector2& t) {
    return Vector2(a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y);
}
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
} // namespace

// Reads the parent's stored rect without refreshing it, so the parent has to be refreshed before
// its children.
Rect RectTransform::ParentRect() const {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->localRect : Rect();
}

// With the anchors apart, the pivot picks the point between them. In a parent 200 wide starting at
// x -100, anchors 0 and 1 with pivot 0.5 give x 0; both anchors at 1 give x 100.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    return parentRect.min() + Vector2::Scale(parentRect.size(), LerpEach(aMin, aMax, pivotPoint));
}

bool RectTransform::MovedOutside() const {
    if (!placed) return false;
    const Vector3& p = localPosition();
    return p.x != written.x || p.y != written.y || parent() != parentSeen;
}

void RectTransform::AdoptMoves() {
    if (!MovedOutside()) return;
    const Vector3& p = localPosition();
    if (p.x == written.x && p.y == written.y) return; // only the parent changed: keep the anchored position
    // The move was made against the layout of the last refresh, so that parent rect is the one to
    // measure from. If a rect anchored to the right edge, at x 100, was moved to x 80, it keeps
    // the offset -20 even when the parent has since grown.
    Rect seen = parent() == parentSeen ? parentRectSeen : ParentRect();
    anchored = Vector2(p.x, p.y) - AnchorReference(seen);
    // Change adopts once before its edit and again inside Refresh. Without this line the second
    // pass would see the same move again and overwrite an anchored position just set.
    written = Vector2(p.x, p.y);
}

void RectTransform::TookOverPose() {
    // Laid out at once, so the inherited pose (a file's default zero, or a copy's header pose) never
    // stands for a layout the anchors disagree with: any later set of localPosition, even to that pose,
    // is then the game's own move, and the layout keeps it.
    if (!placed) Refresh();
}

void RectTransform::Refresh() {
    AdoptMoves();
    Rect parentRect = ParentRect();
    // A parent 400 wide with anchors 0 and 1 and a size of -20 gives 380; with the anchors
    // together, size is the whole length.
    Vector2 full = Vector2::Scale(parentRect.size(), aMax - aMin) + size;
    Rect r(-Vector2::Scale(pivotPoint, full), full);
    if (!(r == localRect)) {
        localRect = r;
        // Counts real changes only, because ContainsScreenPoint drops its cached corners when this
        // number differs.
        ++rectVersion;
    }
    Vector2 lp = AnchorReference(parentRect) + anchored;
    const Vector3& p = localPosition();
    if (p.x != lp.x || p.y != lp.y) SetLocalPosition(Vector3(lp.x, lp.y, p.z));
    written = lp;
    parentRectSeen = parentRect;
    parentSeen = parent();
    placed = true;
}

// Goes parent first, since each child measures from its parent's new rect. A child that is not a
// RectTransform ends the descent on its branch.
void RectTransform::RefreshTree() {
    Refresh();
    for (int i = 0; i < childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->RefreshTree();
}

void RectTransform::RefreshChain() {
    if (auto* p = dynamic_cast<RectTransform*>(parent())) p->RefreshChain();
    Refresh();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    Change([&] { aMin = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    Change([&] { aMax = v; });
}
void RectTransform::SetPivot(const Vector2& v) {
    Change([&] { pivotPoint = v; });
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    Change([&] { size = v; });
}

// Works out what AdoptMoves would store, but leaves the object unchanged so that it can stay
// const.
Vector2 RectTransform::anchoredPosition() const {
    if (!MovedOutside()) return anchored;
    const Vector3& p = localPosition();
    if (p.x == written.x && p.y == written.y) return anchored;
    Rect seen = parent() == parentSeen ? parentRectSeen : ParentRect();
    return Vector2(p.x, p.y) - AnchorReference(seen);
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Change([&] { anchored = v; });
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return Vector3(a.x, a.y, localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    Change([&] {
        anchored = Vector2(v.x, v.y);
        const Vector3& p = localPosition();
        // Only z is written here. A new x or y would look like an outside move to the coming
        // refresh, which would then replace the anchored position set above.
        if (p.z != v.z) SetLocalPosition(Vector3(p.x, p.y, v.z));
    });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(size, pivotPoint);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(size, Vector2::one - pivotPoint);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    Change([&] {
        // Moves the lower-left corner and leaves the upper-right one in place. With size 100,
        // pivot 0.5 and anchored 0, changing the offset from -50 to -30 gives size 80 and anchored
        // 10, so the upper offset is still 50.
        Vector2 offset = v - (anchored - Vector2::Scale(size, pivotPoint));
        size -= offset;
        anchored += Vector2::Scale(offset, Vector2::one - pivotPoint);
    });
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Change([&] {
        Vector2 offset = v - (anchored + Vector2::Scale(size, Vector2::one - pivotPoint));
        size += offset;
        anchored += Vector2::Scale(offset, pivotPoint);
    });
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = localRect;
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    Matrix4x4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float length) {
    Change([&] {
        int i = static_cast<int>(axis);
        Rect pr = ParentRect();
        float parentLength = i == 0 ? pr.width : pr.height;
        // The anchors' span already supplies part of the length: for 300 in a parent 400 wide with
        // anchors 0 and 1, the size becomes -100.
        size[i] = length - parentLength * (aMax[i] - aMin[i]);
    });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float length) {
    Change([&] {
        int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
        bool fromEnd = edge == Edge::Top || edge == Edge::Right;
        float anchor = fromEnd ? 1.0f : 0.0f;
        aMin[axis] = anchor;
        aMax[axis] = anchor;
        size[axis] = length;
        // The anchored position locates the pivot, not the edge. For the right edge with inset 10,
        // length 100 and pivot 0.5 it is -60, which puts the rect's right side at -10.
        anchored[axis] =
            fromEnd ? -inset - length * (1 - pivotPoint[axis]) : inset + length * pivotPoint[axis];
    });
}

bool RectTransform::ContainsScreenPoint(const Vector2& point) const {
    // Both counters are needed: resizing around the pivot can change the rect while localPosition
    // stays the same.
    if (!hitValid || hitStamp != ChangeStamp() || hitRectVersion != rectVersion) {
        Vector3 c[4];
        GetWorldCorners(c);
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (int i = 0; i < 4; ++i) {
            hitCorners[i] = Vector2(c[i].x, c[i].y);
            minX = std::min(minX, c[i].x), maxX = std::max(maxX, c[i].x);
            minY = std::min(minY, c[i].y), maxY = std::max(maxY, c[i].y);
        }
        hitBox = Rect::MinMaxRect(minX, minY, maxX, maxY);
        // Exact comparison: corners that are even slightly off fall through to the edge tests,
        // with the box as a quick rejection only.
        hitAxisAligned = (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
        hitStamp = ChangeStamp();
        hitRectVersion = rectVersion;
        hitValid = true;
    }
    if (point.x < hitBox.xMin() || point.x > hitBox.xMax() || point.y < hitBox.yMin() ||
        point.y > hitBox.yMax())
        return false;
    if (hitAxisAligned) return true;
    // A convex quad: inside when on the same side of every edge.
    float s0 = Cross(hitCorners[0], hitCorners[1], point);
    float s1 = Cross(hitCorners[1], hitCorners[2], point);
    float s2 = Cross(hitCorners[2], hitCorners[3], point);
    float s3 = Cross(hitCorners[3], hitCorners[0], point);
    // Either sign is accepted because mirroring reverses the order of the corners. A point on an
    // edge gives 0 and counts as inside.
    return (s0 >= 0 && s1 >= 0 && s2 >= 0 && s3 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0 && s3 <= 0);
}

bool RectTransform::ScreenPointToLocal(const Vector2& point, Vector2& local) const {
    Matrix4x4 inverse = worldToLocalMatrix();
    // The screen ray runs along z: intersect it with the rect's plane.
    Vector3 a = inverse.MultiplyPoint3x4(Vector3(point.x, point.y, 0));
    Vector3 b = inverse.MultiplyPoint3x4(Vector3(point.x, point.y, 1));
    float dz = b.z - a.z;
    if (std::fabs(dz) < 1e-12f) {
        if (!std::isfinite(a.x)) return false;
        local = Vector2(a.x, a.y);
        return true;
    }
    // Solves a.z + t * dz = 0, the point where local z is 0. t may be negative or above 1, since
    // the ray is treated as an endless line.
    float t = -a.z / dz;
    Vector3 hit = a + (b - a) * t;
    local = Vector2(hit.x, hit.y);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

void RectTransform::Visit(Archive& a) {
    // Saves a direct move of localPosition as part of the anchored position, which would otherwise
    // be written with its old value.
    if (a.IsWriting()) AdoptMoves();
    a("anchorMin", aMin);
    a("anchorMax", aMax);
    a("pivot", pivotPoint);
    a("sizeDelta", size);
    a("anchoredPosition", anchored);
    if (a.IsReading() && gameObject()) RefreshTree();
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    if (parent) rt->SetParent(parent, false);
    // Reparenting alone keeps the anchored position, so this recomputes localPosition against the
    // new parent's rect.
    rt->RefreshTree();
    return go;
}

} // namespace engine
