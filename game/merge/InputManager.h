#pragma once
// The merge board's input. Declared here with the equip notification only; the grid input fills in the
// rest.
#include "game/Common.h"

namespace Merge3D {

class GridCell;

class InputManager : public Behaviour {
public:
    // The equipped cell, or null for none; listeners run in subscription order.
    static inline Event<GridCell*> OnEquipWeapon;

private:
    static inline StaticReset resetEvents{[] { OnEquipWeapon.Clear(); }};
};

} // namespace Merge3D
