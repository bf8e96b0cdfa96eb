/*
 * Turns a family name into a loaded TrueType face, and code points into cells of that face's
 * distance-field atlas. Get tries file names through Open, which keeps one entry per name in a
 * process-wide registry, failures included; a new name goes through Find and Load. Glyph then
 * picks a glyph index, Render draws it and Place finds it room. The caches only grow, so Font
 * pointers and glyph references stay valid once handed out.
 */
#include "engine/text/Font.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// stb_truetype's info points into data, so the bytes must not move or change while the face is in
// use.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
};

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<Font>> faces;   // by file name; null where none could be read
    std::set<std::string> warned;                         // "no face" warnings given
    std::set<std::pair<std::uint64_t, char32_t>> missing; // missing code points logged, per face
    std::uint64_t lastSerial = 0;
};
// Built on the first call, so it is ready for other static initialisers whatever order they run
// in.
Registry& Faces() {
    static auto* r = new Registry; // never destroyed: texts may outlive static state
    return *r;
}
// Faces stay loaded across resets (they read the same every time); what was logged is forgotten.
StaticReset resetFonts([] {
    Faces().warned.clear();
    Faces().missing.clear();
});

// The key decides, not the text. Get's "family " prefix keeps a family called "none" apart from
// its "none" key.
void WarnOnce(const std::string& key, const std::string& text) {
    if (Faces().warned.insert(key).second) Log::Warning(text);
}

} // namespace

std::vector<std::filesystem::path> Font::SearchFolders() {
    std::vector<std::filesystem::path> out;
    const char* home = std::getenv("HOME");
    // XDG_DATA_HOME replaces ~/.local/share rather than adding to it; an empty variable counts as
    // unset.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        out.push_back(std::filesystem::path(data) / "fonts");
    else if (home && *home)
        out.push_back(std::filesystem::path(home) / ".local/share/fonts");
    if (home && *home) out.push_back(std::filesystem::path(home) / ".fonts");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Splits at colons and skips empty pieces: "/a::/b" gives /a/fonts and /b/fonts. After the
    // last piece, start is size + 1, which ends the loop.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) out.push_back(std::filesystem::path(list.substr(start, end - start)) / "fonts");
        start = end + 1;
    }
    return out;
}

std::filesystem::path Font::Find(const std::string& fileName) {
    for (const auto& folder : SearchFolders()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        // The error_code forms keep an unreadable folder from throwing; an error while walking
        // ends this folder and the search goes on to the next.
        auto it = std::filesystem::recursive_directory_iterator(
            folder, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
    }
    return {};
}

Font* Font::Open(const std::string& file) {
    auto& faces = Faces().faces;
    // A null entry is an answer too: a name that failed once is not searched for on disk again.
    if (auto it = faces.find(file); it != faces.end()) return it->second.get();
    std::unique_ptr<Font> font;
    const std::filesystem::path path = Find(file);
    if (!path.empty()) {
        // The constructor is private, so std::make_unique cannot be used here.
        font.reset(new Font);
        std::string error;
        if (!font->Load(path, &error)) {
            Log::Error(fmt::format("font {}: {}", path.string(), error));
            font.reset();
        }
    }
    // Taken from the file name, not the font's own tables; Fallback uses it to choose a matching
    // weight.
    if (font) font->bold = file.ends_with("-Bold.ttf");
    return (faces[file] = std::move(font)).get();
}

// Get("Foo", true) tries Foo-Bold.ttf, Foo.ttf, Foo-Regular.ttf and then DejaVuSans.ttf, stopping
// at the first that opens.
Font* Font::Get(const std::string& family, bool bold) {
    const std::string name = family.empty() ? kDefaultFamily : family;
    if (bold)
        if (Font* f = Open(name + "-Bold.ttf")) return f;
    if (Font* f = Open(name + ".ttf")) return f;
    if (Font* f = Open(name + "-Regular.ttf")) return f; // families that name their regular weight
    if (name != kDefaultFamily) {
        WarnOnce("family " + name, "font '" + name + "' is not installed; using " + kDefaultFamily);
        if (Font* f = Open(std::string(kDefaultFamily) + ".ttf")) return f;
    }
    std::string folders;
    for (const auto& f : SearchFolders())
        folders += (folders.empty() ? "" : ", ") + f.string();
    WarnOnce(
        "none",
        fmt::format("no font found: {}.ttf is in none of {} (install fonts-dejavu-core); text is not drawn",
                    kDefaultFamily, folders));
    return nullptr;
}

// Defined here because unique_ptr<Face> needs the complete Face type to delete it.
Font::~Font() = default;

bool Font::Load(const std::filesystem::path& file, std::string* error) {
    face = std::make_unique<Face>();
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields no bytes, so the empty check below covers that case as
    // well.
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->data.empty()) {
        *error = "cannot read the file";
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        *error = "not a TrueType font";
        return false;
    }
    faceName = file.stem().string();
    serialNumber = ++Faces().lastSerial;
    // Font units to base pixels: with 2048 units to the em the scale is 48 / 2048, and an ascent
    // of 1900 units becomes about 44.5 pixels.
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBasePixels);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
    ascentPx = static_cast<float>(a) * face->scale;
    descentPx = static_cast<float>(d) * face->scale;
    lineGapPx = static_cast<float>(g) * face->scale;
    height = 256;
    pixels.assign(static_cast<std::size_t>(kAtlasWidth) * height, 0);
    return true;
}

// Packs cells left to right on shelves, with a one-pixel gap between neighbours. A shelf is as
// tall as its tallest cell, and a finished shelf is not revisited.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w > kAtlasWidth) return false;
    // With shelfX at 1000, a cell 40 wide would end at 1040, past 1024, so it starts a new shelf.
    if (shelfX + w > kAtlasWidth) {
        shelfY += shelfHeight + 1;
        shelfX = 0;
        shelfHeight = 0;
    }
    // Doubles from 256 up to 4096 rows. The width is fixed, so resizing only adds rows at the end
    // and placed cells keep their positions.
    while (shelfY + h > height) {
        if (height >= 4096) return false;
        height *= 2;
        pixels.resize(static_cast<std::size_t>(kAtlasWidth) * height, 0);
    }
    x = shelfX;
    y = shelfY;
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

// Draws a glyph of `from` into this font's atlas; `from` may be the fallback's face.
FontGlyph Font::Render(const Face& from, int glyphIndex) {
    const bool own = &from == face.get();
    // Indices mean something only within one face, so byIndex serves this font's own glyphs and a
    // fallback glyph bypasses it.
    if (auto it = byIndex.find(glyphIndex); own && it != byIndex.end()) return it->second;
    FontGlyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&from.info, glyphIndex, &advance, &bearing);
    g.advance = static_cast<float>(advance) * from.scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is 128 and the value drops by 128 / 6 per pixel outwards: 3 pixels out gives 64,
    // and 6 pixels out reaches 0.
    unsigned char* sdf = stbtt_GetGlyphSDF(&from.info, from.scale, glyphIndex, kPadding, 128,
                                           128.0f / kPadding, &w, &h, &xoff, &yoff);
    // A space has no outline and gives no bitmap; it keeps its advance with a zero-size cell. A
    // glyph that finds no room ends up the same way, so text spacing holds.
    if (sdf && w > 0 && h > 0) {
        int x = 0, y = 0;
        if (Place(w, h, x, y)) {
            // Copied row by row because the bitmap's rows are w bytes long and the atlas's are
            // kAtlasWidth.
            for (int row = 0; row < h; ++row)
                std::copy_n(sdf + static_cast<std::size_t>(row) * w, w,
                            pixels.data() + static_cast<std::size_t>(y + row) * kAtlasWidth + x);
            g.atlasX = x;
            g.atlasY = y;
            g.width = w;
            g.height = h;
            g.offsetX = static_cast<float>(xoff);
            // stb measures down from the baseline to the cell's top. With yoff -40 and h 46 the
            // bottom lies 6 below the baseline, so offsetY is -6.
            g.offsetY = -static_cast<float>(yoff + h);
            ++version;
        } else if (!full) {
            full = true;
            Log::Warning("font '" + faceName + "': the glyph atlas is full; later glyphs are blank");
        }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return own ? byIndex[glyphIndex] = g : g;
}

// Looked up once and remembered, even when there is none.
Font* Font::Fallback() {
    if (!fallbackChecked) {
        fallbackChecked = true;
        const std::string family = kDefaultFamily;
        fallbackFace = bold ? Open(family + "-Bold.ttf") : nullptr;
        if (!fallbackFace) fallbackFace = Open(family + ".ttf");
        // The default face cannot stand in for itself; null sends Glyph straight to the
        // missing-glyph box.
        if (fallbackFace == this) fallbackFace = nullptr;
    }
    return fallbackFace;
}

const FontGlyph& Font::Glyph(char32_t codePoint) {
    if (auto it = glyphs.find(codePoint); it != glyphs.end()) {
        // A cached glyph is checked again because a reset clears the log record but not the glyph.
        if (it->second.missing && Faces().missing.insert({serialNumber, codePoint}).second)
            Log::Warning(fmt::format("font '{}' has no glyph for U+{:04X}; drawing its missing-glyph box",
                                     faceName, static_cast<std::uint32_t>(codePoint)));
        return it->second;
    }
    FontGlyph g;
    const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codePoint));
    // Index 0 is TrueType's missing glyph. The other face is asked directly, not through its
    // Glyph, so its atlas stays untouched and fallbacks do not chain.
    Font* other = index == 0 ? Fallback() : nullptr;
    const int otherIndex = other ? stbtt_FindGlyphIndex(&other->face->info, static_cast<int>(codePoint)) : 0;
    if (otherIndex != 0) {
        g = Render(*other->face, otherIndex); // drawn from the fallback face into this atlas
    } else {
        g = Render(*face, index);
        g.missing = index == 0;
    }
    if (g.missing && Faces().missing.insert({serialNumber, codePoint}).second)
        Log::Warning(fmt::format("font '{}' has no glyph for U+{:04X}; drawing its missing-glyph box",
                                 faceName, static_cast<std::uint32_t>(codePoint)));
    // unordered_map keeps elements in place when it rehashes, so the returned reference survives
    // later insertions.
    return glyphs[codePoint] = g;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of bytes to follow; -1 marks a stray
        // continuation byte or an invalid lead. For C3 A9, one byte follows and (3 << 6) | 0x29
        // gives U+00E9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the string fails here, before any byte past it is read.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
        // `ok` is tested first, so least is never indexed with -1. C0 80 decodes to 0, below 0x80,
        // and is rejected as overlong.
        if (ok && (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // One byte only, so a valid character right after a broken lead byte is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace engine
