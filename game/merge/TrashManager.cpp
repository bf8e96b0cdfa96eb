/*
 * Sells a board item for gold and animates the icon it is dropped on. A sale reads what it needs
 * from the cell, pays, logs, returns the object to the pool and only then empties the cell. Price
 * and grid both come through the shop, so without one the sale pays 0 and re-equips nothing.
 */
#include "game/merge/TrashManager.h"

#include "game/foundation/FlowEvents.h"
#include "game/foundation/SoundManager.h"
#include "game/merge/GridCell.h"
#include "game/merge/GridManager.h"
#include "game/merge/ObjectPooler.h"
#include "game/merge/ShopManager.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/Analytic.h"

namespace Merge3D {

REGISTER_COMPONENT(TrashManager);

void TrashManager::Visit(Archive& a) {
    a("shopManager", shopManager);
    a("trashIconRect", trashIconRect);
    a("trashSound", trashSound);
}

void TrashManager::MoveToTrash(GridCell* cell) {
    if (!cell || !cell->isOccupied) return;
    ShopManager* shop = shopManager.get();
    GridManager* grid = shop ? shop->grid.get() : nullptr;
    // Asked while the cell still holds its weapon; true also implies a non-null grid, which the
    // last line relies on.
    const bool wasEquipped = grid && grid->IsEquippedWeapon(cell);
    // The cast drops the fraction: a price of 100 pays 33.
    const int amount = shop ? static_cast<int>(static_cast<float>(shop->GetCurrentPrice()) / 3.0f) : 0;
    PlayerData::Instance()->AddItem(EItem::GOLD, amount, "sell_merge_item");
    const BaseItemDataSO* data = cell->currentItemData.get();
    Analytic::LogEventSellItemMerge(data ? data->level : 0, amount);
    if (ObjectPooler* pool = ObjectPooler::Instance()) pool->ReturnToPool(cell->currentItemObj.get());
    cell->ClearCell();
    if (Manager::SoundManager* sound = FlowEvents::GameSoundManager()) sound->PlaySoundFX(trashSound);
    if (wasEquipped) grid->AutoEquipHighestLevelWeapon();
}

void TrashManager::ScaleUI(bool isIn) {
    RectTransform* icon = trashIconRect.get();
    if (!icon) return;
    // The hover pulse loops without end, so it has to be killed before either new scale starts.
    Tweens::Kill(icon);
    if (isIn)
        Tweens::Scale(icon, Vector3(1.1f, 1.1f, 1.1f), 0.3f).SetEase(Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
    else
        Tweens::Scale(icon, Vector3::one, 0.2f);
}

} // namespace Merge3D
