/*
 * Keeps the lobby's buy button in step with the shop and turns a press into a purchase. While
 * enabled it listens for gold changes and for a higher merged level, and both lead to
 * UpdateVisual, which reads the offer afresh from the shop. BuyButton asks the same gold question
 * as UpdateVisual, then either buys at once or shows a rewarded ad whose callback buys.
 */
#include "game/merge/MergeWeaponUI.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/foundation/GlobalEventManager.h"
#include "game/merge/GridManager.h"
#include "game/merge/ShopManager.h"

#include <fmt/format.h>

REGISTER_COMPONENT(MergeWeaponUI);

using Merge3D::GridManager;
using Merge3D::ShopManager;
using Merge3D::WeaponItemDataSO;

void MergeWeaponUI::Visit(Archive& a) {
    a("buyBtn", buyBtn);
    a("buyTxt", buyTxt);
    a("levelItem", levelItem);
    a("shopManager", shopManager);
    a("gridManager", gridManager);
    a("adsObj", adsObj);
    a("coinObj", coinObj);
    a("weaponIcon", weaponIcon);
    a("buttonImg", buttonImg);
    a("levelTierImg", levelTierImg);
    a("normalSpr", normalSpr);
    a("adsSpr", adsSpr);
}

void MergeWeaponUI::OnEnable() {
    if (Button* button = buyBtn.get()) button->onClick.AddListener(this, &MergeWeaponUI::BuyButton);
    // Gold and level may have changed while the object was disabled and nothing was listening, so
    // the look is rebuilt here without waiting for an event.
    UpdateVisual();
    goldToken = GlobalEventManager::Instance()->GoldChanged.Add(this, &MergeWeaponUI::OnGoldChange);
    if (GridManager* grid = gridManager.get())
        maxLevelToken = grid->OnMaxLevelChange.Add(this, &MergeWeaponUI::UpdateVisual);
}

void MergeWeaponUI::OnDisable() {
    if (Button* button = buyBtn.get()) button->onClick.RemoveListener(this, &MergeWeaponUI::BuyButton);
    GlobalEventManager::Instance()->GoldChanged.Remove(goldToken);
    if (GridManager* grid = gridManager.get()) grid->OnMaxLevelChange.Remove(maxLevelToken);
}

void MergeWeaponUI::OnGoldChange(std::int64_t) { UpdateVisual(); }

void MergeWeaponUI::UpdateVisual() {
    ShopManager* shop = shopManager.get();
    if (!shop) return;
    const bool enough = shop->IsEngnoughGold();
    if (GameObject* coin = coinObj.get()) coin->SetActive(enough);
    if (GameObject* ads = adsObj.get()) ads->SetActive(!enough);
    WeaponItemDataSO* item = enough ? shop->GetCurrentItemCoin() : shop->GetCurrentItemAds();
    if (item) {
        if (Image* icon = weaponIcon.get()) icon->SetSprite(item->icon.get());
        if (Image* tier = levelTierImg.get()) tier->SetSprite(item->levelTier.get());
        if (Text* level = levelItem.get()) level->SetText(fmt::format("Lv {0}", item->level));
    }
    // The price text is written only in the gold look; in the ad look it keeps its last value.
    if (enough)
        if (Text* price = buyTxt.get()) price->SetText(fmt::format("{0}", shop->GetCurrentPrice()));
    if (Image* look = buttonImg.get()) look->SetSprite((enough ? normalSpr : adsSpr).get());
}

void MergeWeaponUI::BuyButton() {
    if (Manager::SoundManager* sound = FlowEvents::GameSoundManager()) sound->PlaySoundButton();
    ShopManager* shop = shopManager.get();
    GridManager* grid = gridManager.get();
    if (!shop || !grid) return;
    // A full board spends nothing and offers no ad.
    if (grid->IsGridFull()) {
        if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenNoti(kFullText);
        return;
    }
    if (shop->IsEngnoughGold()) {
        shop->BuyItemBuyGold();
        // The shop raises its purchase count after taking the gold, so a refresh set off by the
        // gold change still reads the old price; this one reads the next price.
        UpdateVisual();
        return;
    }
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // The reward callback can run after this method has returned, so it holds a Ref and looks the
    // shop up again, buying nothing if that gives null.
    Ref<ShopManager> shopRef = shop;
    game->ShowStatusAds(game->ShowAdsReward(
        [shopRef] {
            if (ShopManager* s = shopRef.get()) s->BuyItemBuyAds();
        },
        "buy_item_merge"));
}
