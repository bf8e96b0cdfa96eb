#pragma once
// What the player data and meta features ask of the game manager above them. The game manager installs
// the hooks when it wakes; an empty hook answers null or does nothing.
#include "game/foundation/Item.h"

#include <functional>

class BoosterManager;

struct MetaHooks {
    // The booster rules the game manager holds.
    static inline std::function<BoosterManager*()> boosterController;
    // Opens the shop at an item's section.
    static inline std::function<void(EItem)> openPopupShop;

    static void ResetStatics();
};
