/*
 * Reads typed numbers strictly and limits a requested level before storing it and going home.
 */
#include "game/flow/DevTools.h"

#include "game/flow/GameManager.h"
#include "game/foundation/Extensions.h"

#include <algorithm>
#include <charconv>

namespace DevTools {

std::optional<long long> ParseWhole(std::string_view text) {
    text = ext_detail::Trim(text);
    // from_chars accepts a minus but no plus, so one plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects trailing characters such as "12a" and values too large for long long.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void JumpToLevel(long long level) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Clamped before the cast, so the value always fits an int.
    game->levelPlayer.SetLevel(static_cast<int>(std::clamp<long long>(level, 1, kMaxLevel)));
    game->BackHome({});
}

} // namespace DevTools
