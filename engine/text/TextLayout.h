#pragma once
// Lays a string out in a rectangle: lines broken at newlines and (when wrapping) between words, aligned,
// truncated to the lines that fit, and optionally shrunk (best fit) until it fits.
#include "engine/core/Math.h"
#include "engine/text/Font.h"

#include <string_view>
#include <vector>

namespace engine {

struct TextLayoutSettings {
    float fontSize = 14;
    float lineSpacing = 1;
    int horizontal = 0;   // 0 left, 1 centre, 2 right
    int vertical = 0;     // 0 top, 1 middle, 2 bottom
    bool wrap = true;     // break lines wider than the rect
    bool truncate = true; // drop lines below the rect
    bool bestFit = false; // the largest size in [minSize, maxSize] that fits
    int minSize = 10, maxSize = 40;
};

// One glyph's quad in the rect's space and its cell in the font's atlas (pixels, row 0 at the top).
struct GlyphQuad {
    Rect rect;
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    float fontSize = 0; // the size used (best fit changes it)
    int lines = 0;      // lines drawn
};

// Nothing is laid out in a rect with no area.
void LayoutText(Font& font, std::u32string_view text, const Rect& rect, const TextLayoutSettings& settings,
                TextLayoutResult& out);

} // namespace engine
