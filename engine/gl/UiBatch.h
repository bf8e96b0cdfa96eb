#pragma once
// The UI's geometry for one pass (internal to engine/gl): canvases walked in hierarchy order into one
// vertex list, cut into draw commands only where the texture, the clip rect or the mask changes. No GL
// here: the commands are submitted by GlUi.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/text/TextLayout.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Canvas;
class Font;
class Graphic;
class Image;
class Text;
class Texture;
class Transform;
} // namespace engine

namespace engine::gl {

// How a fragment takes its texture: the texture's colour, a distance-field glyph, or none.
enum UiMode : int { kUiTextured = 0, kUiGlyph = 1, kUiSolid = 2 };

struct UiVertex {
    float x, y, z;
    float u, v; // texture: normalised; glyphs: atlas pixels (the atlas may grow while a pass is built)
    std::uint8_t r, g, b, a;
    float mode;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// Mask stencil: Test draws where the stencil equals `stencil`; Push draws the mask's shape where it
// equals stencil and raises it by one; Pop lowers it back where it equals stencil.
enum class StencilOp : std::uint8_t { Test, Push, Pop };

struct UiCommand {
    Texture* texture = nullptr; // null with no font: a white texture
    Font* font = nullptr;       // the glyph atlas of this face
    std::uint32_t firstIndex = 0, indexCount = 0;
    PixelRect clip; // scissor, in drawable pixels
    int stencil = 0;
    StencilOp op = StencilOp::Test;
    bool colorWrite = true;
    bool textureSet = false; // false while every quad in it is solid, so any texture may join
};

// Where a pass lands: its view-projection and the viewport (drawable pixels) it fills; `clip` bounds
// every scissor.
struct UiView {
    Matrix4x4 viewProj;
    PixelRect viewport;
    PixelRect clip;
};

class UiBatch {
public:
    void Begin(const UiView& view);
    // The canvas's tree (nested canvases that sort apart excepted), in hierarchy order.
    void AddCanvas(Canvas* canvas);
    // Drops cached text layouts not used since the last call.
    void EndFrame();

    const std::vector<UiVertex>& vertices() const { return verts; }
    const std::vector<std::uint32_t>& indices() const { return index; }
    const std::vector<UiCommand>& commands() const { return cmds; }
    bool empty() const { return cmds.empty(); }

private:
    struct State {
        float alpha = 1;
        PixelRect clip;
        int stencil = 0;
    };
    struct TextCache {
        Ref<Text> owner;
        std::string text;
        Rect rect;
        std::string family;
        int fontSize = 0, style = 0, alignment = 0, minSize = 0, maxSize = 0;
        float lineSpacing = 0;
        bool rich = false, bestFit = false, wrap = false, truncate = false;
        Font* font = nullptr;
        std::uint64_t fontSerial = 0;
        TextLayoutResult layout;
        std::uint32_t frame = 0;
    };

    void Walk(Transform* t, State state, bool root);
    // Emits the graphic; false when it drew nothing.
    bool EmitGraphic(Graphic* g, const State& state, StencilOp op, bool colorWrite);
    void EmitImage(Image& image, const Rect& rect);
    void EmitText(Text& text, const Rect& rect);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1);
    void Fan(const Vector2* points, const Vector2* uvs, int count); // points[0] is the centre
    void Vertex(float x, float y, float u, float v);
    // Opens a command for what follows when the state differs from the open one.
    void Use(Texture* texture, Font* font, bool solid, const State& s, StencilOp op, bool colorWrite,
             bool fresh);
    PixelRect Project(const Transform& t, const Rect& r) const;
    static PixelRect Intersect(const PixelRect& a, const PixelRect& b);

    UiView view;
    std::vector<UiVertex> verts;
    std::vector<std::uint32_t> index;
    std::vector<UiCommand> cmds;
    std::unordered_map<std::uint64_t, TextCache> texts;
    std::uint32_t frame = 1;

    // The graphic being emitted.
    Matrix4x4 model;
    std::uint8_t rgba[4] = {255, 255, 255, 255};
    float mode = kUiSolid;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> maskRanges; // index ranges of open masks
};

} // namespace engine::gl
