/*
 * Registers the drawing components, passes their fields through the archive, computes world bounds
 * and runs the trails. A trail enters a global list when constructed; UpdateAll walks that list
 * and has each visible trail drop and add stored points through Advance. GetDrawPoints turns those
 * points into a ribbon for a given time without changing them.
 */
#include "engine/content/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

REGISTER_COMPONENT(MeshFilter);
REGISTER_COMPONENT(MeshRenderer);
REGISTER_COMPONENT(SkinnedMeshRenderer);
REGISTER_COMPONENT(SpriteRenderer);
REGISTER_COMPONENT(SortingGroup);
REGISTER_COMPONENT(Light);
REGISTER_COMPONENT(TrailRenderer);

namespace {
// Without a mesh the box shrinks to a point at the object's position, so callers need no null
// check.
Bounds WorldBounds(const Component* c, const Mesh* m) {
    if (!m) return Bounds(c->transform()->position(), Vector3::zero);
    return m->bounds().Transformed(c->transform()->localToWorldMatrix());
}
} // namespace

Mesh* MeshFilter::mesh() {
    Mesh* current = slot.get();
    // The slot still holds our own instance, so edits made through earlier calls are kept; if
    // another mesh was set since, that one is cloned instead.
    if (current && current == instance.get()) return current;
    if (current) {
        instance = current->Clone();
    } else {
        instance = std::make_unique<Mesh>();
        instance->SetName("Mesh Instance");
    }
    slot.Set(instance.get());
    return instance.get();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return WorldBounds(this, filter ? filter->sharedMesh() : nullptr);
}

Bounds SkinnedMeshRenderer::bounds() const {
    return WorldBounds(this, sharedMesh());
}

void SkinnedMeshRenderer::Visit(Archive& a) {
    Renderer::Visit(a);
    meshSlot.Visit(a, "sharedMesh");
    a("bones", bones);
    a("rootBone", rootBone);
    a("updateWhenOffscreen", updateWhenOffscreen);
}

Bounds SpriteRenderer::bounds() const {
    const Sprite* s = sprite();
    // Answers a point before any size is derived from a scale that is zero or negative.
    if (!s || s->pixelsPerUnit <= 0) return Bounds(transform()->position(), Vector3::zero);
    Bounds local = s->bounds();
    // Flipping mirrors around the pivot, so only the centre changes sign. A box one unit wide
    // centred at x 0.5 covers 0 to 1; flipped, its centre is -0.5 and it covers -1 to 0.
    if (flipX) local.center.x = -local.center.x;
    if (flipY) local.center.y = -local.center.y;
    return local.Transformed(transform()->localToWorldMatrix());
}

void SpriteRenderer::Visit(Archive& a) {
    Renderer::Visit(a);
    spriteSlot.Visit(a, "sprite");
    a("color", color);
    a("flipX", flipX);
    a("flipY", flipY);
}

void SortingGroup::Visit(Archive& a) {
    a("sortingOrder", sortingOrder);
    a("sortingLayerName", sortingLayerName);
    a("sortingLayerID", sortingLayerID);
}

void Light::Visit(Archive& a) {
    a("type", type);
    a("color", color);
    a("intensity", intensity);
    a("range", range);
    a("spotAngle", spotAngle);
    a("shadows", shadows);
    a("shadowStrength", shadowStrength);
    a("cullingMask", cullingMask);
}

// Trails

namespace {
std::vector<Ref<TrailRenderer>>& Trails() {
    static std::vector<Ref<TrailRenderer>> trails;
    return trails;
}
const StaticReset resetTrails([] { Trails().clear(); });
} // namespace

TrailRenderer::TrailRenderer() {
    proxy = RenderWorld::AddRenderer(this, DrawKind::Trail);
    Trails().emplace_back(this);
}

void TrailRenderer::GetDrawPoints(double now, std::vector<DrawPoint>& out) const {
    out.clear();
    // Also keeps the division by time below from meeting zero.
    if (time <= 0) return;
    auto add = [&](const Vector3& at, double age) {
        // 0 for a new point, towards 1 at the end of its life. With time 5, widths 1 to 0 and
        // multiplier 1, a point 2 seconds old has t 0.4 and width 0.6.
        const float t = static_cast<float>(age / time);
        out.push_back({at, Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier,
                       Color::Lerp(startColor, endColor, t)});
    };
    // Age is tested again here because Advance skips invisible trails and may have run at an
    // earlier time than now.
    for (const Point& p : points)
        if (now - p.at < time) add(p.position, now - p.at);
    const Vector3 here = transform()->position();
    // Joins the ribbon to the object between stored points; a point already there is not doubled.
    if (emitting && (out.empty() || out.back().position != here)) add(here, 0);
}

void TrailRenderer::Advance(double now) {
    // Expiry comes before the emitting test, so a trail that stopped emitting still shortens and
    // runs out.
    std::erase_if(points, [&](const Point& p) { return now - p.at >= static_cast<double>(time); });
    if (!emitting) return;
    const Vector3 here = transform()->position();
    // Measured from the last stored point, not the last frame, so slow movement adds up: with a
    // minimum of 0.1, steps of 0.04 store a point on the third.
    if (points.empty() || Vector3::Distance(points.back().position, here) >= minVertexDistance)
        points.push_back({here, now});
}

void TrailRenderer::UpdateAll() {
    auto& trails = Trails();
    std::erase_if(trails, [](const Ref<TrailRenderer>& t) { return !t; });
    // Walks a copy, so a trail joining or leaving the list meanwhile cannot upset the loop; each
    // reference is tested again before use.
    const std::vector<Ref<TrailRenderer>> snapshot = trails;
    for (const Ref<TrailRenderer>& t : snapshot)
        if (t && t->isVisible()) t->Advance(Time::timeAsDouble);
}

void TrailRenderer::Visit(Archive& a) {
    Renderer::Visit(a);
    a("time", time);
    a("emitting", emitting);
    a("autodestruct", autodestruct);
    a("minVertexDistance", minVertexDistance);
    a("startWidth", startWidth);
    a("endWidth", endWidth);
    a("widthMultiplier", widthMultiplier);
    a("startColor", startColor);
    a("endColor", endColor);
}

} // namespace engine
