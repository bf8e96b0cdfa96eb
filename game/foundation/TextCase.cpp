/*
 * Upper-cases UTF-8 text one code point at a time: ToUpperUtf8 runs Decode, Upper and Encode over
 * the string, and bytes that Decode rejects pass through unchanged. For é, the bytes C3 A9 decode
 * to 0xE9, map to 0xC9 and come out as C3 89.
 */
#include "game/foundation/TextCase.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <utility>
#include <locale.h>
#include <wctype.h>

namespace {

// Made once for these calls alone; the process's own locale is never changed (numbers keep parsing
// with a point).
locale_t Utf8Ctype() {
    // Made on the first call and reused; a null result is kept too, so the warning is logged once.
    static const locale_t made = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!l) engine::Log::Warning("[TextCase] no C.UTF-8 locale: only a to z change case");
        return l;
    }();
    return made;
}

// The code point at `at` and its length in bytes; length 0 when the bytes there are not UTF-8.
std::pair<char32_t, std::size_t> Decode(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes; anything lower is an overlong form. C1 81
    // would give 0x41, below 0x80, and is refused.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    // A sequence cut off by the end of the text is refused before the loop would read past it.
    if (at + length > s.size()) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, length};
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t Upper(char32_t cp, locale_t ctype) {
    if (!ctype) return cp >= U'a' && cp <= U'z' ? cp - U'a' + U'A' : cp;
    const wint_t up = towupper_l(static_cast<wint_t>(cp), ctype);
    const auto mapped = static_cast<char32_t>(up);
    // A result beyond 0x10FFFF or among the surrogates has no valid UTF-8 form, so the input is
    // kept.
    return mapped <= 0x10FFFF && !(mapped >= 0xD800 && mapped <= 0xDFFF) ? mapped : cp;
}

} // namespace

std::string ToUpperUtf8(std::string_view text) {
    const locale_t ctype = Utf8Ctype();
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [cp, length] = Decode(text, at);
        // Moves on by a single byte, so decoding can resume at the next valid lead byte; adding a
        // length of 0 would never end the loop.
        if (length == 0) {
            out += text[at++];
            continue;
        }
        Encode(Upper(cp, ctype), out);
        at += length;
    }
    return out;
}
