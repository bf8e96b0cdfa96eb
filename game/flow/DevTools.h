#pragma once
// What the developer tools share: reading a typed number and jumping to a level.
#include <optional>
#include <string_view>

namespace DevTools {

// A whole number with optional surrounding spaces and sign; nothing for any other text.
std::optional<long long> ParseWhole(std::string_view text);

inline constexpr long long kMaxLevel = 999999; // far from the int limit a win adds to

// Levels below 1 count as 1, above kMaxLevel as kMaxLevel. Returns to the lobby, which loads the
// level's scene afresh.
void JumpToLevel(long long level);

} // namespace DevTools
