#pragma once
// What the game flow asks of the layers above it (the merge scene and the level run). Each component
// installs its hook when it wakes; an empty hook answers 0 or does nothing, as a missing component would.
#include "game/Common.h"

#include <functional>

struct FlowHooks {
    // Seconds of the current level (the level controller's play time).
    static inline std::function<float()> levelTimePlay;
    // Starts the merge tutorial.
    static inline std::function<void()> tutorialInit;
    // Shows or hides the merge scene's root.
    static inline std::function<void(bool)> setMergeSceneActive;
    // The lobby panel's play.
    static inline std::function<void()> lobbyPlay;

    static void ResetStatics();
};

// Panels of the in-game screen that belong to the layers above; the in-game screen manager reaches
// them through these bases.
class NewItemPanel : public Behaviour {
public:
    virtual void Open(Sprite* item) = 0;
};

class BossChoicePanel : public Behaviour {
public:
    virtual void Open(Sprite* weapon1, Sprite* weapon2) = 0;
};

class BossDefeatedPanel : public Behaviour {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
};
