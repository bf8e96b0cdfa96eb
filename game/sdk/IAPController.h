#pragma once
// The in-app purchase controller: registers the IapConfig products with the store, answers purchase
// requests through the caller's success callback, restores purchases on Apple platforms and tells
// listeners when the store is ready. It never grants goods itself; a purchase is confirmed to the store
// only after the success callback of its own product ran, so one that arrives with no such callback
// waiting stays pending and goes to the next request for that product. Each delivered transaction is
// granted once: the grant's changes are journaled, written to each store with the transaction's id, and
// only then is the store told it is complete; a grant cut short is finished at the next start.
#include "game/foundation/Singleton.h"
#include "game/sdk/GrantJournal.h"
#include "game/sdk/IapConfig.h"
#include "platform/store/Store.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestro::Monetization::Iap {

// A product's price text: the store's localized one once there is metadata, else `priceDefault`.
struct InfoPrice {
    std::string priceDefault = "?";
    std::optional<platform::ProductMetadata> Metadata;
    std::string localizedPrice() const { return Metadata ? Metadata->localizedPriceString : priceDefault; }
};

class IAPController : public MySingleton<IAPController>, public platform::IStoreListener {
public:
    COMPONENT_TYPE(IAPController)
    using SuccessCallback = std::function<void(const ProductInfo&)>;

    void Visit(Archive& a) override { a("iapConfig", iapConfig); }

    AssetRef<IapConfig> iapConfig;
    platform::IStoreController* storeController = nullptr;
    platform::IExtensionProvider* extensionProvider = nullptr;
    Event<> onIapInitialized;
    Event<const std::string&, const std::string&> onPurchaseFailed; // product id, reason name
    std::map<std::string, InfoPrice> InfoPricePackById;

    // Analytics hooks: "iap_attempt" with the product id, "iap_failed" with the id and the reason name.
    static inline Event<const std::string&> OnIapAttempt;
    static inline Event<const std::string&, const std::string&> OnIapFailed;
    // Test seam: called after each step of a grant ("journal", "inventory", "flags", "closed", and
    // "complete" after a pending purchase is confirmed); a throw there stops the grant as a kill would.
    static inline std::function<void(std::string_view step)> OnGrantStep;

    bool IsInitialized() const { return storeController && extensionProvider; }
    bool isPurchasing() const { return _isPurchasing; }

    void Init() override;
    void Purchase(const std::string& packageId, SuccessCallback onPurchaseSuccess);
    void RestorePurchases();
    // The store's price text once the store is ready ("?" for a product it lacks); before that the
    // product's PriceSale; "??" for a product IapConfig does not list.
    std::string GetLocalizedPrice(const std::string& packageId) const;
    void GrantReward(const ProductInfo& package);
    // Grants what no store delivery carries (goods an earlier purchase left owed) exactly once, journaled
    // like a purchase under `grantId`, which names that grant for good. False when it was not saved; the
    // caller may try again later.
    bool GrantOutsideStore(const std::string& grantId, const std::function<void()>& grant);
    void GetAllPricePackage();

    // Product ids of purchases delivered by the store and not yet granted, oldest first.
    const std::vector<std::string>& PendingPurchases() const { return pendingPurchases; }
    // The product whose request waits for an answer, or empty.
    const std::string& WaitingProductId() const { return waitingProductId; }

    void OnInitialized(platform::IStoreController* controller,
                       platform::IExtensionProvider* extensions) override;
    void OnInitializeFailed(platform::InitializationFailureReason reason) override;
    void OnInitializeFailed(platform::InitializationFailureReason reason,
                            const std::string& message) override;
    platform::PurchaseProcessingResult ProcessPurchase(platform::Product* product) override;
    void OnPurchaseFailed(platform::Product* product, platform::PurchaseFailureReason reason) override;
    void OnPurchaseFailed(platform::Product* product,
                          const platform::PurchaseFailureDescription& description) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class GrantResult {
        Granted,   // every store has it: the store may complete it
        Refused,   // nothing granted: it stays pending for a later request
        Unfinished // granted in memory, not yet in every store: it stays pending and is never re-granted
    };
    // Runs the callback; false (logged) when it threw.
    static bool Grant(const SuccessCallback& callback, const ProductInfo& info);
    static void Step(std::string_view step);
    // Grants the delivered transaction once through the callback (see the class comment).
    GrantResult GrantOnce(const SuccessCallback& callback, const ProductInfo& info,
                          const std::string& transactionId);
    // The answer for a transaction granted before or still being finished; none for a new one.
    std::optional<GrantResult> Earlier(const std::string& transactionId);
    // Writes the journal's open entry to the stores that lack it and closes it; false when a store
    // could not be written.
    bool FinishOpenGrant();
    bool WriteStores(const GrantEntry& entry);
    void Failed(platform::Product* product, const std::string& reason, const std::string& message);
    // The SDK root's cached no-ads flag follows what a grant or a restore wrote.
    static void RefreshNoAdsFlag();

    bool _isPurchasing = false;
    SuccessCallback onPurchaseSuccess; // the callback of the request in progress
    std::string waitingProductId;      // its product
    std::vector<std::string> pendingPurchases;
    std::map<std::string, std::string> pendingTransactions; // product id -> its pending transaction
    GrantJournal journal;
    bool listening = false;
};

} // namespace Kestro::Monetization::Iap
