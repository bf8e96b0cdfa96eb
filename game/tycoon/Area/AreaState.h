/*
 * Names the stages of an area on its way to being bought.
 */
#pragma once
#include "game/Common.h"

namespace Area {

enum class AreaState { Locked = 0, Buyable = 1, Unlocked = 2 };

} // namespace Area
