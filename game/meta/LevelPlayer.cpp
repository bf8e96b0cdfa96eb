/*
 * Keeps the player's level, which each win raises by one, beside a content index that wraps back
 * to a start bound. LoadData, WinLevel and SetLevel each end by saving both values.
 */
#include "game/meta/LevelPlayer.h"

#include "game/foundation/FlowEvents.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/GameConfigManager.h"

#include <algorithm>
#include <cstdint>

using Kestro::Manager::GameConfigManager;

void LevelPlayer::AdvanceLoop() {
    ++currentLevelLoop;
    // The end bound is exclusive: with start 5 and end 10, index 8 goes to 9 and 9 goes to 5.
    if (currentLevelLoop >= GameConfigManager::CONFIG_END_LEVEL_LOOP)
        currentLevelLoop = GameConfigManager::CONFIG_START_LEVEL_LOOP;
}

// The index reached by currentLevel - 1 advance steps from 1, without walking every level: runs below
// the end bound are taken in one jump, and whole cycles after the first wrap are skipped.
void LevelPlayer::RecomputeLoop() {
    const std::int64_t start = GameConfigManager::CONFIG_START_LEVEL_LOOP;
    const std::int64_t end = GameConfigManager::CONFIG_END_LEVEL_LOOP;
    std::int64_t index = 1;
    std::int64_t remaining = std::max(0, currentLevel - 1);
    bool wrapped = false;
    while (remaining > 0) {
        // With start 5, end 10 and level 13, 12 steps remain: 8 lead to index 9, one wraps to 5,
        // and the last 3 lead to 8.
        if (index + 1 < end) {
            const std::int64_t run = std::min(remaining, end - 1 - index);
            index += run;
            remaining -= run;
        } else {
            index = start;
            --remaining;
            if (!wrapped) {
                wrapped = true;
                // The lower limit of 1 avoids a division by zero when both bounds are equal.
                remaining %= std::max<std::int64_t>(1, end - start); // length of one cycle from start
            }
        }
    }
    currentLevelLoop = static_cast<int>(index);
}

void LevelPlayer::LoadData() {
    currentLevel = std::max(1, KestroPlayerPrefs::GetInt(PREF_SAVE_LEVEL_PLAYER, 1));
    currentLevelLoop = KestroPlayerPrefs::GetInt(PREF_SAVE_LEVEL_PLAYER_LOOP, 1);
    // Below the end bound no wrap has happened, so the index equals the level. From there on the
    // stored index is kept, except for testers.
    if (currentLevel < GameConfigManager::CONFIG_END_LEVEL_LOOP)
        currentLevelLoop = currentLevel;
    else if (FlowEvents::isTester())
        RecomputeLoop();
    SaveData();
}

void LevelPlayer::SaveData() {
    KestroPlayerPrefs::SetInt(PREF_SAVE_LEVEL_PLAYER, currentLevel);
    KestroPlayerPrefs::SetInt(PREF_SAVE_LEVEL_PLAYER_LOOP, currentLevelLoop);
}

void LevelPlayer::WinLevel() {
    ++currentLevel;
    AdvanceLoop();
    SaveData();
}

void LevelPlayer::SetLevel(int level) {
    currentLevel = std::max(1, level);
    if (FlowEvents::isTester()) RecomputeLoop();
    SaveData();
}
