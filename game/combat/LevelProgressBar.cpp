/*
 * Turns a level number into a row of slot pictures. The bar works out which slot of the group the
 * level falls on, then gives each slot its own level number and a status, and the slot picks its
 * sprite from that status.
 */
#include "game/combat/LevelProgressBar.h"

REGISTER_COMPONENT(LevelSlot);
REGISTER_COMPONENT(LevelProgressBar);

void LevelSlot::Visit(Archive& a) {
    a("backgroundImage", backgroundImage)("levelText", levelText)("completedSprite", completedSprite);
    a("currentSprite", currentSprite)("lockedSprite", lockedSprite);
}

void LevelSlot::SetStatus(int level, EMilestoneStatus status) {
    if (levelText) levelText->SetText(std::to_string(level));
    // The number is written even when the slot has no background image; only the sprite is
    // skipped.
    if (!backgroundImage) return;
    switch (status) {
    case EMilestoneStatus::UnComplete:
        backgroundImage->SetSprite(lockedSprite);
        break;
    case EMilestoneStatus::Complete:
        backgroundImage->SetSprite(completedSprite);
        break;
    case EMilestoneStatus::Current:
        backgroundImage->SetSprite(currentSprite);
        break;
    }
}

void LevelProgressBar::Visit(Archive& a) {
    a("levelsPerGroup", levelsPerGroup)("slots", slots);
}

void LevelProgressBar::UpdateProgress(int currentLevel) {
    const int group = std::max(1, levelsPerGroup);
    // Position of the level within its group, from 0. With groups of 5, level 7 gives 6 % 5 = 1.
    int k = (currentLevel - 1) % group;
    // The remainder is negative for levels below 1: level 0 gives -1, which becomes 4.
    if (k < 0) k += group;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int index = static_cast<int>(i);
        const EMilestoneStatus status = index < k    ? EMilestoneStatus::Complete
                                        : index == k ? EMilestoneStatus::Current
                                                     : EMilestoneStatus::UnComplete;
        // The first slot shows currentLevel - k. For level 7 the slots read 6 to 10: 6 is
        // complete, 7 current, 8 to 10 locked.
        if (slots[i]) slots[i]->SetStatus(currentLevel - k + index, status);
    }
}
