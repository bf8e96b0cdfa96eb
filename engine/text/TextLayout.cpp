/*
 * Breaks text into lines and places a quad for each visible glyph. Line breaking works in base
 * pixels, where advances do not depend on font size, so trying another size only changes the width
 * limit. LayoutText settles the size first, through Fits when best fit is on, then breaks the
 * lines once more at that size, drops those that do not fit and places the rest with y pointing
 * up. Measuring calls Font::Glyph, so it can already render glyphs into the atlas.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Line {
    std::size_t begin = 0, end = 0; // code points [begin, end) of the text
    float width = 0;                // base pixels
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}
bool Drawn(char32_t c) {
    return c >= 0x20 && c != 0x7F;
}

// Control characters take no room and never reach Font::Glyph, so they are neither rendered nor
// logged as missing.
float Advance(Font& font, char32_t c) {
    return Drawn(c) ? font.Glyph(c).advance : 0;
}

// Lines at base pixels; `maxWidth` (base pixels) breaks them when wrapping.
void BreakLines(Font& font, std::u32string_view text, bool wrap, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    std::size_t start = 0;
    // Leaves by the break at the end of the text, so a final newline still gives an empty last
    // line: "a\n" makes two lines.
    while (start <= text.size()) {
        std::size_t stop = text.find(U'\n', start);
        if (stop == std::u32string_view::npos) stop = text.size();
        Line line{start, start, 0};
        // The last break point: after a run of spaces, and the line's width up to it.
        std::size_t breakAt = std::u32string_view::npos;
        float breakWidth = 0;
        for (std::size_t i = start; i < stop; ++i) {
            const float a = Advance(font, text[i]);
            // Spaces may run past the limit without breaking. A line must hold something before it
            // can break, so even a letter wider than the rect gets placed and the loop moves on.
            if (wrap && !IsSpace(text[i]) && line.end > line.begin && line.width + a > maxWidth) {
                if (breakAt != std::u32string_view::npos) {
                    // With advances of 10 and a limit of 35, "ab cd" overflows at c: the line
                    // becomes [0, 2) with width 20, and the next starts at c.
                    line.end = breakAt;
                    line.width = breakWidth;
                    i = breakAt;
                } else {
                    i = line.end; // a word wider than the rect breaks between letters
                }
                // Spaces at the break belong to neither line.
                while (i < stop && IsSpace(text[i]))
                    ++i;
                lines.push_back(line);
                line = Line{i, i, 0};
                breakAt = std::u32string_view::npos;
                // Cancels the loop's ++i, so the new line's first character is measured again as
                // part of that line.
                --i;
                continue;
            }
            // Marks the first space after a word and the width before it. Testing i > line.begin
            // first keeps text[i - 1] within the line.
            if (IsSpace(text[i]) && i > line.begin && !IsSpace(text[i - 1])) {
                breakAt = i;
                breakWidth = line.width;
            }
            line.end = i + 1;
            line.width += a;
        }
        // Trailing spaces take no room at the end of a line.
        while (line.end > line.begin && IsSpace(text[line.end - 1]))
            line.width -= Advance(font, text[--line.end]);
        lines.push_back(line);
        if (stop == text.size()) break;
        start = stop + 1;
    }
}

// Descent is negative, so subtracting it adds the depth below the baseline.
float Pitch(const Font& font, float scale, float spacing) {
    return (font.ascent() - font.descent() + font.lineGap()) * scale * spacing;
}

bool Fits(Font& font, std::u32string_view text, const Rect& rect, const TextLayoutSettings& s, float size,
          std::vector<Line>& lines) {
    const float scale = size / Font::kBasePixels;
    // The limit is divided by the scale: a rect 100 wide at size 24 allows 200 base pixels.
    BreakLines(font, text, s.wrap, rect.width / scale, lines);
    const float height = Pitch(font, scale, s.lineSpacing) * static_cast<float>(lines.size());
    // The 0.01 absorbs float rounding, so text that fits exactly is not refused.
    if (height > rect.height + 0.01f) return false;
    if (!s.wrap)
        for (const Line& l : lines)
            if (l.width * scale > rect.width + 0.01f) return false;
    return true;
}

} // namespace

void LayoutText(Font& font, std::u32string_view text, const Rect& rect, const TextLayoutSettings& s,
                TextLayoutResult& out) {
    out.quads.clear();
    out.lines = 0;
    out.fontSize = s.fontSize;
    // Written as negated tests so that a NaN size is turned away too.
    if (!(rect.width > 0) || !(rect.height > 0) || text.empty()) return;

    std::vector<Line> lines;
    float size = s.fontSize;
    if (s.bestFit) {
        // Keeps the range at 1 or more and never empty, even when maxSize is below minSize.
        int lo = std::max(1, s.minSize), hi = std::max(lo, s.maxSize);
        if (Fits(font, text, rect, s, static_cast<float>(hi), lines)) {
            lo = hi;
        } else {
            while (lo < hi) { // the largest size that fits, or the smallest allowed
                // Rounds up so that lo = mid always advances; rounding down with lo 10 and hi 11
                // would try 10 forever.
                const int mid = (lo + hi + 1) / 2;
                if (Fits(font, text, rect, s, static_cast<float>(mid), lines))
                    lo = mid;
                else
                    hi = mid - 1;
            }
        }
        size = static_cast<float>(lo);
    }
    if (!(size > 0)) return;
    out.fontSize = size;
    const float scale = size / Font::kBasePixels;
    // Needed after best fit as well, since `lines` then holds the last size tried, not always the
    // one chosen.
    BreakLines(font, text, s.wrap, rect.width / scale, lines);

    const float pitch = Pitch(font, scale, s.lineSpacing);
    std::size_t shown = lines.size();
    // A rect 50 high with a pitch of 16 shows 3 lines; one lower than a single pitch shows none.
    if (s.truncate && pitch > 0)
        shown = std::min(shown, static_cast<std::size_t>(std::floor((rect.height + 0.01f) / pitch)));
    out.lines = static_cast<int>(shown);
    if (shown == 0) return;

    const float block = pitch * static_cast<float>(shown);
    float top = rect.yMax();
    if (s.vertical == 1) top = rect.center().y + block * 0.5f;
    if (s.vertical == 2) top = rect.yMin() + block;
    const float box = (font.ascent() - font.descent()) * scale;
    for (std::size_t n = 0; n < shown; ++n) {
        const Line& line = lines[n];
        // Spare pitch is split evenly above and below the line. With top 100, pitch 20, box 16 and
        // a scaled ascent of 12, the baselines are 86, 66 and so on.
        const float baseline =
            top - static_cast<float>(n) * pitch - (pitch - box) * 0.5f - font.ascent() * scale;
        const float width = line.width * scale;
        float pen = rect.xMin();
        if (s.horizontal == 1) pen = rect.center().x - width * 0.5f;
        if (s.horizontal == 2) pen = rect.xMax() - width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (!Drawn(text[i])) continue;
            const FontGlyph& g = font.Glyph(text[i]);
            if (g.width > 0 && !IsSpace(text[i])) {
                GlyphQuad q;
                q.rect = Rect(pen + g.offsetX * scale, baseline + g.offsetY * scale,
                              static_cast<float>(g.width) * scale, static_cast<float>(g.height) * scale);
                // Kept in atlas pixels, not fractions: a later glyph may still double the atlas
                // height, but cells do not move.
                q.atlasX = g.atlasX;
                q.atlasY = g.atlasY;
                q.width = g.width;
                q.height = g.height;
                out.quads.push_back(q);
            }
            pen += g.advance * scale;
        }
    }
}

} // namespace engine
