/*
 * Keeps a board cell's item, its object and their looks in step. SetItem fills the cell, places
 * and scales the object and hands the data to the GridCellContent on it; ClearCell forgets the
 * item again. During a drag ScaleHighlight enlarges the item and turns its sorting group on, and
 * ResetItem undoes both. Cells listen to the equip event and compare the announced cell with
 * themselves, so one event moves the highlight from the old cell to the new.
 */
#include "game/merge/GridCell.h"

#include "engine/render/SpriteRenderer.h"
#include "game/foundation/FlowEvents.h"
#include "game/foundation/SoundManager.h"
#include "game/merge/InputManager.h"
#include "game/merge/WeaponItemDataSO.h"

#include <fmt/format.h>

namespace Merge3D {

REGISTER_COMPONENT(GridCellContent);
REGISTER_COMPONENT(GridCell);

void GridCellContent::Visit(Archive& a) {
    a("adsObj", adsObj);
    a("sortingGroup", sortingGroup);
    a("icon", icon);
    a("levelTier", levelTier);
    a("levelText", levelText);
    a("isAds", isAds);
}

void GridCellContent::SetStatus(bool ads, BaseItemDataSO* data) {
    isAds = ads;
    if (GameObject* badge = adsObj.get()) badge->SetActive(ads);
    // Without data only the badge changes; icon, tier and level keep what they showed before.
    if (!data) return;
    if (auto* i = icon.get()) i->SetSprite(data->icon.get());
    if (auto* tier = levelTier.get())
        if (auto* weapon = dynamic_cast<WeaponItemDataSO*>(data)) tier->SetSprite(weapon->levelTier.get());
    if (Text* text = levelText.get()) text->SetText(fmt::format("Lv{0}", data->level));
}

void GridCellContent::Picking(bool isPicking) {
    if (SortingGroup* group = sortingGroup.get()) group->SetEnabled(isPicking);
}

bool GridCellContent::IsPicked() const {
    const SortingGroup* group = sortingGroup.get();
    return group && group->enabled();
}

void GridCell::Visit(Archive& a) {
    a("displayPos", displayPos);
    a("sample", sample);
    a("hightLight", hightLight);
    a("soundfx", soundfx);
}

void GridCell::Awake() { InputManager::OnEquipWeapon.Add(this, &GridCell::OnEquipWeapon); }

void GridCell::OnDestroy() { InputManager::OnEquipWeapon.Remove(this, &GridCell::OnEquipWeapon); }

Vector3 GridCell::RestScale() const {
    const Transform* s = sample.get();
    return s ? s->localScale() : Vector3::one;
}

void GridCell::SetItem(BaseItemDataSO* data, GameObject* obj, bool ads) {
    currentItemData = data;
    currentItemObj = obj;
    // Set even when obj is null, so a cell can be occupied without a visual.
    isOccupied = true;
    isAds = ads;
    if (obj) {
        if (Transform* spot = displayPos.get()) obj->transform()->SetPosition(spot->position());
        obj->transform()->SetLocalScale(RestScale());
    }
    if (Manager::SoundManager* sound = FlowEvents::GameSoundManager()) sound->PlaySoundFX(soundfx);
    if (obj)
        if (auto* content = obj->GetComponent<GridCellContent>()) content->SetStatus(ads, data);
    PunchObj();
}

void GridCell::PunchObj() {
    GameObject* obj = currentItemObj.get();
    if (!obj) return;
    Transform* t = obj->transform();
    // A punch cut off halfway leaves an in-between scale, so the rest scale is restored before the
    // next one starts and repeated punches do not add up.
    Tweens::Kill(t);
    t->SetLocalScale(RestScale());
    Tweens::PunchScale(t, Vector3(0.3f, 0.3f, 0.3f), 0.2f, 10, 1).SetEase(Ease::Linear);
}

void GridCell::ResetItem() {
    GameObject* obj = currentItemObj.get();
    if (!obj) return;
    Transform* t = obj->transform();
    // A tween still running would go on writing the scale after it is reset below.
    Tweens::Kill(t);
    if (Transform* spot = displayPos.get()) t->SetPosition(spot->position());
    t->SetLocalScale(RestScale());
    if (auto* content = obj->GetComponent<GridCellContent>()) content->Picking(false);
}

void GridCell::ScaleHighlight() {
    GameObject* obj = currentItemObj.get();
    if (!obj) return;
    if (auto* content = obj->GetComponent<GridCellContent>()) content->Picking(true);
    Tweens::Kill(obj->transform());
    obj->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
}

// isEquip is left alone; it changes with the next equip event.
void GridCell::ClearCell() {
    currentItemData = nullptr;
    currentItemObj = nullptr;
    isOccupied = false;
    isAds = false;
}

void GridCell::OnEquipWeapon(GridCell* cell) {
    isEquip = cell == this;
    if (GameObject* light = hightLight.get()) light->SetActive(isEquip);
    if (isEquip) PunchObj();
}

} // namespace Merge3D
