/*
 * Sells a fixed quantity of one booster for gold. LoadData remembers the item and draws its price
 * and description; a buy click then spends the gold, grants the booster and hides the popup, or
 * opens the shop when the gold is short.
 */
#include "game/flow/UIPopupMiniBooster.h"

#include "engine/core/Log.h"
#include "game/foundation/TextCase.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/DataSystem.h"
#include "game/meta/PlayerData.h"
#include "game/flow/CoinHolder.h"

REGISTER_COMPONENT(UIPopupMiniBooster);

namespace {
// Without booster rules the locked price is returned, so callers always get a number to show and
// compare.
int PriceOf(EItem booster) {
    BoosterManager* rules = BoosterManager::FromGameManager();
    if (!rules) {
        Log::Warning("[UIPopupMiniBooster] no booster rules on the game manager");
        return BoosterManager::kLockedPrice;
    }
    return rules->GetPriceBooster(booster);
}
} // namespace

void UIPopupMiniBooster::Visit(Archive& a) {
    UIBase::Visit(a);
    a("coinHolder", coinHolder);
    a("priceBooster", priceBooster);
    a("nameBooster", nameBooster);
    a("descBooster", descBooster);
    a("iconBooster", iconBooster);
    a("buyButton", buyButton);
}

void UIPopupMiniBooster::LoadData(EItem booster) {
    cacheItem = booster;
    if (CoinHolder* coins = coinHolder.get()) coins->LoadData();
    InitUI();
}

void UIPopupMiniBooster::InitUI() {
    cachePrice = PriceOf(cacheItem);
    // The price is drawn before the currency lookup, so it appears even when there is no info for
    // the item.
    if (Text* t = priceBooster.get()) t->SetText(fmt::format("x{0}", cachePrice));
    DataSystem* system = DataSystem::Instance();
    DataCurrencyInfoRewards* currency = system ? system->dataCurrency.get() : nullptr;
    const CurrencyInfo* info = currency ? currency->GetInfo(cacheItem) : nullptr;
    if (!info) {
        Log::Warning("[UIPopupMiniBooster] no currency info for " + EnumToString(cacheItem));
        return;
    }
    if (Text* t = nameBooster.get()) t->SetText(ToUpperUtf8(info->name));
    if (Text* t = descBooster.get()) t->SetText(info->desc);
    if (Image* image = iconBooster.get()) image->SetSprite(info->icon);
}

void UIPopupMiniBooster::ClickBuyBooster() {
    // Looked up again at the click, so the charge follows the current rules and not the price
    // drawn earlier.
    cachePrice = PriceOf(cacheItem);
    PlayerData* player = PlayerData::Instance();
    // Gold equal to the price is enough: 100 gold buys at 100, while 99 opens the shop and leaves
    // this popup unhidden.
    if (player->gold() < cachePrice) {
        BoosterManager::OpenShop(EItem::GOLD);
        return;
    }
    if (!player->ConsumeItem(EItem::GOLD, cachePrice)) return; // nothing spent: nothing granted
    player->AddItem(cacheItem, kQuantity, "unknown");
    Hide();
}

void UIPopupMiniBooster::OnEnable() {
    UIBase::OnEnable();
    buyClick.Bind(buyButton.get(), &Button::onClick, [this] { ClickBuyBooster(); });
}

void UIPopupMiniBooster::OnDisable() {
    // Pairs with the Bind in OnEnable, so the click handler, which captures `this`, is held only
    // while the popup is enabled.
    buyClick.Reset();
    UIBase::OnDisable();
}
