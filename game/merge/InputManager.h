#pragma once
// The pointer on the merge board: a short tap equips a weapon (or, on an ad item, offers its ad); a
// longer hold drags the item, and letting go moves it to an empty cell, merges it with its twin, sells
// it on the trash or snaps it back. Declares the grid's equip and merge notifications.
#include "game/Common.h"

namespace Merge3D {

class GridCell;
class GridManager;
class MergeManager;
class TrashManager;

class InputManager : public Behaviour {
public:
    COMPONENT_TYPE(InputManager)
    static constexpr float kRayLength = 100;
    static constexpr int kUiLayer = 5;
    static constexpr int kTrashUiLayer = 16;

    // The equipped cell, or null for none; listeners run in subscription order.
    static inline Event<GridCell*> OnEquipWeapon;
    // After every merge.
    static inline Event<> OnMergeWeapon;

    Ref<MergeManager> mergeManager;
    Ref<TrashManager> trashManager;
    Ref<GridManager> gridManager;
    LayerMask itemLayer;
    LayerMask gridLayer;
    LayerMask trashLayer;
    Ref<Camera> mainCamera;
    AssetRef<AudioClip> soundFx; // merge sound
    float tapTimeThreshold = 0.2f;
    float touchDuration = 0;
    bool isDragging = false;
    Ref<GameObject> selectedObject;
    Ref<GridCell> startCell;
    Vector3 dragOffset;
    float itemHeight = 1; // height of the drag plane and of a dragged item
    bool isHoveringTrashUI = false;

    static void TriggerMergeEvent();
    static void TriggerEquipEvent(GridCell* cell);

    // The first cell, column by column, whose item object is `obj`; null when none.
    GridCell* GetCellFromObject(const GameObject* obj) const;
    void OpenAds(GridCell* cell);
    void HandleInputDown();
    void HandleInputHeld();
    void HandleInputUp();
    void HandleDragEnd();
    void ExecuteMerge(GridCell* targetCell);
    // Ends a press without acting on it: a dragged item goes back to its cell, the trash stops pulsing.
    void CancelPress();

    void Visit(Archive& a) override;

protected:
    void Update() override;
    void OnDisable() override { CancelPress(); }
    void OnApplicationPause(bool paused) override {
        if (paused) CancelPress();
    }

private:
    engine::Ray PointerRay() const;
    // Where the ray meets the drag plane, when it does at a positive distance.
    bool OnDragPlane(const engine::Ray& ray, Vector3& point) const;
    void SetTrashHover(bool hovering);
    void EndPress(GameObject* pressed);

    static inline StaticReset resetEvents{[] {
        OnEquipWeapon.Clear();
        OnMergeWeapon.Clear();
    }};
};

} // namespace Merge3D
