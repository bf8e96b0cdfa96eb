/*
 * Turns a level number into a scene entry: the test scene first, then the list, then the loop. Bad
 * table data is logged and answered with the last level where one exists.
 */
#include "game/meta/LevelDatabase.h"

namespace Pellow {

REGISTER_DATA_ASSET(LevelDatabase);

std::optional<LevelMetadata> LevelDatabase::GetLevel(int level) const {
    if (!levelTest.empty()) return LevelMetadata(levelTest);
    if (levels.empty()) {
        Log::Error("[LevelDatabase] no levels in the table");
        return std::nullopt;
    }
    if (level < 1) level = 1;
    const int count = static_cast<int>(levels.size());
    if (level <= count) return levels[static_cast<std::size_t>(level - 1)];

    if (levelLoops.empty()) {
        Log::Error("[LevelDatabase] level " + std::to_string(level) +
                   " is past the list and there is no loop; the last level is played");
        return levels.back();
    }
    // With 10 levels and 3 loop entries, level 11 takes entry 0, level 13 entry 2 and level 14
    // entry 0 again.
    const int i = (level - count - 1) % static_cast<int>(levelLoops.size());
    const int index = levelLoops[static_cast<std::size_t>(i)];
    // Loop entries count from 0, unlike level numbers, so `count` itself is already outside.
    if (index < 0 || index >= count) {
        Log::Error("[LevelDatabase] loop entry " + std::to_string(i) + " names level index " +
                   std::to_string(index) + " outside the list; the last level is played");
        return levels.back();
    }
    return levels[static_cast<std::size_t>(index)];
}

} // namespace Pellow
