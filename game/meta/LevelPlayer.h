#pragma once
// The level the player plays next and the looping content index, kept in the enciphered store.
#include <string>

class LevelPlayer {
public:
    static constexpr const char* PREF_SAVE_LEVEL_PLAYER = "PREF_SAVE_LEVEL_PLAYER";
    static constexpr const char* PREF_SAVE_LEVEL_PLAYER_LOOP = "PREF_SAVE_LEVEL_PLAYER_LOOP";

    int CurrentLevel() const { return currentLevel; }
    int CurrentLevelLoop() const { return currentLevelLoop; }

    void LoadData();
    void SaveData();
    void WinLevel();
    // Developer jump; levels below 1 become 1.
    void SetLevel(int level);

private:
    void AdvanceLoop();
    void RecomputeLoop();

    int currentLevel = 1;
    int currentLevelLoop = 1;
};
