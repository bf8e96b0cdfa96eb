#pragma once
// The trash icon: pays a third of the current shop price for a weapon dropped on it, and pulses while a
// dragged weapon hovers over it.
#include "game/Common.h"

namespace Merge3D {

class GridCell;
class ShopManager;

class TrashManager : public Behaviour {
public:
    COMPONENT_TYPE(TrashManager)

    Ref<ShopManager> shopManager;
    Ref<RectTransform> trashIconRect;
    AssetRef<AudioClip> trashSound;

    // Sells the cell's item; the caller saves the grid.
    void MoveToTrash(GridCell* cell);
    void ScaleUI(bool isIn);

    void Visit(Archive& a) override;
};

} // namespace Merge3D
