/*
 * Shows the offers still worth buying, with store prices and the bundle's contents, and applies
 * what a purchase grants. LoadData copies the packs from the shop data, subscribes once, then runs
 * InitPrice, InitUI and InitRewards. Later the store's ready event repeats InitPrice and the
 * purchase event repeats InitUI, so the popup follows changes without being reopened. Purchase
 * callbacks work through the SDK manager and saved keys, not through the popup's fields.
 */
#include "game/flow/UIPopupRemoveAds.h"

#include "game/flow/RemoveAdsBundle.h"
#include "game/flow/UIHomeManager.h"
#include "game/foundation/HelperTool.h"
#include "game/foundation/KestroEventManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/DataSystem.h"
#include "game/meta/UIResourceItem.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"

REGISTER_COMPONENT(UIPopupRemoveAds);
INVOKABLE(UIPopupRemoveAds, ClickBuyNoAds);
INVOKABLE(UIPopupRemoveAds, ClickBuyNoAdsBanner);
INVOKABLE(UIPopupRemoveAds, ClickBuyNoAdsVIP);

using Kestro::Monetization::Iap::IAPController;
using Kestro::Monetization::Iap::ProductInfo;
using Kestro::SDK::KestroEventManager;
using Kestro::SDK::KestroSDKManager;

namespace {
IAPController* Store() {
    KestroSDKManager* sdk = KestroSDKManager::Instance();
    return sdk ? sdk->IAPManager() : nullptr;
}

// Cells from the entries in order: each filled one shown, the rest hidden; no entries leave them as they are.
void FillCells(const std::vector<Ref<UIResourceItem>>& cells, const std::vector<ItemPackage>& entries) {
    if (entries.empty()) return;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        UIResourceItem* cell = cells[i].get();
        if (!cell) continue;
        // With four cells and two entries, cells 0 and 1 are filled and shown, and 2 and 3 are
        // hidden. Entries beyond the last cell are not displayed.
        const bool used = i < entries.size();
        cell->gameObject()->SetActive(used);
        if (used) HelperTool::FillDataResourceItem(cell, &entries[i]);
    }
}

// Writes the offer's key once; false when it was written before.
bool FirstTime(const char* key) {
    if (KestroPlayerPrefs::GetBool(key)) return false;
    // Set before the caller grants anything, so a repeated answer for the same offer gets false
    // and grants nothing more.
    KestroPlayerPrefs::SetBool(key, true);
    return true;
}
} // namespace

void UIPopupRemoveAds::Visit(Archive& a) {
    UIBase::Visit(a);
    a("txtPriceNoAds", txtPriceNoAds);
    a("objPackNoAds", objPackNoAds);
    a("txtPriceNoAdsBanner", txtPriceNoAdsBanner);
    a("objPackNoAdsBanner", objPackNoAdsBanner);
    a("txtPriceNoAdsVIP", txtPriceNoAdsVIP);
    a("objPackNoAdsVIP", objPackNoAdsVIP);
    a("lstRewardsBooster", lstRewardsBooster);
    a("rwCurrency", rwCurrency);
}

void UIPopupRemoveAds::LoadData() {
    DataSystem* system = DataSystem::Instance();
    // Without a data system or shop data the three packs keep the values they had.
    if (const DataConfigShop* shop = system ? system->dataShop.get() : nullptr) {
        removeAds = shop->PackRemoveAds;
        removeAdsPack = shop->PackRemoveAdsPack;
        removeAdsBundle = shop->PackRemoveAdsBundle;
    }
    // LoadData can run at each opening, while the subscriptions last until OnDestroy; the flag
    // keeps them from piling up.
    if (!isInit) {
        if (IAPController* store = Store()) priceToken = store->onIapInitialized.Add(this, &UIPopupRemoveAds::InitPrice);
        // Kept as a member because StopListening in OnDestroy has to be given the same listener
        // that was registered here.
        noAdsListener = Action(this, &UIPopupRemoveAds::InitUI);
        KestroEventManager::StartListening(KestroSDKManager::EV_PURCHASED_NOADS, noAdsListener);
        isInit = true;
    }
    InitPrice(); // the store may be ready already
    InitUI();
    InitRewards();
}

// Each offer is hidden by its own goods or by any larger ones. Owning only the interstitial flag
// hides the first offer and leaves two; owning no-ads without VIP leaves just the VIP offer; VIP
// hides all three.
void UIPopupRemoveAds::InitUI() {
    KestroSDKManager* sdk = KestroSDKManager::Instance();
    const bool noAds = sdk && sdk->IsNoAds();
    const bool inter = KestroSDKManager::IsNoAdsInter();
    const bool vip = KestroSDKManager::IsNoAdsVIP();
    if (GameObject* o = objPackNoAds.get()) o->SetActive(!(inter || noAds || vip));
    if (GameObject* o = objPackNoAdsBanner.get()) o->SetActive(!(noAds || vip));
    if (GameObject* o = objPackNoAdsVIP.get()) o->SetActive(!vip);
    // This also runs from the purchase event, when the popup may already be off screen, so Hide is
    // called only while it is active.
    if (vip && gameObject()->activeInHierarchy()) Hide();
}

void UIPopupRemoveAds::InitRewards() {
    FillCells(rwCurrency, removeAdsBundle.GetPackRewardsCurrency());
    FillCells(lstRewardsBooster, removeAdsBundle.GetPackRewardsBooster());
}

void UIPopupRemoveAds::InitPrice() {
    IAPController* store = Store();
    // Until the store is ready the labels stay untouched; onIapInitialized then calls this again.
    if (!store || !store->IsInitialized()) return;
    if (Text* t = txtPriceNoAds.get()) t->SetText(store->GetLocalizedPrice(removeAds.InfoPack.ProductID));
    if (Text* t = txtPriceNoAdsBanner.get()) t->SetText(store->GetLocalizedPrice(removeAdsPack.InfoPack.ProductID));
    if (Text* t = txtPriceNoAdsVIP.get()) t->SetText(store->GetLocalizedPrice(removeAdsBundle.InfoPack.ProductID));
}

void UIPopupRemoveAds::ClickBuyNoAds() {
    // The callback captures nothing, so it stays valid if the popup is destroyed before the store
    // answers. The same holds for the other two offers.
    if (IAPController* store = Store())
        store->Purchase(removeAds.InfoPack.ProductID, [](const ProductInfo&) {
            if (!FirstTime(KEY_SAVE_ADS)) return;
            if (KestroSDKManager* sdk = KestroSDKManager::Instance()) sdk->SetNoAdsInter(true);
        });
}

// Has its own key, so an earlier purchase of the interstitial offer does not block this grant.
void UIPopupRemoveAds::ClickBuyNoAdsBanner() {
    if (IAPController* store = Store())
        store->Purchase(removeAdsPack.InfoPack.ProductID, [](const ProductInfo&) {
            if (!FirstTime(KEY_SAVE_ADS_PACK)) return;
            if (KestroSDKManager* sdk = KestroSDKManager::Instance()) sdk->SetNoAds(true);
        });
}

void UIPopupRemoveAds::ClickBuyNoAdsVIP() {
    IAPController* store = Store();
    if (!store) return;
    store->Purchase(removeAdsBundle.InfoPack.ProductID, [](const ProductInfo&) {
        if (!FirstTime(KEY_SAVE_ADS_VIP)) return;
        // VIP sets both flags, because the general no-ads flag is stored separately from the VIP
        // one. The flags come before the rewards, so they do not depend on whether the home screen
        // exists.
        if (KestroSDKManager* sdk = KestroSDKManager::Instance()) {
            sdk->SetNoAds(true);
            sdk->SetNoAdsVip(true);
        }
        // The bundle read now, not when the popup opened: the popup may be gone by the store's answer.
        if (UIHomeManager::Instance() && DataSystem::Instance())
            HelperTool::ReceiveAndShowRewardBasePackage(RemoveAdsBundle::Rewards());
        else
            RemoveAdsBundle::Owe();
    });
}

void UIPopupRemoveAds::OnDestroy() {
    // Undoes LoadData's subscriptions. Both listeners point at this object, so they have to go
    // before it does; hiding alone leaves them in place.
    if (isInit) {
        if (IAPController* store = Store()) store->onIapInitialized.Remove(priceToken);
        KestroEventManager::StopListening(KestroSDKManager::EV_PURCHASED_NOADS, noAdsListener);
        isInit = false;
    }
    UIBase::OnDestroy();
}
