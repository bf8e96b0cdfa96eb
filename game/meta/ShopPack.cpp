/*
 * Ties shop packs to store products, shows their prices and hands out rewards once the store
 * reports a purchase. A pack's LoadData keeps its data and ends in InitPack, which sets the
 * product id and price; BuyPack sends that id to the store, whose callback reaches the virtual
 * OnRewared, where a derived pack can grant. Loading therefore has to come before buying. The
 * counters and bought flags at the end live in preferences, apart from the pack objects.
 */
#include "game/meta/ShopPack.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/FlowEvents.h"
#include "game/foundation/DebugCustom.h"
#include "game/foundation/HelperTool.h"
#include "game/meta/DataSystem.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

using Kestro::Monetization::Iap::IAPController;
using Kestro::Monetization::Iap::ProductInfo;
using Kestro::SDK::KestroSDKManager;

REGISTER_COMPONENT(ShopPack);
REGISTER_COMPONENT(PackCoinInShop);
REGISTER_COMPONENT(PackCombo);
REGISTER_COMPONENT(StarterPack);
REGISTER_COMPONENT(PackAdsBundle);
REGISTER_COMPONENT(PackAdsNormal);
REGISTER_COMPONENT(MultiPack);

namespace {

// Null until the SDK manager exists, so callers test the result each time instead of keeping it.
IAPController* Store() {
    KestroSDKManager* sdk = KestroSDKManager::Instance();
    return sdk ? sdk->IAPManager() : nullptr;
}

const DataConfigShop* Shop() {
    DataSystem* system = DataSystem::Instance();
    return system ? system->dataShop.get() : nullptr;
}

} // namespace

// ---- ShopPack

void ShopPack::Visit(Archive& a) {
    a("price", price);
    a("namePack", namePack);
    a("productID", productID);
    a("IsShop", IsShop);
    a("defaultPrice", defaultPrice);
}

void ShopPack::InitPack(const std::string& idProduct, const std::string& name,
                        const std::string& defaultPriceText, const std::string&) {
    productID = idProduct;
    defaultPrice = defaultPriceText;
    if (namePack) namePack->SetText(name);
    if (!InitReloadPrice) {
        // The flag is set only once a store is found, so an InitPack call made too early leaves
        // the subscription to a later one.
        if (IAPController* store = Store()) {
            InitReloadPrice = true;
            // The callback holds a Ref and tests it, so a pack destroyed before the store is ready
            // is skipped.
            priceToken = store->onIapInitialized.Add([self = Ref<ShopPack>(this)] {
                if (self) self->InitPrice();
            });
        }
    }
    // Sets the price at once as well, because a store that is already initialised may not raise
    // the event again.
    InitPrice();
}

void ShopPack::InitPrice() {
    IAPController* store = Store();
    if (price && store) price->SetText(store->GetLocalizedPrice(productID));
}

void ShopPack::StopPriceRefresh() {
    // Clearing the flag and token lets the next InitPack subscribe afresh; a call without a
    // subscription does nothing.
    if (!InitReloadPrice) return;
    if (IAPController* store = Store()) store->onIapInitialized.Remove(priceToken);
    priceToken = 0;
    InitReloadPrice = false;
}

void ShopPack::BuyPack() {
    IAPController* store = Store();
    if (!store) {
        engine::Log::Error("[ShopPack] no purchase controller; cannot buy " + productID);
        return;
    }
    // The grant must match the product paid for: a pack that is gone or was rebound to another product
    // before the store answered refuses, and the controller keeps the purchase pending for a later request.
    store->Purchase(productID, [self = Ref<ShopPack>(this), bought = productID](const ProductInfo& info) {
        if (!self) throw std::runtime_error("the pack of " + info.ProductID + " is gone");
        // Two separate tests: the store must report the product requested, and the pack must still
        // show it. If A was requested and the pack now shows B, the first passes and the second
        // throws.
        if (info.ProductID != bought || self->productID != bought)
            throw std::runtime_error("the pack now shows " + self->productID + ", not " + info.ProductID);
        self->OnRewared();
    });
}

// The base version only logs the product id; rewards come from the overrides.
void ShopPack::OnRewared() {
    if (!productID.empty()) DebugCustom::LogError("Buy pack", productID);
}

void ShopPack::Grant(const std::vector<ItemPackage>& rewards) {
    HelperTool::ReceiveAndShowRewardBasePackage(rewards);
}

void ShopPack::FillCells(const PackInappInShop& pack, const std::vector<Ref<UIResourceItem>>& boosterCells,
                         UIResourceItem* heartCell, Text* coinText) {
    const std::vector<ItemPackage> boosters = pack.GetPackRewardsBooster();
    // Only pairs are filled: 3 boosters with 2 cells show the first 2, and surplus cells are left
    // as they are.
    const std::size_t shown = std::min(boosters.size(), boosterCells.size());
    for (std::size_t i = 0; i < shown; ++i)
        if (boosterCells[i]) HelperTool::FillDataResourceItem(boosterCells[i].get(), &boosters[i]);
    for (const ItemPackage& entry : pack.GetPackRewardsCurrency()) {
        if (entry.type == EItem::HEART_INFI && heartCell)
            HelperTool::FillDataResourceItem(heartCell, &entry);
        else if (entry.type == EItem::GOLD && coinText)
            coinText->SetText(fmt::format("{}", entry.quantity));
    }
}

// ---- PackCoinInShop

void PackCoinInShop::Visit(Archive& a) {
    ShopPack::Visit(a);
    a("indexPack", indexPack);
    a("txtQuantityRewardCoin", txtQuantityRewardCoin);
    a("iconCoin", iconCoin);
    a("objPopular", objPopular);
    a("objBestValue", objBestValue);
}

void PackCoinInShop::LoadData(int index) {
    indexPack = index;
    // The tags depend on the index alone, so they are set even when the shop data is missing.
    if (objPopular) objPopular->SetActive(index == 3);
    if (objBestValue) objBestValue->SetActive(index == 5);
    const DataConfigShop* shop = Shop();
    if (!shop) {
        engine::Log::Error("[PackCoinInShop] no shop data");
        return;
    }
    // Kept in a member because OnRewared grants from it later, when the store answers.
    pack = shop->GetPackCoinAt(index);
    if (iconCoin) {
        iconCoin->SetSprite(shop->GetIconPackCoinAt(index));
        // Follows SetSprite because the native size is taken from the sprite now shown.
        iconCoin->SetNativeSize();
    }
    const std::vector<ItemPackage> currency = pack.GetPackRewardsCurrency();
    // An empty list has no front entry to read. The pack is still bound to its product below, with
    // the coin text unchanged.
    if (currency.empty())
        engine::Log::Warning("[PackCoinInShop] pack " + pack.InfoPack.ProductID + " has no currency reward");
    else if (txtQuantityRewardCoin)
        txtQuantityRewardCoin->SetText(fmt::format("{}", currency.front().quantity));
    InitPack(pack.InfoPack.ProductID, pack.InfoPack.NamePack, pack.InfoPack.DefaultPrice);
}

void PackCoinInShop::OnRewared() {
    ShopPack::OnRewared();
    Grant(pack.GetPackReward());
}

// ---- PackCombo

void PackCombo::Visit(Archive& a) {
    ShopPack::Visit(a);
    a("ePack", ePack);
    a("lstRewardsBooster", lstRewardsBooster);
    a("rwHeart", rwHeart);
    a("txtQuantityRewardCoin", txtQuantityRewardCoin);
    a("iconCoin", iconCoin);
}

void PackCombo::LoadData(EPackCombo kind) {
    ePack = kind;
    const DataConfigShop* shop = Shop();
    if (!shop) {
        engine::Log::Error("[PackCombo] no shop data");
        return;
    }
    pack = shop->GetPackComboAt(kind);
    if (iconCoin) {
        iconCoin->SetSprite(shop->GetIconComboAt(kind));
        iconCoin->SetNativeSize();
    }
    // Boosters go to the cells in order, hearts to their own cell and gold to the coin text.
    FillCells(pack, lstRewardsBooster, rwHeart.get(), txtQuantityRewardCoin.get());
    InitPack(pack.InfoPack.ProductID, pack.InfoPack.NamePack, pack.InfoPack.DefaultPrice);
}

void PackCombo::OnRewared() {
    Grant(pack.GetPackReward());
    ShopPack::OnRewared();
}

// ---- StarterPack

void StarterPack::Visit(Archive& a) {
    ShopPack::Visit(a);
    a("lstRewardsBooster", lstRewardsBooster);
    a("rwHeart", rwHeart);
    a("txtQuantityRewardCoin", txtQuantityRewardCoin);
}

void StarterPack::LoadData() {
    const DataConfigShop* shop = Shop();
    if (!shop) {
        engine::Log::Error("[StarterPack] no shop data");
        return;
    }
    pack = shop->PackStarterPack;
    FillCells(pack, lstRewardsBooster, rwHeart.get(), txtQuantityRewardCoin.get());
    InitPack(pack.InfoPack.ProductID, pack.InfoPack.NamePack, pack.InfoPack.DefaultPrice);
}

void StarterPack::OnRewared() {
    Grant(pack.GetPackReward());
    // Marked as bought only after Grant returns, so an exception during the grant leaves the pack
    // unmarked.
    StarterPackController::SetBoughtPack(true);
    gameObject()->SetActive(false);
    ShopPack::OnRewared();
}

// ---- PackAdsBundle

void PackAdsBundle::Visit(Archive& a) {
    ShopPack::Visit(a);
    a("lstRewards", lstRewards);
}

void PackAdsBundle::LoadData() {
    const DataConfigShop* shop = Shop();
    if (!shop) {
        engine::Log::Error("[PackAdsBundle] no shop data");
        return;
    }
    pack = shop->PackRemoveAdsBundle;
    const std::vector<ItemPackage> entries = pack.GetPackReward();
    // The bundle shows its rewards in their listed order, whatever their type, so it pairs entries
    // with cells directly instead of using FillCells.
    const std::size_t shown = std::min(entries.size(), lstRewards.size());
    for (std::size_t i = 0; i < shown; ++i)
        if (lstRewards[i]) HelperTool::FillDataResourceItem(lstRewards[i].get(), &entries[i]);
    InitPack(pack.InfoPack.ProductID, pack.InfoPack.NamePack, pack.InfoPack.DefaultPrice);
}

void PackAdsBundle::OnRewared() {
    // The saved flag guards the whole block: when the same product is delivered again, the flag is
    // already set and no second set of items is granted.
    if (productID == PRODUCT_NO_ADS_BUNDLE &&
        PlayerPrefs::GetInt(KestroSDKManager::KEY_SAVE_ADS_VIP, 0) == 0) {
        KestroPlayerPrefs::SetBool(KestroSDKManager::KEY_SAVE_ADS_VIP, true);
        KestroPlayerPrefs::SaveFlags();
        // Without an SDK manager the saved flag alone records the purchase, and the items are
        // still granted.
        if (KestroSDKManager* sdk = KestroSDKManager::Instance())
            sdk->SetNoAds(true);
        else
            engine::Log::Error("[PackAdsBundle] no SDK manager; ads stay on until it exists");
        Grant(pack.GetPackReward());
    }
    ShopPack::OnRewared();
}

// ---- PackAdsNormal

void PackAdsNormal::Visit(Archive& a) {
    ShopPack::Visit(a);
}

void PackAdsNormal::LoadData() {
    const DataConfigShop* shop = Shop();
    if (!shop) {
        engine::Log::Error("[PackAdsNormal] no shop data");
        return;
    }
    pack = shop->PackRemoveAds;
    // This pack has no reward cells to fill, so binding the product, name and price is all that is
    // left.
    InitPack(pack.InfoPack.ProductID, pack.InfoPack.NamePack, pack.InfoPack.DefaultPrice);
}

// ---- MultiPack

void MultiPack::Visit(Archive& a) {
    ShopPack::Visit(a);
    a("typePack", typePack);
    a("isShow", isShow);
    a("isLimit", isLimit);
    a("quantityLimited", quantityLimited);
    a("txtCurrency", txtCurrency);
    a("txtInfinityHeart", txtInfinityHeart);
    a("isPopular", isPopular);
    a("tagPopular", tagPopular);
}

void MultiPack::LoadData(PackIapData* data) {
    // Refers to the caller's data instead of copying it, so that data must still exist when
    // OnRewared runs. Null is stored too, which keeps an earlier pack's rewards from being
    // granted.
    pack = data;
    if (!data) {
        engine::Log::Error("[MultiPack] no pack data");
        return;
    }
    DebugCustom::Log("LoadData MultiPack: " + data->packName);
    InitPack(data->productId, data->packName, fmt::format("{}", data->packPrice));
}

void MultiPack::OnRewared() {
    if (isLimit) {
        // Each pack type has its own counter, named by the prefix and the enum name; a missing key
        // counts as 0, so the first purchase stores 1.
        const std::string key = KEY_LIMITED + engine::EnumToString(typePack);
        KestroPlayerPrefs::SetInt(key, KestroPlayerPrefs::GetInt(key, 0) + 1);
    }
    ShopPack::OnRewared();
    // A pack loaded with null data grants nothing, though a limited one has already been counted
    // above.
    if (pack) Grant(pack->GetPackReward());
}

void MultiPack::ReceiveAndShowRewardBasePackage(const std::vector<ItemPackage>& packages, const Vector3&) {
    for (ItemPackage package : packages)
        package.Receive();
}

// ---- StarterPackController

bool StarterPackController::IsBoughtPack() {
    // A key that was never written reads as 0, which means not bought.
    return PlayerPrefs::GetInt(KEY, 0) != 0;
}

void StarterPackController::SetBoughtPack(bool isbought) {
    KestroPlayerPrefs::SetBool(KEY, isbought);
    KestroPlayerPrefs::SaveFlags(); // a paid one-time grant: never lost to a kill
    // Raised after the flag is stored, so listeners that ask IsBoughtPack see the new state.
    // Clearing the flag raises nothing.
    if (isbought) FlowEvents::EV_BUY_STARTER_PACK.Invoke();
}

// ---- InfoPackCoinFree

int InfoPackCoinFree::CountBoughtPackToDay() {
    return KestroPlayerPrefs::GetInt(KEY_COUNT, 0);
}

bool InfoPackCoinFree::IsBoughtPackToDay() {
    // True from the third purchase on: a count of 2 answers false and 3 answers true.
    return CountBoughtPackToDay() > 2;
}

void InfoPackCoinFree::SetCountBoughtPackToDay(int count) {
    KestroPlayerPrefs::SetInt(KEY_COUNT, count);
}

void InfoPackCoinFree::ResetCountBoughtPackToDay() {
    SetCountBoughtPackToDay(0);
}

void InfoPackCoinFree::BuyPackToDay() {
    // The cap keeps repeated calls from pushing the remaining turns below zero: with a maximum of
    // 3, a count of 3 stays 3.
    SetCountBoughtPackToDay(std::min(QUANTITY_MAX_TURN_BUY_COIN, CountBoughtPackToDay() + 1));
    // The hook is optional and runs after the count is stored, so it can already read the new
    // value.
    if (BUY_PACK_COIN_FREE) BUY_PACK_COIN_FREE();
}

std::int64_t InfoPackCoinFree::TimeNextPack() {
    // Answers 0 when no time has been stored yet.
    return KestroPlayerPrefs::GetLong(KEY_TIME_NEXT, 0);
}

std::string InfoPackCoinFree::GetStringTurn() {
    // Shows turns left over the maximum: with a maximum of 3 and one bought, the text is "2/3".
    return fmt::format("{0}/{1}", QUANTITY_MAX_TURN_BUY_COIN - CountBoughtPackToDay(),
                       QUANTITY_MAX_TURN_BUY_COIN);
}
