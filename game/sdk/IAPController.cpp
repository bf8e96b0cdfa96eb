/*
 * Sells the configured products and turns store deliveries into journaled grants. Init loads the
 * journal and registers with the store, whose callbacks drive the rest. Purchase records the
 * waiting product and callback and starts the charge; ProcessPurchase later matches the delivery
 * to them, and a delivery that no request waits for is parked until Purchase asks for that
 * product. Both paths go through GrantOnce, which records what the callback changes, journals it,
 * writes the stores and closes the entry. The journal has one open slot, so an unfinished grant
 * must be finished before another can begin.
 */
#include "game/sdk/IAPController.h"

#include "engine/core/Guard.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/DurableWriter.h"
#include "game/sdk/KestroSDKManager.h"

#include <algorithm>
#include <utility>

namespace Kestro::Monetization::Iap {

REGISTER_COMPONENT(IAPController);

namespace {
const engine::StaticReset resetHooks([] {
    IAPController::OnIapAttempt.Clear();
    IAPController::OnIapFailed.Clear();
    IAPController::OnGrantStep = nullptr;
});

// Runs `f`, logging whatever it throws.
template <class F> bool Guarded(const std::string& what, F&& f) {
    return engine::RunGuarded("IAPController: " + what, std::forward<F>(f));
}

bool IsApple(platform::StorePlatform p) {
    return p == platform::StorePlatform::AppleAppStore || p == platform::StorePlatform::MacAppStore;
}
} // namespace

void IAPController::Awake() {
    MySingleton<IAPController>::Awake();
    // A second controller that the singleton did not keep stops here and never registers with the
    // store.
    if (Instance() != this) return;
    if (!iapConfig) {
        engine::Log::Error("IAPController: IapConfig chưa được gán!");
        return;
    }
    Init();
}

void IAPController::OnDestroy() {
    // Only a controller that reached the end of Init is registered, so a duplicate has nothing to
    // remove.
    if (listening) platform::Store::Instance().RemoveListener(this);
    listening = false;
}

void IAPController::Init() {
    const IapConfig* config = iapConfig.get();
    if (!config) return;
    platform::ConfigurationBuilder builder;
    for (const ProductInfo& info : config->GetProductId()) {
        // The same id is registered under both store names, so a delivery's store id can be looked
        // up in IapConfig directly.
        builder.AddProduct(
            info.ProductID, info.ProductType,
            {{platform::kGooglePlay, info.ProductID}, {platform::kMacAppStore, info.ProductID}});
    }
    // Must come before Initialize: the store's callbacks finish the open grant and check
    // transactions against the journal, which would otherwise still be empty.
    journal.Load();
    listening = true;
    platform::Store::Instance().Initialize(this, builder);
}

void IAPController::OnInitialized(platform::IStoreController* controller,
                                  platform::IExtensionProvider* extensions) {
    // A grant an earlier run left open is finished before the store delivers its pending purchases.
    FinishOpenGrant();
    storeController = controller;
    extensionProvider = extensions;
    engine::Log::Info("IAPController: In-App Purchasing initialized successfully.");
    GetAllPricePackage();
    // Comes last, so listeners find the store ready and the prices filled in. The guard keeps a
    // throwing listener from breaking into the store's callback.
    if (onIapInitialized.HasListeners()) Guarded("onIapInitialized", [this] { onIapInitialized.Invoke(); });
}

void IAPController::GetAllPricePackage() {
    InfoPricePackById = {};
    if (!storeController) {
        engine::Log::Error("storeController nullll ");
        return;
    }
    const IapConfig* config = iapConfig.get();
    if (!config) return;
    for (const ProductInfo& info : config->GetProductId()) {
        // A product the store lacks still gets an entry, without metadata, so its price reads "?"
        // and GetLocalizedPrice does not fall back to PriceSale.
        InfoPrice price;
        if (platform::Product* product = storeController->WithID(info.ProductID))
            price.Metadata = product->metadata;
        else
            engine::Log::Error("product null");
        InfoPricePackById[info.ProductID] = price;
    }
}

void IAPController::OnInitializeFailed(platform::InitializationFailureReason reason) {
    // An open grant needs only the journal and the game's own stores, so it is finished even when
    // the shop cannot be reached.
    FinishOpenGrant();
    engine::Log::Error("IAPController: In-App Purchasing initialization failed. Reason: " +
                       engine::EnumToString(reason));
}

void IAPController::OnInitializeFailed(platform::InitializationFailureReason reason,
                                       const std::string& message) {
    FinishOpenGrant();
    engine::Log::Error("IAPController: In-App Purchasing initialization failed. Reason: " +
                       engine::EnumToString(reason) + ". Message: " + message);
}

bool IAPController::Grant(const SuccessCallback& callback, const ProductInfo& info) {
    if (!callback) return true;
    return Guarded("the purchase callback of '" + info.ProductID + "'", [&] { callback(info); });
}

void IAPController::Step(std::string_view step) {
    if (OnGrantStep) OnGrantStep(step);
}

// Decides whether a transaction is new before its callback may run. A closed one is Granted; the
// one still open only has its writes tried again, without the callback. An empty id cannot be
// recognised and counts as new.
std::optional<IAPController::GrantResult> IAPController::Earlier(const std::string& transactionId) {
    if (transactionId.empty()) return std::nullopt;
    if (journal.Granted(transactionId)) {
        engine::Log::Info("IAPController: transaction " + transactionId + " was granted already");
        return GrantResult::Granted;
    }
    if (journal.Open() && journal.Open()->transactionId == transactionId)
        return FinishOpenGrant() ? GrantResult::Granted : GrantResult::Unfinished;
    return std::nullopt;
}

IAPController::GrantResult IAPController::GrantOnce(const SuccessCallback& callback, const ProductInfo& info,
                                                    const std::string& transactionId) {
    if (auto earlier = Earlier(transactionId)) return *earlier;
    // Begin would overwrite the open entry and lose the earlier grant's unwritten changes, so this
    // one is refused before its callback runs.
    if (!FinishOpenGrant()) {
        engine::Log::Error("IAPController: an earlier grant is not saved yet; '" + info.ProductID +
                           "' waits");
        return GrantResult::Refused;
    }
    GrantChanges changes;
    bool ran = false;
    {
        // Changes are recorded only while this scope lives. It ends before the changes are moved
        // into the journal entry, so later store writes are not recorded as part of the grant.
        PurchaseGrant::Scope recording(changes);
        ran = Grant(callback, info);
    }
    // A callback that threw after granting something is granted as far as it went.
    if (!ran && changes.Empty()) return GrantResult::Refused;
    journal.Begin(GrantEntry{transactionId, info.ProductID, std::move(changes), true});
    Step("journal");
    // On failure the entry stays open in the journal, and a later Earlier or FinishOpenGrant call
    // tries the writes again.
    if (!WriteStores(*journal.Open())) return GrantResult::Unfinished;
    journal.Close();
    Step("closed");
    // Comes after the stores are written, so the cached flag is refreshed from the new values.
    RefreshNoAdsFlag();
    return GrantResult::Granted;
}

// The id stands in for both product and transaction, so a repeated call with an id the journal
// holds as granted returns true without running the grant. It must not be empty, since an empty id
// is never recognised.
bool IAPController::GrantOutsideStore(const std::string& grantId, const std::function<void()>& grant) {
    ProductInfo info;
    info.ProductID = grantId;
    return GrantOnce([&grant](const ProductInfo&) { grant(); }, info, grantId) == GrantResult::Granted;
}

void IAPController::RefreshNoAdsFlag() {
    if (auto* sdk = Kestro::SDK::KestroSDKManager::Instance()) sdk->RefreshNoAds();
}

// Writes the entry to the inventory, then to the flags, and syncs to disk. A false return leaves
// the journal entry open, and calling again is how the grant is completed. For example, if a run
// stopped after the inventory was written, the next start finds the transaction id there, skips
// that store and writes only the flags.
bool IAPController::WriteStores(const GrantEntry& entry) {
    for (GrantStore store : {GrantStore::Inventory, GrantStore::Flags}) {
        // A store read back from disk may have its part already; one written in this run is written again.
        if (entry.live || !PurchaseGrant::Has(store, entry.transactionId)) {
            // The last argument is true only for an entry read back from disk, because the changes
            // of a live one are already in memory.
            if (!PurchaseGrant::Apply(store, entry.transactionId, entry.changes, !entry.live)) {
                engine::Log::Error("IAPController: the grant of " + entry.transactionId +
                                   " is not saved yet; it stays pending");
                return false;
            }
        }
        Step(store == GrantStore::Inventory ? "inventory" : "flags");
    }
    // The grant is on disk for good before the journal closes and the store hears of it.
    if (!engine::DurableWriter::Flush()) {
        engine::Log::Error("IAPController: the grant of " + entry.transactionId +
                           " could not be synced; it stays pending");
        return false;
    }
    Step("synced");
    return true;
}

// Returns true when nothing is open, so callers can use it as a check that the slot is free.
// Closing adds the id to the granted ones, so when the store delivers that transaction again,
// Earlier answers Granted and the store can complete it.
bool IAPController::FinishOpenGrant() {
    if (!journal.Open()) return true;
    const GrantEntry entry = *journal.Open();
    if (!entry.live)
        engine::Log::Info("IAPController: finishing the grant of '" + entry.productId + "' (" +
                          entry.transactionId + ") left open by an earlier run");
    if (!WriteStores(entry)) return false;
    journal.Close();
    Step("closed");
    RefreshNoAdsFlag();
    return true;
}

void IAPController::Purchase(const std::string& packageId, SuccessCallback callback) {
    if (!IsInitialized()) {
        engine::Log::Error("IAPController: Cannot initiate purchase, IAP is not initialized.");
        return;
    }
    const IapConfig* config = iapConfig.get();
    const ProductInfo* info = config ? config->GetProductId(packageId) : nullptr;
    if (!info) {
        engine::Log::Error("IAPController: Product with ID '" + packageId + "' not found in IapConfig.");
        return;
    }
    platform::Product* product = storeController->WithID(info->ProductID);

    // A purchase already paid for and not yet granted goes to this request instead of a new charge.
    auto pending = std::find(pendingPurchases.begin(), pendingPurchases.end(), info->ProductID);
    // The product is needed here too, because it has to be confirmed once the grant is done.
    if (pending != pendingPurchases.end() && product) {
        engine::Log::Info("IAPController: Successfully purchased product '" + info->ProductID + "'.");
        // Copied because `info` points into the config and the callback runs before the id is used
        // again.
        const ProductInfo granted = *info;
        const auto known = pendingTransactions.find(granted.ProductID);
        const std::string transactionId = known != pendingTransactions.end() ? known->second : "";
        if (GrantOnce(callback, granted, transactionId) != GrantResult::Granted) return; // stays pending
        // Searched again because the callback may have called Purchase and changed the vector,
        // which would leave the first iterator invalid.
        if (auto it = std::find(pendingPurchases.begin(), pendingPurchases.end(), granted.ProductID);
            it != pendingPurchases.end())
            pendingPurchases.erase(it);
        pendingTransactions.erase(granted.ProductID);
        // The product takes back the id stored when the purchase was parked, so the confirmation
        // goes with the transaction just granted.
        product->transactionID = transactionId;
        storeController->ConfirmPendingPurchase(product);
        Step("complete");
        return;
    }

    if (!product || !product->availableToPurchase) {
        engine::Log::Error("IAPController: Product '" + info->ProductID + "' is not available for purchase.");
        return;
    }
    // The request is recorded before InitiatePurchase, because ProcessPurchase or Failed may
    // answer it at once and both compare against waitingProductId.
    _isPurchasing = true;
    onPurchaseSuccess = std::move(callback);
    waitingProductId = info->ProductID;
    engine::Log::Info("IAPController: Attempting to purchase product: '" +
                      product->definition.storeProductId + "'");
    std::string id = info->ProductID;
    Guarded("the iap_attempt hook", [&] { OnIapAttempt.Invoke(id); });
    storeController->InitiatePurchase(product);
}

// Answers a delivery. Complete lets the store finish the transaction, so for a listed product it
// is returned only once the grant is in every store. Pending leaves the transaction open with the
// store.
platform::PurchaseProcessingResult IAPController::ProcessPurchase(platform::Product* product) {
    using platform::PurchaseProcessingResult;
    if (!product) return PurchaseProcessingResult::Complete;
    const std::string storeId = product->definition.storeProductId;
    const IapConfig* config = iapConfig.get();
    const ProductInfo* found = config ? config->GetProductId(storeId) : nullptr;
    if (!found) {
        // The request this delivery belongs to is released, or isPurchasing() would stay true with
        // nothing left to answer it.
        if (waitingProductId == storeId || waitingProductId == product->definition.id) {
            _isPurchasing = false;
            onPurchaseSuccess = nullptr;
            waitingProductId.clear();
        }
        engine::Log::Error(
            "IAPController: Purchase successful, but no package found in IapConfig with store ID: " +
            storeId);
        return PurchaseProcessingResult::Complete;
    }
    ProductInfo info = *found;
    const std::string transactionId = product->transactionID;
    // Delivered again after a run stopped before the store heard of its completion: never granted twice.
    if (auto earlier = Earlier(transactionId))
        return *earlier == GrantResult::Granted ? PurchaseProcessingResult::Complete
                                                : PurchaseProcessingResult::Pending;
    // Parks a delivery under its product id and remembers its transaction id, so that a later
    // Purchase can grant it under the same id. A product already in the list is not added twice.
    auto keepPending = [&] {
        if (std::find(pendingPurchases.begin(), pendingPurchases.end(), info.ProductID) ==
            pendingPurchases.end())
            pendingPurchases.push_back(info.ProductID);
        pendingTransactions.emplace(info.ProductID, transactionId);
        return PurchaseProcessingResult::Pending;
    };
    // No request waits for this product: keep it until the player asks for it.
    if (waitingProductId != info.ProductID) return keepPending();
    // The request is cleared before its callback runs, so a callback that starts another purchase
    // does not have the new request wiped afterwards.
    _isPurchasing = false;
    SuccessCallback callback = std::move(onPurchaseSuccess);
    onPurchaseSuccess = nullptr;
    waitingProductId.clear();
    engine::Log::Info("IAPController: Successfully purchased product '" + info.ProductID + "'.");
    Guarded("the iap_attempt hook", [&] { OnIapAttempt.Invoke(info.ProductID); });
    switch (GrantOnce(callback, info, transactionId)) {
    case GrantResult::Granted:
        return PurchaseProcessingResult::Complete;
    // Nothing was granted, so the delivery is parked and the next request's callback may run for
    // it.
    case GrantResult::Refused:
        return keepPending();
    // Not parked: the callback has already made its changes, and parking would hand the purchase
    // to another request. The open journal entry carries it to the end instead.
    case GrantResult::Unfinished:
        break;
    }
    return PurchaseProcessingResult::Pending;
}

void IAPController::OnPurchaseFailed(platform::Product* product, platform::PurchaseFailureReason reason) {
    Failed(product, engine::EnumToString(reason), {});
}

void IAPController::OnPurchaseFailed(platform::Product* product,
                                     const platform::PurchaseFailureDescription& description) {
    Failed(product, engine::EnumToString(description.reason), description.message);
}

void IAPController::Failed(platform::Product* product, const std::string& reason,
                           const std::string& message) {
    std::string id =
        product && !product->definition.id.empty() ? product->definition.id : std::string("unknown");
    // A failure without a product cannot be matched, so it ends whatever request is waiting.
    // Otherwise only the waiting product's own failure does: while "pack_a" waits, a failure of
    // "pack_b" leaves it waiting.
    if (!product || waitingProductId == id) {
        _isPurchasing = false;
        onPurchaseSuccess = nullptr;
        waitingProductId.clear();
    }
    std::string text = "IAPController: Purchase of product '" + id + "' failed. Reason: " + reason;
    if (!message.empty()) text += ". Message: " + message;
    engine::Log::Warning(text);
    Guarded("the iap_failed hook", [&] { OnIapFailed.Invoke(id, reason); });
    // The failed request is already cleared here, so a listener may start a new purchase.
    if (onPurchaseFailed.HasListeners())
        Guarded("onPurchaseFailed", [&] { onPurchaseFailed.Invoke(id, reason); });
}

void IAPController::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Log::Error("IAPController: Cannot restore purchases, IAP is not initialized.");
        return;
    }
    // The extension provider is set only by OnInitialized, so the check above has to come first.
    platform::IAppleExtensions* apple = extensionProvider->GetAppleExtensions();
    if (!IsApple(platform::Store::Instance().Platform()) || !apple) {
        engine::Log::Warning("IAPController: Restore purchases is not supported on this platform.");
        return;
    }
    engine::Log::Info("IAPController: Attempting to restore purchases...");
    // The callback captures nothing and calls only static functions, so it does not need this
    // controller to be alive when the answer comes.
    apple->RestoreTransactions([](bool result, const std::string& error) {
        std::string text = result ? "True" : "False";
        if (!error.empty()) text += " (" + error + ")";
        engine::Log::Info("IAPController: Restore purchases result: " + text);
        RefreshNoAdsFlag();
    });
}

std::string IAPController::GetLocalizedPrice(const std::string& packageId) const {
    if (auto it = InfoPricePackById.find(packageId); it != InfoPricePackById.end())
        return it->second.localizedPrice();
    const IapConfig* config = iapConfig.get();
    const ProductInfo* info = config ? config->GetProductId(packageId) : nullptr;
    if (info && !info->PriceSale.empty()) return info->PriceSale;
    return "??";
}

void IAPController::GrantReward(const ProductInfo&) {}

} // namespace Kestro::Monetization::Iap
