#pragma once
// A transform with a rectangle laid out in its parent's rectangle: anchors (normalised points of the
// parent rect), a pivot (normalised point of its own rect), the size beyond the anchors' span and the
// pivot's offset from the anchors.
//
// The object's transform: adding a RectTransform to an object replaces its plain Transform
// (CreateUIObject does that; in documents, list {"type": "RectTransform", "id": N, "fields": {...}} as a
// component, and refer to the rect by its component id N). Its localPosition follows the rect; setting
// localPosition or position directly moves the anchored position with it.
#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <string>

namespace engine {

class RectTransform : public Transform {
public:
    COMPONENT_TYPE(RectTransform)

    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    const Vector2& anchorMin() const { return aMin; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return aMax; }
    void SetAnchorMax(const Vector2& v);
    const Vector2& pivot() const { return pivotPoint; }
    void SetPivot(const Vector2& v);
    const Vector2& sizeDelta() const { return size; }
    void SetSizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    // Lower-left corner from the lower-left anchor; upper-right corner from the upper-right anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // The rectangle in local space (the pivot at the origin).
    Rect rect() const { return localRect; }
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // Makes the rect `size` wide (or tall) with the anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Whether a screen point (world x, y of an overlay canvas) lies inside the rect, its world corners
    // cached until the rect or a transform above it changes.
    bool ContainsScreenPoint(const Vector2& point) const;
    // Screen point to a point in the rect's local space (false when the rect is degenerate).
    bool ScreenPointToLocal(const Vector2& point, Vector2& local) const;

    // Brings localPosition and the rect in line with the anchors and the parent's rect: this one, then
    // every rect below it.
    void RefreshTree();
    // Refreshes the rects above this one, top down, then this one.
    void RefreshChain();
    // Grows on every change of the local rect.
    std::uint32_t RectVersion() const { return rectVersion; }

    void Visit(Archive& a) override;

protected:
    void TookOverPose() override;

private:
    void Refresh();
    void AdoptMoves();
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    bool MovedOutside() const;
    template <class F> void Change(F f) {
        AdoptMoves();
        f();
        RefreshTree();
    }

    Vector2 aMin = Vector2(0.5f, 0.5f);
    Vector2 aMax = Vector2(0.5f, 0.5f);
    Vector2 pivotPoint = Vector2(0.5f, 0.5f);
    Vector2 size = Vector2(100, 100);
    Vector2 anchored;

    // What the last refresh saw and wrote, to tell our moves from others'.
    Rect localRect = Rect(-50, -50, 100, 100);
    Rect parentRectSeen;
    const Transform* parentSeen = nullptr;
    Vector2 written;
    bool placed = false;
    std::uint32_t rectVersion = 1;

    // Hit test cache: screen-space corners.
    mutable std::uint32_t hitStamp = 0;
    mutable std::uint32_t hitRectVersion = 0;
    mutable Vector2 hitCorners[4];
    mutable Rect hitBox;
    mutable bool hitAxisAligned = true;
    mutable bool hitValid = false;
};

// A new active object with a RectTransform, under `parent` (null: a root of the active scene), keeping
// its local values.
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);
// The object's transform as a rect, or null.
inline RectTransform* GetRectTransform(const GameObject* go) {
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}
inline RectTransform* GetRectTransform(const Component* c) {
    return c ? dynamic_cast<RectTransform*>(c->transform()) : nullptr;
}

} // namespace engine
