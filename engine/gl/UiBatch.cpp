/*
 * Turns canvas hierarchies into one vertex list, one index list and an ordered list of draw
 * commands. Begin empties the lists, and AddCanvas walks a canvas depth first, passing clip, alpha
 * and stencil depth down by value. Each graphic opens or extends a command and then appends
 * triangles whose vertices are already in world space, so different transforms can share a draw.
 * Masks bracket their children with a Push and a Pop command over the same triangles. Text layouts
 * outlive Begin and are reused across frames until EndFrame finds them undrawn.
 */
#include "engine/gl/UiBatch.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// Above this many tiles an image is drawn as one stretched quad: 100 by 50 tiles would be 5000, so
// it falls back.
constexpr int kMaxTiles = 4096;
constexpr float kPi = 3.14159265358979f;

// Puts the slot index in the upper 32 bits and the generation below: index 2, generation 5 gives
// 0x200000005.
std::uint64_t KeyOf(const Object* o) {
    return (static_cast<std::uint64_t>(o->SlotIndex()) << 32) | o->SlotGeneration();
}

// Clamps first, so colours above 1 saturate instead of wrapping, then rounds: 0.5 becomes 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Where a ray from `c` in direction `d` leaves the unit square (c inside or on its edge).
Vector2 ExitUnitSquare(Vector2 c, Vector2 d) {
    // The nearest side the ray heads for decides t. From (0.5, 0.5) along (1, 0), t is 0.5 and the
    // exit is (1, 0.5). Components near zero are skipped because cos(pi/2) in floats is a tiny
    // negative number; from x = 0 it would give t = 0 and leave the ray at its start.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return Vector2(std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f));
}

// The filled part of a radial fill in the unit square, as a fan around its centre.
int RadialFan(Image::FillMethod method, int origin, bool clockwise, float amount, Vector2* out) {
    // Writes the centre, the start of the sweep, the square's corners passed on the way and the
    // end, and returns the count. That is at most 1 + 1 + 4 + 1 = 7 points, which the caller's
    // array must hold. Example: Radial90, origin 0, clockwise, amount 0.5 starts at 90 degrees and
    // sweeps 45, giving (0,0), (0,1), (1,1), half of the square.
    Vector2 centre;
    float start = 0, range = 2 * kPi; // start: the angle (from +x, counter-clockwise) the fill grows from
    const float dir = clockwise ? -1.0f : 1.0f;
    switch (method) {
    case Image::FillMethod::Radial90: {
        static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}}; // bottom-left, top-left, ...
        // The mask keeps any origin within the four-entry tables.
        centre = corners[origin & 3];
        // Clockwise starts along the edge that a clockwise turn leaves into the square.
        static const float cw[4] = {kPi / 2, 0, -kPi / 2, kPi}, ccw[4] = {0, -kPi / 2, kPi, kPi / 2};
        start = clockwise ? cw[origin & 3] : ccw[origin & 3];
        range = kPi / 2;
        break;
    }
    case Image::FillMethod::Radial180: {
        static const Vector2 edges[4] = {
            {0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}; // bottom, left, top, right
        centre = edges[origin & 3];
        static const float cw[4] = {kPi, kPi / 2, 0, -kPi / 2};
        // A half turn the other way starts at the opposite end of the same edge. From the bottom
        // centre, clockwise begins pointing left and counter-clockwise begins pointing right.
        start = clockwise ? cw[origin & 3] : cw[origin & 3] + kPi;
        range = kPi;
        break;
    }
    default: {
        centre = Vector2(0.5f, 0.5f);
        static const float from[4] = {-kPi / 2, 0, kPi / 2, kPi}; // bottom, right, top, left
        start = from[origin & 3];
        break;
    }
    }
    const float sweep = range * std::clamp(amount, 0.0f, 1.0f);
    int n = 0;
    out[n++] = centre;
    auto at = [&](float a) { return ExitUnitSquare(centre, Vector2(std::cos(a), std::sin(a))); };
    out[n++] = at(start);
    // The square's corners inside the sweep, in order, keep the outline on the square's edges.
    float cornerAngles[4];
    int corners = 0;
    for (Vector2 k : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        const Vector2 d = k - centre;
        // For Radial90 the centre is itself a corner and has no direction from itself.
        if (d.magnitude() < 1e-5f) continue;
        // The angle travelled from the start in the fill's own direction, brought into 0 to 2 pi
        // so that it compares directly with the sweep.
        float rel = (std::atan2(d.y, d.x) - start) * dir;
        while (rel < 0)
            rel += 2 * kPi;
        while (rel >= 2 * kPi)
            rel -= 2 * kPi;
        // Corners on the start or end ray are left out, since those points are added anyway and
        // would only make empty triangles.
        if (rel > 1e-5f && rel < sweep - 1e-5f) cornerAngles[corners++] = rel;
    }
    for (int i = 1; i < corners; ++i) // at most four: insertion sort
        for (int j = i; j > 0 && cornerAngles[j] < cornerAngles[j - 1]; --j)
            std::swap(cornerAngles[j], cornerAngles[j - 1]);
    for (int i = 0; i < corners; ++i)
        out[n++] = at(start + dir * cornerAngles[i]);
    out[n++] = at(start + dir * sweep);
    return n;
}

} // namespace

// Geometry and commands start over for each pass, while the text cache is kept.
void UiBatch::Begin(const UiView& v) {
    view = v;
    verts.clear();
    index.clear();
    cmds.clear();
    maskRanges.clear();
}

// Drops layouts that were not drawn this frame or whose owner is gone, then moves to the next
// frame number.
void UiBatch::EndFrame() {
    for (auto it = texts.begin(); it != texts.end();)
        it = it->second.frame == frame && it->second.owner ? std::next(it) : texts.erase(it);
    ++frame;
}

// Rectangles that do not overlap give size zero, never negative: 0..10 and 20..30 yield width
// max(0, 10 - 20) = 0. Walk stops on such a clip.
PixelRect UiBatch::Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Gives the pixel bounding box of a rect's four projected corners. A rotated rect therefore clips
// to its upright bounds, the only shape a scissor can take.
PixelRect UiBatch::Project(const Transform& t, const Rect& r) const {
    const Matrix4x4 m = view.viewProj * t.localToWorldMatrix();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 p : {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())}) {
        const Vector4 c = m * Vector4(p.x, p.y, 0, 1);
        if (c.w <= 1e-6f) return view.clip; // behind the eye: no useful clip
        // Maps -1..1 to the viewport: with x = 100 and width 800, a centred point lands on 500.
        const float px = static_cast<float>(view.viewport.x) +
                         (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(view.viewport.w);
        const float py = static_cast<float>(view.viewport.y) +
                         (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(view.viewport.h);
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    // Edges are rounded, not sizes, so rects that share an edge still meet: 10.4 to 20.6 becomes
    // 10 to 21, width 11.
    const int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    return PixelRect{ix0, iy0, std::max(0, static_cast<int>(std::lround(x1)) - ix0),
                     std::max(0, static_cast<int>(std::lround(y1)) - iy0)};
}

void UiBatch::AddCanvas(Canvas* canvas) {
    if (!canvas) return;
    State s;
    s.clip = view.clip;
    Transform* t = canvas->transform();
    // Only groups above the canvas are counted here; Walk applies the canvas object's own group.
    s.alpha = t->parent() ? CanvasGroup::EffectiveAlpha(t->parent()->gameObject()) : 1;
    // A nested canvas that sorts apart keeps the clips above it.
    if (!canvas->isRootCanvas())
        for (Transform* p = t->parent(); p; p = p->parent()) {
            if (auto* m = p->gameObject()->GetComponent<RectMask2D>(); m && m->enabled())
                if (auto* rt = dynamic_cast<RectTransform*>(p))
                    s.clip = Intersect(s.clip, Project(*rt, rt->rect()));
            // Checked after the rect mask, so a mask on the root canvas object itself still clips.
            if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas())
                break;
        }
    Walk(t, s, true);
}

// Emits an object before its children, so children paint on top. The state is a copy, so changes
// reach this subtree but not siblings.
void UiBatch::Walk(Transform* t, State s, bool root) {
    GameObject* go = t->gameObject();
    // Checking the object's own flag is enough, because the walk never goes below an inactive
    // parent.
    if (!go->activeSelf()) return;
    Graphic* graphics[4];
    int graphicCount = 0;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    float own = 1;
    bool ignoreParents = false;
    for (const auto& c : go->AllComponents()) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            // The array holds four graphics; further ones on the same object are not drawn.
            if (g->enabled() && graphicCount < 4) graphics[graphicCount++] = g;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
            if (!group->enabled()) continue;
            own *= group->alpha();
            ignoreParents = ignoreParents || group->ignoreParentGroups;
        } else if (auto* m = dynamic_cast<Mask*>(comp)) {
            if (m->enabled()) mask = m;
        } else if (auto* r = dynamic_cast<RectMask2D*>(comp)) {
            if (r->enabled()) rectMask = r;
        } else if (!root) {
            // A nested canvas that sorts apart is drawn as its own canvas.
            if (auto* cv = dynamic_cast<Canvas*>(comp); cv && cv->enabled() && cv->overrideSorting) return;
        }
    }
    // Inherited 0.5 with an own alpha of 0.5 gives 0.25, or 0.5 when a group here ignores its
    // parents.
    s.alpha = ignoreParents ? own : s.alpha * own;
    if (!(s.alpha > 0)) return;

    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rectMask && rt) {
        const Vector4& pad = rectMask->padding;
        const Rect r = rt->rect();
        // Padding is left, bottom, right, top; positive values shrink the clip inward.
        s.clip = Intersect(s.clip, Project(*rt, Rect::MinMaxRect(r.xMin() + pad.x, r.yMin() + pad.y,
                                                                 r.xMax() - pad.z, r.yMax() - pad.w)));
    }
    if (s.clip.w <= 0 || s.clip.h <= 0) return;

    bool pushed = false;
    std::pair<std::uint32_t, std::uint32_t> maskRange;
    for (int i = 0; i < graphicCount; ++i) {
        // The first graphic supplies the mask's shape. Other graphics on this object still test
        // against the outer stencil depth, so the mask does not cut them.
        if (mask && i == 0) {
            const auto first = static_cast<std::uint32_t>(index.size());
            // With showMaskGraphic off, only colour writes are disabled; the shape still marks the
            // stencil.
            pushed = EmitGraphic(graphics[i], s, StencilOp::Push, mask->showMaskGraphic);
            maskRange = {first, static_cast<std::uint32_t>(index.size()) - first};
            if (!pushed) return; // a mask with nothing to show shows nothing below it
            continue;
        }
        EmitGraphic(graphics[i], s, StencilOp::Test, true);
    }
    State below = s;
    // Without a graphic to give a shape, nothing was pushed and the children keep the outer depth.
    if (pushed) ++below.stencil;
    for (int i = 0; i < t->childCount(); ++i)
        Walk(t->GetChild(i), below, false);
    if (pushed) {
        // Pop redraws the mask's own triangles after all descendants, undoing the stencil
        // increment so that later siblings see the outer depth again.
        UiCommand pop = cmds.back();
        pop.firstIndex = maskRange.first;
        pop.indexCount = maskRange.second;
        pop.clip = s.clip;
        // Pixels marked by Push hold the raised value, so that is what Pop must test for.
        pop.stencil = below.stencil;
        pop.op = StencilOp::Pop;
        pop.colorWrite = false;
        pop.texture = nullptr;
        pop.font = nullptr;
        pop.textureSet = true;
        // The mask's own command names its texture.
        for (auto it = cmds.rbegin(); it != cmds.rend(); ++it)
            if (it->op == StencilOp::Push && it->firstIndex <= maskRange.first &&
                it->firstIndex + it->indexCount >= maskRange.first + maskRange.second) {
                // The shader discards nearly transparent pixels, so Pop needs the texture Push
                // used; with another, it would lower the stencil on different pixels than were
                // raised.
                pop.texture = it->texture;
                pop.font = it->font;
                break;
            }
        cmds.push_back(pop);
    }
}

// Selects the command that the next triangles belong to, extending the last one where possible.
// Only the last is considered, since joining an earlier one would change paint order.
void UiBatch::Use(Texture* texture, Font* font, bool solid, const State& s, StencilOp op, bool colorWrite,
                  bool fresh) {
    if (!fresh && !cmds.empty()) {
        UiCommand& c = cmds.back();
        // Push and Pop commands are never extended, because their index ranges must stay exactly
        // the mask's shape.
        const bool same = c.clip == s.clip && c.stencil == s.stencil && c.op == op &&
                          c.colorWrite == colorWrite && op == StencilOp::Test;
        // Solid quads ignore the texture, so they fit into any such command, and one holding only
        // solid quads takes on the first texture that follows. The run solid, A, solid, A, B makes
        // two commands: four graphics with A, then one with B.
        if (same && (solid || !c.textureSet || (c.texture == texture && c.font == font))) {
            if (!solid && !c.textureSet) {
                c.texture = texture;
                c.font = font;
                c.textureSet = true;
            }
            return;
        }
    }
    UiCommand c;
    c.texture = solid ? nullptr : texture;
    c.font = solid ? nullptr : font;
    c.textureSet = !solid || op != StencilOp::Test;
    // The index count is filled in by EmitGraphic once the triangles exist.
    c.firstIndex = static_cast<std::uint32_t>(index.size());
    c.clip = s.clip;
    c.stencil = s.stencil;
    c.op = op;
    c.colorWrite = colorWrite;
    cmds.push_back(c);
}

// Returns whether any triangles were added; Walk uses this to hide everything below a mask that
// has no shape.
bool UiBatch::EmitGraphic(Graphic* g, const State& s, StencilOp op, bool colorWrite) {
    RectTransform* rt = g->CachedRect();
    if (!rt) return false;
    const Rect rect = rt->rect();
    if (!(rect.width > 0) || !(rect.height > 0)) return false;
    const Color c = g->color() * g->tintColor();
    const float alpha = c.a * s.alpha;
    if (!(alpha > 0) && op == StencilOp::Test) return false;
    // Colour, matrix and mode are members that Vertex reads, so they must be set before any quad
    // or fan is emitted.
    rgba[0] = Byte(c.r), rgba[1] = Byte(c.g), rgba[2] = Byte(c.b), rgba[3] = Byte(alpha);
    model = rt->localToWorldMatrix();

    const auto firstIndex = index.size();
    if (auto* image = dynamic_cast<Image*>(g)) {
        Sprite* sprite = image->sprite();
        Texture* texture = sprite ? sprite->texture.get() : nullptr;
        // Without a texture, or with one that names no file, the image is a plain coloured rect.
        const bool solid = !texture || texture->file.empty();
        mode = solid ? kUiSolid : kUiTextured;
        Use(texture, nullptr, solid, s, op, colorWrite, op != StencilOp::Test);
        EmitImage(*image, rect);
    } else if (auto* text = dynamic_cast<Text*>(g)) {
        // Faces live for the process: the one found last time serves while the family and style stay.
        const TextCache& cached = texts[KeyOf(text)];
        const bool bold = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
        Font* font = cached.owner.get() == text && cached.font && cached.family == text->font &&
                             cached.style == static_cast<int>(text->fontStyle)
                         ? cached.font
                         : Font::Get(text->font, bold);
        // Leaves before Use, so no empty command has been opened.
        if (!font) return false;
        mode = kUiGlyph;
        Use(nullptr, font, false, s, op, colorWrite, op != StencilOp::Test);
        EmitText(*text, rect);
    }
    UiCommand& cmd = cmds.back();
    // Counts from the command's start, so an extended command grows: one quad gives 6 indices, a
    // second makes 12.
    cmd.indexCount = static_cast<std::uint32_t>(index.size()) - cmd.firstIndex;
    // Removes a command just opened for a graphic that emitted nothing; an extended one still has
    // earlier indices and stays.
    if (index.size() == firstIndex && cmd.indexCount == 0) cmds.pop_back();
    return index.size() > firstIndex;
}

// Transforming on the CPU is what lets graphics with different transforms share one draw call and
// one view-projection matrix.
void UiBatch::Vertex(float x, float y, float u, float v) {
    const Vector3 p = model.MultiplyPoint3x4(Vector3(x, y, 0));
    verts.push_back(UiVertex{p.x, p.y, p.z, u, v, rgba[0], rgba[1], rgba[2], rgba[3], mode});
}

// Takes opposite corners and skips empty areas, such as the zero-width cells of a sliced image
// without a left border. The negated tests also reject NaN.
void UiBatch::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    if (!(x1 > x0) || !(y1 > y0)) return;
    const auto base = static_cast<std::uint32_t>(verts.size());
    Vertex(x0, y0, u0, v0);
    Vertex(x0, y1, u0, v1);
    Vertex(x1, y1, u1, v1);
    Vertex(x1, y0, u1, v0);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        index.push_back(base + i);
}

// Joins each neighbouring pair to point 0: five points give triangles 0-1-2, 0-2-3 and 0-3-4. The
// outline must be in order around that point.
void UiBatch::Fan(const Vector2* points, const Vector2* uvs, int count) {
    if (count < 3) return;
    const auto base = static_cast<std::uint32_t>(verts.size());
    for (int i = 0; i < count; ++i)
        Vertex(points[i].x, points[i].y, uvs[i].x, uvs[i].y);
    for (int i = 1; i + 1 < count; ++i)
        for (std::uint32_t k : {0u, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)})
            index.push_back(base + k);
}

void UiBatch::EmitImage(Image& image, const Rect& rectIn) {
    Rect rect = rectIn;
    Sprite* sprite = image.sprite();
    Texture* texture = sprite ? sprite->texture.get() : nullptr;
    // The sprite's place in its texture (uv 0 at the bottom left) and its size in canvas units.
    Rect uv(0, 0, 1, 1);
    Vector2 spriteSize;
    float unitsPerPixel = 1;
    if (sprite) {
        const Canvas* canvas = image.canvas();
        const float ref = canvas ? canvas->referencePixelsPerUnit : 100;
        // Canvas units per sprite pixel: a reference of 100 and a sprite at 50 give 2, so a
        // 32-pixel sprite measures 64 units.
        unitsPerPixel = sprite->pixelsPerUnit > 0 ? ref / sprite->pixelsPerUnit : 1;
        spriteSize = sprite->rect.size() * unitsPerPixel;
        // While the texture's size is unknown, the whole 0..1 range is used, which also avoids
        // dividing by zero.
        if (texture && texture->width > 0 && texture->height > 0) {
            const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
            uv = Rect(sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw,
                      sprite->rect.height / th);
        }
    }
    const auto type = image.type;
    if (image.preserveAspect && sprite && spriteSize.x > 0 && spriteSize.y > 0 &&
        (type == Image::Type::Simple || type == Image::Type::Filled)) {
        const float aspect = spriteSize.x / spriteSize.y;
        const Vector2 pivot = image.rectTransform()->pivot();
        // A rect too wide for the sprite is narrowed, otherwise it is made shorter, and the pivot
        // shares out the spare room. A square sprite in 200 by 100 becomes 100 wide; pivot 0.5
        // moves it right by 50.
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            rect.x += (rect.width - w) * pivot.x;
            rect.width = w;
        } else {
            const float h = rect.width / aspect;
            rect.y += (rect.height - h) * pivot.y;
            rect.height = h;
        }
    }

    const Vector4 border = sprite ? sprite->border : Vector4();
    const bool hasBorder = border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0;
    if (type == Image::Type::Sliced && sprite && hasBorder) {
        // Borders keep their size; a rect smaller than two borders shrinks them alike.
        float l = border.x * unitsPerPixel, b = border.y * unitsPerPixel;
        float r = border.z * unitsPerPixel, t = border.w * unitsPerPixel;
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, so the middle column
        // vanishes instead of turning inside out. Each axis shrinks on its own.
        if (l + r > rect.width && l + r > 0) {
            const float k = rect.width / (l + r);
            l *= k, r *= k;
        }
        if (b + t > rect.height && b + t > 0) {
            const float k = rect.height / (b + t);
            b *= k, t *= k;
        }
        const float tw =
            texture && texture->width > 0 ? static_cast<float>(texture->width) : sprite->rect.width;
        const float th =
            texture && texture->height > 0 ? static_cast<float>(texture->height) : sprite->rect.height;
        const float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
        const float ys[4] = {rect.yMin(), rect.yMin() + b, rect.yMax() - t, rect.yMax()};
        // Texture cuts use the unscaled border pixels, so a shrunken border squeezes its artwork
        // and does not crop it.
        const float us[4] = {uv.xMin(), uv.xMin() + border.x / tw, uv.xMax() - border.z / tw, uv.xMax()};
        const float vs[4] = {uv.yMin(), uv.yMin() + border.y / th, uv.yMax() - border.w / th, uv.yMax()};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (image.fillCenter || x != 1 || y != 1)
                    Quad(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1]);
        return;
    }
    if (type == Image::Type::Tiled && sprite && spriteSize.x > 0 && spriteSize.y > 0) {
        const float nx = std::ceil(rect.width / spriteSize.x), ny = std::ceil(rect.height / spriteSize.y);
        if (nx * ny <= kMaxTiles) {
            // Tiles start at the lower left and the last ones are cut, texture included: a width
            // of 100 with 64-unit tiles gives one full tile and one showing 36/64 of the sprite.
            // The small tolerance prevents a sliver tile from accumulated rounding.
            for (float y = rect.yMin(); y < rect.yMax() - 1e-4f; y += spriteSize.y)
                for (float x = rect.xMin(); x < rect.xMax() - 1e-4f; x += spriteSize.x) {
                    const float x1 = std::min(x + spriteSize.x, rect.xMax()),
                                y1 = std::min(y + spriteSize.y, rect.yMax());
                    Quad(x, y, x1, y1, uv.xMin(), uv.yMin(), uv.xMin() + uv.width * (x1 - x) / spriteSize.x,
                         uv.yMin() + uv.height * (y1 - y) / spriteSize.y);
                }
            return;
        }
    }
    if (type == Image::Type::Filled) {
        const float amount = image.fillAmount();
        // Nothing is emitted, so a mask filled to zero hides its children.
        if (!(amount > 0)) return;
        auto lerpX = [&](float t) { return rect.xMin() + rect.width * t; };
        auto lerpY = [&](float t) { return rect.yMin() + rect.height * t; };
        auto lerpU = [&](float t) { return uv.xMin() + uv.width * t; };
        auto lerpV = [&](float t) { return uv.yMin() + uv.height * t; };
        switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            // Origin 1 fills from the far side: an amount of 0.25 covers 0.75 to 1. The texture
            // range is cut the same way, so the image is revealed, not squeezed.
            const float a = image.fillOrigin == 1 ? 1 - amount : 0, b = image.fillOrigin == 1 ? 1 : amount;
            Quad(lerpX(a), rect.yMin(), lerpX(b), rect.yMax(), lerpU(a), uv.yMin(), lerpU(b), uv.yMax());
            return;
        }
        case Image::FillMethod::Vertical: {
            const float a = image.fillOrigin == 1 ? 1 - amount : 0, b = image.fillOrigin == 1 ? 1 : amount;
            Quad(rect.xMin(), lerpY(a), rect.xMax(), lerpY(b), uv.xMin(), lerpV(a), uv.xMax(), lerpV(b));
            return;
        }
        default: {
            if (amount >= 1) break; // whole: a plain quad
            Vector2 unit[8], points[8], uvs[8];
            const int n = RadialFan(image.fillMethod, image.fillOrigin, image.fillClockwise, amount, unit);
            for (int i = 0; i < n; ++i) {
                // The same unit-square point is mapped into both the rect and the sprite's texture
                // area, keeping the picture in place as the fill moves.
                points[i] = Vector2(lerpX(unit[i].x), lerpY(unit[i].y));
                uvs[i] = Vector2(lerpU(unit[i].x), lerpV(unit[i].y));
            }
            Fan(points, uvs, n);
            return;
        }
        }
    }
    // Also serves sliced images without borders, tiled ones over the limit and full radial fills.
    Quad(rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax());
}

// Lays the text out again only when something the layout depends on has changed, then emits the
// cached glyph quads. Must follow Use, which leaves the font in the last command.
void UiBatch::EmitText(Text& text, const Rect& rect) {
    Font* font = cmds.back().font;
    TextCache& c = texts[KeyOf(&text)];
    const int style = static_cast<int>(text.fontStyle);
    const bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    // Any new input to the layout must be added to this test and to the copies below, or old
    // glyphs would stay on screen. Colour is left out because it is applied per vertex, so a fade
    // costs no new layout.
    const bool fresh = c.owner.get() == &text && c.font == font && c.fontSerial == font->serial() &&
                       c.text == text.text() && c.rich == text.supportRichText && c.rect == rect &&
                       c.family == text.font && c.fontSize == text.fontSize && c.style == style &&
                       c.alignment == static_cast<int>(text.alignment) && c.lineSpacing == text.lineSpacing &&
                       c.bestFit == text.resizeTextForBestFit && c.minSize == text.resizeTextMinSize &&
                       c.maxSize == text.resizeTextMaxSize && c.wrap == wrap && c.truncate == truncate;
    if (!fresh) {
        c.owner = &text;
        c.font = font;
        c.fontSerial = font->serial();
        c.text = text.text();
        c.rich = text.supportRichText;
        c.rect = rect;
        c.family = text.font;
        c.fontSize = text.fontSize;
        c.style = style;
        c.alignment = static_cast<int>(text.alignment);
        c.lineSpacing = text.lineSpacing;
        c.bestFit = text.resizeTextForBestFit;
        c.minSize = text.resizeTextMinSize;
        c.maxSize = text.resizeTextMaxSize;
        c.wrap = wrap;
        c.truncate = truncate;
        TextLayoutSettings s;
        s.fontSize = static_cast<float>(text.fontSize);
        s.lineSpacing = text.lineSpacing;
        // The alignment value counts three columns per row: 5 means column 2, row 1.
        s.horizontal = static_cast<int>(text.alignment) % 3;
        s.vertical = static_cast<int>(text.alignment) / 3;
        s.wrap = wrap;
        s.truncate = truncate;
        s.bestFit = text.resizeTextForBestFit;
        s.minSize = text.resizeTextMinSize;
        s.maxSize = text.resizeTextMaxSize;
        const std::u32string points = DecodeUtf8(text.VisibleText());
        LayoutText(*font, points, rect, s, c.layout);
    }
    // Stamped on reuse as well, otherwise EndFrame would drop a layout that is still in use.
    c.frame = frame;
    for (const GlyphQuad& q : c.layout.quads) {
        const auto x0 = static_cast<float>(q.atlasX), x1 = static_cast<float>(q.atlasX + q.width);
        // Atlas rows are counted downward, so the larger y goes to the quad's lower edge: atlasY
        // 40 with height 20 puts 60 at the bottom and 40 at the top. These stay in texels; the
        // shader's scale divides them by the atlas size.
        const auto top = static_cast<float>(q.atlasY), bottom = static_cast<float>(q.atlasY + q.height);
        Quad(q.rect.xMin(), q.rect.yMin(), q.rect.xMax(), q.rect.yMax(), x0, bottom, x1, top);
    }
}

} // namespace engine::gl
