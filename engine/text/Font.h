#pragma once
// A TrueType face read from the system's font folders, with a one-channel atlas of signed-distance
// glyphs made on first use. Every glyph is rendered at kBasePixels; drawn at any other size the distance
// field keeps its edges sharp (0.5 is the outline).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct FontGlyph {
    int atlasX = 0, atlasY = 0;     // top-left of the glyph's cell in the atlas (row 0 at the top)
    int width = 0, height = 0;      // cell size in atlas pixels; 0 for blanks
    float offsetX = 0, offsetY = 0; // cell's bottom-left from the pen on the baseline (base pixels, y up)
    float advance = 0;              // base pixels
    bool missing = false;           // drawn as the face's missing-glyph box
};

class Font {
public:
    static constexpr float kBasePixels = 48; // em size the glyphs are rendered at
    static constexpr int kPadding = 6;       // distance-field reach around each glyph, pixels
    static constexpr int kAtlasWidth = 1024;

    // The face for `family` ("DejaVuSans"), bold when asked and available; the family's plain face, then
    // the default face, when that one is missing. Null (logged once) when no face can be read.
    static Font* Get(const std::string& family, bool bold = false);
    static constexpr const char* kDefaultFamily = "DejaVuSans";
    // Where faces are looked for: $XDG_DATA_HOME/fonts, ~/.local/share/fonts, ~/.fonts, then
    // fonts/ under each of $XDG_DATA_DIRS (default /usr/local/share:/usr/share), searched recursively.
    static std::vector<std::filesystem::path> SearchFolders();
    // The first file named `fileName` under the search folders; empty when none.
    static std::filesystem::path Find(const std::string& fileName);

    ~Font();
    const std::string& name() const { return faceName; }
    // Distinct for every face loaded in the process, so a cache keyed by it never meets a newer face.
    std::uint64_t serial() const { return serialNumber; }

    // Vertical metrics at kBasePixels (descent below zero).
    float ascent() const { return ascentPx; }
    float descent() const { return descentPx; }
    float lineGap() const { return lineGapPx; }

    // The glyph of a code point, rendered into the atlas the first time. A code point the face lacks
    // comes from the default family's face of the same weight; one neither has draws this face's
    // missing-glyph box and is logged once.
    const FontGlyph& Glyph(char32_t codePoint);

    int atlasWidth() const { return kAtlasWidth; }
    int atlasHeight() const { return height; }
    const std::vector<std::uint8_t>& atlas() const { return pixels; }
    // Grows whenever the atlas changes.
    std::uint32_t atlasVersion() const { return version; }

private:
    struct Face;
    Font() = default;
    bool Load(const std::filesystem::path& file, std::string* error);
    static Font* Open(const std::string& fileName); // loaded once; null when not found or unreadable
    FontGlyph Render(const Face& from, int glyphIndex);
    Font* Fallback();
    bool Place(int w, int h, int& x, int& y);

    std::unique_ptr<Face> face;
    std::string faceName;
    std::uint64_t serialNumber = 0;
    bool bold = false; // a "-Bold" file
    bool fallbackChecked = false;
    Font* fallbackFace = nullptr;
    float ascentPx = 0, descentPx = 0, lineGapPx = 0;
    std::unordered_map<char32_t, FontGlyph> glyphs;
    std::unordered_map<int, FontGlyph> byIndex; // rendered glyphs by face index (the box is shared)
    std::vector<std::uint8_t> pixels;
    int height = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool full = false;
    std::uint32_t version = 1;
};

// UTF-8 to code points; a malformed sequence gives U+FFFD and the decoder moves on by one byte.
std::u32string DecodeUtf8(std::string_view text);

} // namespace engine
