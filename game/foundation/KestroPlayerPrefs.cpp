/*
 * Reads and writes typed values by key over two stores: ints, longs, strings and floats go through
 * SecurePrefs, flags through PlayerPrefs. Setters of the first group change the store and then
 * flush it unless PurchaseGrant::Recording() returns a grant, and SaveFlags waits on the same
 * test. Floats travel as text by way of SetString and GetString, so FormatInvariant and
 * ParseInvariant must agree on the spelling.
 */
#include "game/foundation/KestroPlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"
#include "game/foundation/PurchaseGrant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

using engine::PlayerPrefs;
using engine::SecurePrefs;

namespace {

// Invariant-culture text: a point, no grouping, the named infinities and NaN.
std::string FormatInvariant(float value) {
    // fmt would write "nan" and "inf", so these names are spelled out here; from_chars reads them
    // back whatever their case.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value); // shortest text that reads back as the same float
}

// Accepts surrounding white space, a leading sign, a point, an exponent, "Infinity" and "NaN" (any
// case). Out-of-range magnitudes read as infinity or zero.
bool ParseInvariant(std::string_view text, float& out) {
    constexpr std::string_view space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // One sign is already gone. Without this test from_chars would take a second minus itself, and
    // "--5" would read as 5.
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;

    const char* end = text.data() + text.size();
    float value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "1.5x" stops at the x and is refused, as is text with no
    // number at all.
    if (ptr != end) return false;
    // from_chars leaves value unchanged here and doesn't tell too large from too small, so a
    // double decides: "1e39" exceeds the float maximum and gives infinity, "1e-50" narrows to 0.
    // When the double is out of range too, the exponent's sign decides, so "1e-400" gives 0.
    if (ec == std::errc::result_out_of_range) {
        double wide = 0;
        auto [widePtr, wideEc] = std::from_chars(text.data(), end, wide);
        const auto exponent = text.find_first_of("eE");
        const bool tiny =
            exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
        if (wideEc == std::errc() && widePtr == end)
            value = std::abs(wide) > std::numeric_limits<float>::max()
                        ? std::numeric_limits<float>::infinity()
                        : static_cast<float>(wide);
        else
            value = tiny ? 0.0f : std::numeric_limits<float>::infinity();
    } else if (ec != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

// A purchase's grant being recorded writes the store once when it is done.
void FlushUnlessGranting() {
    if (!PurchaseGrant::Recording()) SecurePrefs::Flush();
}

} // namespace

int KestroPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return SecurePrefs::GetInt(key, defaultValue);
}

void KestroPlayerPrefs::SetInt(std::string_view key, int value) {
    SecurePrefs::SetInt(key, value);
    FlushUnlessGranting();
}

std::string KestroPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return SecurePrefs::GetString(key, defaultValue);
}

void KestroPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    SecurePrefs::SetString(key, value);
    FlushUnlessGranting();
}

std::int64_t KestroPlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return SecurePrefs::GetLong(key, defaultValue);
}

void KestroPlayerPrefs::SetLong(std::string_view key, std::int64_t value) {
    SecurePrefs::SetLong(key, value);
    FlushUnlessGranting();
}

bool KestroPlayerPrefs::HasKey(std::string_view key) {
    return SecurePrefs::HasKey(key);
}

bool KestroPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void KestroPlayerPrefs::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    // The plain store has already changed in memory; the grant also gets the flag as 0 or 1, and a
    // later write of the same key replaces the earlier one.
    if (GrantChanges* grant = PurchaseGrant::Recording()) grant->flags[std::string(key)] = value ? 1 : 0;
}

void KestroPlayerPrefs::SaveFlags() {
    if (!PurchaseGrant::Recording()) PlayerPrefs::Save();
}

float KestroPlayerPrefs::GetFloat(std::string_view key) {
    // A missing key reads as "0" and so gives 0 without a warning, while a stored empty text fails
    // to parse and warns.
    std::string text = GetString(key, "0");
    // "1,5" reads as 1.5, but "1,234.5" turns into "1.234.5", which is refused and reads as 0.
    std::replace(text.begin(), text.end(), ',', '.');
    float value = 0;
    if (ParseInvariant(text, value)) return value;
    engine::Log::Warning(
        fmt::format("[KestroPlayerPrefs] GetFloat(\"{}\"): \"{}\" is not a number; reading 0", key,
                    text.size() > 64 ? text.substr(0, 64) + "..." : text));
    return 0;
}

void KestroPlayerPrefs::SetFloat(std::string_view key, float value) {
    SetString(key, FormatInvariant(value));
}
