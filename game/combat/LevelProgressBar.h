#pragma once
// The lobby's row of level slots: the current level's group, done levels before it, locked ones after.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

enum class EMilestoneStatus : int { Current = 0, Complete = 1, UnComplete = 2 };

class LevelSlot : public Behaviour {
public:
    COMPONENT_TYPE(LevelSlot)

    Ref<Image> backgroundImage;
    Ref<Text> levelText;
    AssetRef<Sprite> completedSprite;
    AssetRef<Sprite> currentSprite;
    AssetRef<Sprite> lockedSprite;

    void SetStatus(int level, EMilestoneStatus status);

    void Visit(Archive& a) override;
};

class LevelProgressBar : public Behaviour {
public:
    COMPONENT_TYPE(LevelProgressBar)

    int levelsPerGroup = 5; // positive
    std::vector<Ref<LevelSlot>> slots;

    void UpdateProgress(int currentLevel);

    void Visit(Archive& a) override;
};
