/*
 * Turns a number into decimal text by working on the digits of its shortest text, not by
 * arithmetic on the value. FromShortest gathers the digits and the point's place, rounds at the
 * last decimal kept, then cuts the string in two and trims or pads the fraction. Both FormatCustom
 * overloads end there.
 */
#include "game/foundation/NumberFormat.h"

#include "engine/core/Text.h"

#include <algorithm>

namespace {

// `shortest` is the value's round-trip text: "-12.5", "1e-05", "1.5e+20", "NaN", "Infinity".
std::string FromShortest(const std::string& shortest, int maxDecimals, int minDecimals) {
    if (shortest.find_first_of("0123456789") == std::string::npos) return shortest; // NaN, Infinity
    maxDecimals = std::max(maxDecimals, 0);
    minDecimals = std::clamp(minDecimals, 0, maxDecimals);

    const bool negative = shortest.front() == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t e = shortest.find_first_of("eE", start);
    const std::string mantissa = shortest.substr(start, e == std::string::npos ? std::string::npos : e - start);
    const int exponent = e == std::string::npos ? 0 : std::stoi(shortest.substr(e + 1));

    // Every digit, and where the point falls among them.
    std::string digits;
    int point = -1;
    for (char c : mantissa) {
        if (c == '.')
            point = static_cast<int>(digits.size());
        else
            digits += c;
    }
    if (point < 0) point = static_cast<int>(digits.size());
    // "1.5e+20" has digits "15" and point 1, which becomes 21, so zeros are appended below.
    // "1e-05" gets point -4, and five zeros in front make it "000001" with point 1, leaving at
    // least one whole digit.
    point += exponent;
    if (point < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    if (point > static_cast<int>(digits.size())) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');

    // Half away from zero: the magnitude goes up when the first dropped digit is 5 or more.
    const std::size_t keep = static_cast<std::size_t>(point + maxDecimals);
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            // The carry runs left over nines. For 9.96 with one decimal, "99" turns into "00", a 1
            // goes in front and the point moves to 2, giving "10".
            std::size_t i = keep;
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits.insert(0, 1, '1');
                ++point;
            } else {
                ++digits[i - 1];
            }
        }
    }

    std::string whole = digits.substr(0, static_cast<std::size_t>(point));
    std::string fraction = digits.substr(static_cast<std::size_t>(point));
    // The size - 1 limit leaves one zero when the whole part is all zeros.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();
    if (static_cast<int>(fraction.size()) < minDecimals)
        fraction.append(static_cast<std::size_t>(minDecimals) - fraction.size(), '0');

    // Tested after rounding, so -0.04 with one decimal gives "0", not "-0".
    const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !zero ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

} // namespace

std::string FormatCustom(double value, int maxDecimals, int minDecimals) {
    return FromShortest(engine::FormatFloat(value), maxDecimals, minDecimals);
}

std::string FormatCustom(float value, int maxDecimals, int minDecimals) {
    // The float is passed unwidened: as a double, 0.45f is about 0.44999999, whose digits would
    // round to 0.4, not 0.5.
    return FromShortest(engine::FormatFloat(value), maxDecimals, minDecimals);
}
