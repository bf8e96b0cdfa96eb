/*
 * Turns the pointer into taps and drags on the board. A press picks an item by ray and remembers
 * it with its cell; once held longer than tapTimeThreshold it becomes a drag. On release a tap
 * equips the weapon or offers an ad, and a drag trashes, moves, merges or snaps back the item.
 * However the press ends, EndPress clears the shared press state. Changes are made on the cells
 * first and then saved through GridManager, while equips and merges are announced by static
 * events.
 */
#include "game/merge/InputManager.h"

#include "game/flow/GameManager.h"
#include "game/foundation/Helper.h"
#include "game/merge/GridCell.h"
#include "game/merge/GridManager.h"
#include "game/merge/MergeManager.h"
#include "game/merge/ObjectPooler.h"
#include "game/merge/TrashManager.h"
#include "game/merge/WeaponItemDataSO.h"

namespace Merge3D {

REGISTER_COMPONENT(InputManager);

namespace {
// Whether this frame's release of pointer 0 was the system taking the finger away.
bool PointerCanceled() {
    for (const engine::Touch& touch : Input::touches())
        if (touch.phase == engine::TouchPhase::Canceled) return true;
    return false;
}

GridCellContent* ContentOf(GameObject* obj) { return obj ? obj->GetComponent<GridCellContent>() : nullptr; }
} // namespace

void InputManager::Visit(Archive& a) {
    a("mergeManager", mergeManager);
    a("trashManager", trashManager);
    a("gridManager", gridManager);
    a("itemLayer", itemLayer);
    a("gridLayer", gridLayer);
    a("trashLayer", trashLayer);
    a("mainCamera", mainCamera);
    a("soundFx", soundFx);
    a("tapTimeThreshold", tapTimeThreshold);
    a("itemHeight", itemHeight);
}

void InputManager::TriggerMergeEvent() {
    if (OnMergeWeapon) OnMergeWeapon.Invoke();
}

void InputManager::TriggerEquipEvent(GridCell* cell) {
    if (OnEquipWeapon) OnEquipWeapon.Invoke(cell);
}

void InputManager::Update() {
    if (Input::GetMouseButtonDown(0)) {
        // A press over the UI ends here, so a button above the board does not also pick up the
        // item behind it.
        if (Helper::IsOverUI(kUiLayer)) return;
        HandleInputDown();
    }
    if (!selectedObject) return;
    // The pressed item went away (sold, merged or removed) while held.
    if (!selectedObject->activeInHierarchy() || !startCell || startCell->currentItemObj.get() != selectedObject.get()) {
        CancelPress();
        return;
    }
    if (Input::GetMouseButton(0)) HandleInputHeld();
    if (Input::GetMouseButtonUp(0)) {
        // A touch taken away by the system must not act as a tap or a drop, or it could equip,
        // merge or trash an item unasked.
        if (PointerCanceled())
            CancelPress();
        else
            HandleInputUp();
    }
}

engine::Ray InputManager::PointerRay() const {
    Camera* cam = mainCamera.get();
    if (!cam) cam = Camera::main();
    return cam ? cam->ScreenPointToRay(Input::mousePosition()) : engine::Ray();
}

bool InputManager::OnDragPlane(const engine::Ray& ray, Vector3& point) const {
    // A ray nearly parallel to the plane has no usable crossing, and the division below would blow
    // up.
    if (std::abs(ray.direction.y) < 1e-6f) return false;
    // Solves origin.y + distance * direction.y = itemHeight. From height 10 with direction.y -0.5
    // and itemHeight 1 the distance is (1 - 10) / -0.5 = 18; a result of 0 or less is not ahead of
    // the ray and is refused.
    const float distance = (itemHeight - ray.origin.y) / ray.direction.y;
    if (distance <= 0) return false;
    point = ray.GetPoint(distance);
    return true;
}

// Finds the cell by the item it holds. GridManager's CellOfObject looks up the cell's own object
// instead, so the two cannot stand in for each other.
GridCell* InputManager::GetCellFromObject(const GameObject* obj) const {
    GridManager* grid = gridManager.get();
    if (!grid || !obj) return nullptr;
    for (const auto& column : grid->gridCells)
        for (const Ref<GridCell>& ref : column)
            if (GridCell* cell = ref.get(); cell && cell->currentItemObj.get() == obj) return cell;
    return nullptr;
}

void InputManager::HandleInputDown() {
    touchDuration = 0;
    const engine::Ray ray = PointerRay();
    engine::RaycastHit hit;
    if (!Physics::Raycast(ray, hit, kRayLength, itemLayer)) return;
    Collider* collider = hit.collider.get();
    GameObject* obj = collider ? collider->gameObject() : nullptr;
    GridCell* cell = GetCellFromObject(obj);
    if (!cell) return;
    selectedObject = obj;
    startCell = cell;
    Vector3 point;
    // Keeps the gap between item and touched point, so the item does not jump when the drag
    // begins: an item at x 2.0 touched at 2.3 gives -0.3, and a pointer at 3.3 then puts it at
    // 3.0.
    if (OnDragPlane(ray, point)) dragOffset = obj->transform()->position() - point;
}

void InputManager::HandleInputHeld() {
    GridCell* cell = startCell.get();
    // An ad item cannot be dragged, and because its touch time stays 0 its release counts as a tap
    // however long it was held.
    if (!cell || cell->isAds) return;
    touchDuration += Time::deltaTime;
    if (touchDuration <= tapTimeThreshold) return;
    isDragging = true;
    Vector3 point;
    if (!OnDragPlane(PointerRay(), point)) return;
    if (GameObject* obj = selectedObject.get())
        obj->transform()->SetPosition(Vector3(point.x + dragOffset.x, itemHeight, point.z + dragOffset.z));
    cell->ScaleHighlight();
    SetTrashHover(Helper::IsOverUI(kTrashUiLayer));
}

void InputManager::SetTrashHover(bool hovering) {
    // The trash hears only of changes, so ScaleUI runs on entering and on leaving rather than on
    // every frame of the drag.
    if (hovering == isHoveringTrashUI) return;
    isHoveringTrashUI = hovering;
    if (TrashManager* trash = trashManager.get()) trash->ScaleUI(hovering);
}

void InputManager::HandleInputUp() {
    GameObject* pressed = selectedObject.get();
    if (isDragging) {
        HandleDragEnd();
    } else if (touchDuration <= tapTimeThreshold) {
        if (GridCell* cell = startCell.get()) {
            if (cell->isAds)
                OpenAds(cell);
            else if (dynamic_cast<WeaponItemDataSO*>(cell->currentItemData.get()))
                TriggerEquipEvent(cell);
        }
    }
    EndPress(pressed);
}

void InputManager::CancelPress() {
    GameObject* pressed = selectedObject.get();
    // Update also cancels when the item has left its cell; ResetItem would then move whatever item
    // took its place, so the cell must still hold the pressed object.
    if (isDragging)
        if (GridCell* cell = startCell.get(); cell && cell->currentItemObj.get() == pressed) cell->ResetItem();
    EndPress(pressed);
}

// However the press ended, the pressed object is drawn in order again and nothing of it is kept.
void InputManager::EndPress(GameObject* pressed) {
    // This covers an object already returned to the pool by a merge, which would otherwise come
    // back drawn on top.
    if (GridCellContent* content = ContentOf(pressed)) content->Picking(false);
    SetTrashHover(false);
    isDragging = false;
    touchDuration = 0;
    selectedObject = nullptr;
    startCell = nullptr;
}

void InputManager::HandleDragEnd() {
    GridCell* from = startCell.get();
    GridManager* grid = gridManager.get();
    if (!from || !grid) return;
    const engine::Ray ray = PointerRay();
    engine::RaycastHit hit;

    const bool onTrash = Helper::IsOverUI(kTrashUiLayer) || Physics::Raycast(ray, hit, kRayLength, trashLayer);
    // The equipped weapon and the last saved item are not trashed: with a count of 1 the drop
    // falls through to the grid test below.
    if (onTrash && !from->isEquip && grid->AmountWeapon() >= 2) {
        if (TrashManager* trash = trashManager.get()) {
            trash->MoveToTrash(from);
            grid->SaveCurrentGrid();
            return;
        }
    }

    if (Physics::Raycast(ray, hit, kRayLength, gridLayer)) {
        Collider* collider = hit.collider.get();
        GridCell* target = collider ? grid->CellOfObject(collider->gameObject()) : nullptr;
        if (target && target != from) {
            if (!target->isOccupied) {
                const bool wasEquipped = grid->IsEquippedWeapon(from);
                target->SetItem(from->currentItemData.get(), from->currentItemObj.get(), false);
                // Cleared only after SetItem has taken the item and its object from this cell.
                from->ClearCell();
                // Being equipped belongs to the cell, not the item, so a moved weapon needs a new
                // event; without it the highlight and the saved position would stay on the emptied
                // cell.
                if (wasEquipped) TriggerEquipEvent(target);
                grid->SaveCurrentGrid();
                return;
            }
            MergeManager* merge = mergeManager.get();
            if (!target->isAds && merge &&
                merge->CanMerge(from->currentItemData.get(), target->currentItemData.get())) {
                ExecuteMerge(target);
                TriggerMergeEvent();
                return;
            }
        }
    }
    // Reached by a drop that changed nothing, such as one off the board, on its own cell, on an ad
    // item or on an item it cannot merge with.
    from->ResetItem();
}

void InputManager::ExecuteMerge(GridCell* targetCell) {
    GridCell* from = startCell.get();
    GridManager* grid = gridManager.get();
    MergeManager* merge = mergeManager.get();
    ObjectPooler* pool = ObjectPooler::Instance();
    if (!from || !targetCell || !grid || !merge) return;
    BaseItemDataSO* merged = merge->GetMergedItem(from->currentItemData.get(), targetCell->currentItemData.get());
    if (!merged) return;
    const bool equippedInvolved = grid->IsEquippedWeapon(from) || grid->IsEquippedWeapon(targetCell);
    int equippedLevel = -1;
    // Read before the cells are cleared, since the equipped cell may be one of the two and
    // ClearCell drops its data.
    if (GridCell* equipped = grid->currentEquippedCell.get())
        if (BaseItemDataSO* data = equipped->currentItemData.get()) equippedLevel = data->level;

    if (pool) {
        pool->ReturnToPool(from->currentItemObj.get());
        pool->ReturnToPool(targetCell->currentItemObj.get());
    }
    from->ClearCell();
    targetCell->ClearCell();
    GameObject* obj = pool ? pool->SpawnFromPool(merged->prefab.get(), Vector3::zero, Quaternion::identity) : nullptr;
    if (obj) obj->transform()->SetLocalRotation(Quaternion::identity);
    targetCell->SetItem(merged, obj, false);

    grid->SaveCurrentGrid();
    grid->SetMaxLevelWeapon(merged->level);
    grid->CheckNewWeapon(merged);
    if (Manager::SoundManager* sound = FlowEvents::GameSoundManager()) sound->PlaySoundFX(soundFx);
    // Equips the result when either source was equipped or when it beats the equipped level: with
    // a level 3 equipped elsewhere, a merge into 4 is equipped and one into 3 is not. With nothing
    // equipped the level to beat is -1.
    if (equippedInvolved || equippedLevel < merged->level) TriggerEquipEvent(targetCell);
}

void InputManager::OpenAds(GridCell* cell) {
    GameManager* game = GameManager::Instance();
    if (!cell || !game) return;
    // Held as Refs and compared again in the callback, because the cell, its object and its item
    // can change or go before the reward arrives.
    Ref<GridCell> adCell = cell;
    Ref<GameObject> adObject = cell->currentItemObj;
    Ref<BaseItemDataSO> adItem = cell->currentItemData;
    Ref<GridManager> grid = gridManager;
    game->ShowAdsReward(
        [adCell, adObject, adItem, grid] {
            GridCell* c = adCell.get();
            BaseItemDataSO* item = adItem.get();
            // The reward is for that ad item only: gone or replaced since the offer, nothing is granted.
            if (!c || !item || !c->isAds || !adObject || c->currentItemObj.get() != adObject.get() ||
                c->currentItemData.get() != item) {
                Log::Warning("[InputManager] the ad item changed before its reward; nothing granted");
                return;
            }
            ObjectPooler* pool = ObjectPooler::Instance();
            if (pool) pool->ReturnToPool(adObject.get());
            c->ClearCell();
            GameObject* obj = pool ? pool->SpawnFromPool(item->prefab.get(), Vector3::zero, Quaternion::identity)
                                   : nullptr;
            if (obj) obj->transform()->SetLocalRotation(Quaternion::identity);
            // The same item is set again as an ordinary one: false turns the ad badge off and lets
            // the item be dragged, merged and equipped.
            c->SetItem(item, obj, false);
            if (GridManager* g = grid.get()) {
                g->SaveCurrentGrid();
                g->SetMaxLevelWeapon(item->level);
                g->CheckNewWeapon(item);
            }
        },
        "rw_ads_weapon_bonus");
}

} // namespace Merge3D
