#pragma once
// The in-app purchase controller: registers the IapConfig products with the store, answers purchase
// requests through the caller's success callback, restores purchases on Apple platforms and tells
// listeners when the store is ready. It never grants goods itself; a purchase is confirmed to the store
// only after the success callback of its own product ran, so one that arrives with no such callback
// waiting stays pending and goes to the next request for that product.
#include "game/foundation/Singleton.h"
#include "game/sdk/IapConfig.h"
#include "platform/store/Store.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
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

    bool IsInitialized() const { return storeController && extensionProvider; }
    bool isPurchasing() const { return _isPurchasing; }

    void Init() override;
    void Purchase(const std::string& packageId, SuccessCallback onPurchaseSuccess);
    void RestorePurchases();
    // The store's price text once the store is ready ("?" for a product it lacks); before that the
    // product's PriceSale; "??" for a product IapConfig does not list.
    std::string GetLocalizedPrice(const std::string& packageId) const;
    void GrantReward(const ProductInfo& package);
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
    // Runs the callback; false (logged) when it threw.
    static bool Grant(const SuccessCallback& callback, const ProductInfo& info);
    void Failed(platform::Product* product, const std::string& reason, const std::string& message);

    bool _isPurchasing = false;
    SuccessCallback onPurchaseSuccess; // the callback of the request in progress
    std::string waitingProductId;      // its product
    std::vector<std::string> pendingPurchases;
    bool listening = false;
};

} // namespace Kestro::Monetization::Iap
