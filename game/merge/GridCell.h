#pragma once
// One cell of the merge board and the visual on an item object.
#include "game/Common.h"
#include "game/merge/BaseItemDataSO.h"

#include <vector>

namespace Merge3D {

class GridCell;

// The board's cells by (column, row): cells[column][row].
using CellGrid = std::vector<std::vector<Ref<GridCell>>>;

// The visual on an item's object: ad badge, draw-order group for the drag, icon, tier and level text.
class GridCellContent : public Behaviour {
public:
    COMPONENT_TYPE(GridCellContent)

    Ref<GameObject> adsObj;
    Ref<SortingGroup> sortingGroup; // on while the item is dragged: drawn above the others
    Ref<engine::SpriteRenderer> icon;
    Ref<engine::SpriteRenderer> levelTier;
    Ref<Text> levelText;
    bool isAds = false;

    bool IsAds() const { return isAds; }
    void SetStatus(bool isAds, BaseItemDataSO* data);
    void Picking(bool isPicking);
    bool IsPicked() const;

    void Visit(Archive& a) override;
};

class GridCell : public Behaviour {
public:
    COMPONENT_TYPE(GridCell)

    Ref<Transform> displayPos; // where an item stands
    Ref<Transform> sample;     // its local scale is an item's resting scale
    bool isOccupied = false;
    Ref<GameObject> currentItemObj;
    Ref<GameObject> hightLight; // shown while this cell is the equipped one
    Ref<BaseItemDataSO> currentItemData; // null on an empty cell
    bool isEquip = false;
    bool isAds = false;
    AssetRef<AudioClip> soundfx;

    Transform* DisplayPos() const { return displayPos.get(); }

    void SetItem(BaseItemDataSO* data, GameObject* obj, bool isAds);
    void PunchObj();
    // The drag's snap-back: the item back on its spot at rest scale, drawn in order again.
    void ResetItem();
    // Every frame of a drag: drawn on top at 1.5 scale.
    void ScaleHighlight();
    // Forgets the item; the caller returns its object to the pool.
    void ClearCell();
    void OnEquipWeapon(GridCell* cell);

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Vector3 RestScale() const;
};

} // namespace Merge3D
