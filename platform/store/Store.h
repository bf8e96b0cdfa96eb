#pragma once
// The app store behind in-app purchases. The local implementation answers later, through the main-thread
// queue at a frame fixed by the profile's store/latency_frames; store/init and store/outcomes choose the
// answers. It keeps its transactions in the data folder's store_transactions.json, delivers purchases
// left pending at the next initialisation, and writes the trace lines "purchase PRODUCT attempt|success|
// failed|pending".
#include "engine/core/Text.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class InitializationFailureReason {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2
};

enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

// What the listener answers to a delivered purchase: Complete confirms it, Pending keeps it open until
// ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

// Where the app runs, as far as the store is concerned (profile store/platform).
enum class StorePlatform { GooglePlay = 0, AppleAppStore = 1, MacAppStore = 2 };

// Store names of the per-store ids.
inline constexpr const char* kGooglePlay = "GooglePlay";
inline constexpr const char* kAppleAppStore = "AppleAppStore";
inline constexpr const char* kMacAppStore = "MacAppStore";

struct ProductDefinition {
    std::string id;
    std::string storeProductId;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string isoCurrencyCode;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    std::string transactionID; // of the purchase being delivered, else empty
    bool hasReceipt = false;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

// Products to register: id, kind and the id under each store (a store missing from the map uses the id).
class ConfigurationBuilder {
public:
    struct Entry {
        std::string id;
        ProductType type = ProductType::Consumable;
        std::map<std::string, std::string> storeIds;
    };
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type,
                                     std::map<std::string, std::string> storeIds = {});
    const std::vector<Entry>& Products() const { return products; }

private:
    std::vector<Entry> products;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The product by id or per-store id, or null.
    virtual Product* WithID(const std::string& id) = 0;
    virtual std::vector<Product*> All() = 0;
    virtual void InitiatePurchase(Product* product) = 0;
    virtual void ConfirmPendingPurchase(Product* product) = 0;
};

class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    // Delivers the owned non-consumables and subscriptions again through ProcessPurchase, then answers.
    virtual void RestoreTransactions(std::function<void(bool success, const std::string& error)> done) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    virtual IAppleExtensions* GetAppleExtensions() = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(Product* product) = 0;
    virtual void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) = 0;
    virtual void OnPurchaseFailed(Product* product, const PurchaseFailureDescription& description) = 0;
};

// One line of store_transactions.json.
struct StoreTransaction {
    std::string transactionId;
    std::string productId;
    std::string state; // "pending", "complete", "cancelled", "failed"
    long frame = 0;
    std::string time;
    bool restored = false;
};

// Every call the store was asked, in order (tests).
struct StoreCall {
    enum class Kind { Initialize, Purchase, Confirm, Restore };
    Kind kind = Kind::Initialize;
    std::string productId;
};

class IStore {
public:
    virtual ~IStore() = default;
    // Starts the connection; the listener hears OnInitialized or OnInitializeFailed later.
    virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) = 0;
    // Forgets the listener: answers still in flight are dropped (call it before the listener dies).
    virtual void RemoveListener(IStoreListener* listener) = 0;
    virtual StorePlatform Platform() const = 0;
};

class LocalStore : public IStore,
                   public IStoreController,
                   public IExtensionProvider,
                   public IAppleExtensions {
public:
    LocalStore();
    ~LocalStore() override;

    void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) override;
    void RemoveListener(IStoreListener* listener) override;
    StorePlatform Platform() const override;

    Product* WithID(const std::string& id) override;
    std::vector<Product*> All() override;
    void InitiatePurchase(Product* product) override;
    void ConfirmPendingPurchase(Product* product) override;

    IAppleExtensions* GetAppleExtensions() override { return this; }
    void RestoreTransactions(std::function<void(bool success, const std::string& error)> done) override;

    const std::vector<StoreCall>& Calls() const { return calls; }
    // The readable transactions kept in the file (read back from it; unreadable records are logged).
    static std::vector<StoreTransaction> ReadTransactions();
    static constexpr const char* kTransactionsFile = "store_transactions.json";
    // The serial of the last transaction id handed out.
    static constexpr const char* kSerialFile = "store_transactions.last";

private:
    // Runs `action` at the main-thread drain `frames` frames from now, unless this store died first.
    void Later(int frames, std::function<void(LocalStore&)> action);
    void Deliver(Product& product, const std::string& transactionId);
    void Notify(const char* what, const std::function<void(IStoreListener&)>& call);
    std::string NewTransaction(const std::string& productId, const std::string& state, bool restored);
    void SetState(const std::string& transactionId, const std::string& state);
    void Save();
    // Reads the transactions at initialisation: stale temporaries removed, a damaged file set aside
    // with its readable records kept.
    void Open();
    int Latency() const;

    std::shared_ptr<LocalStore*> self; // the answers in flight hold it weakly
    IStoreListener* listener = nullptr;
    bool initialized = false;
    std::vector<std::unique_ptr<Product>> products;
    std::vector<StoreTransaction> transactions;
    long lastSerial = 0;
    std::vector<StoreCall> calls;
};

class Store {
public:
    // The service in use: a LocalStore unless another was installed.
    static IStore& Instance();
    static void Install(std::unique_ptr<IStore> store);
    // The local implementation when it is the one in use, else null.
    static LocalStore* Local();
    // A fresh LocalStore (static reset).
    static void Reset();
};

} // namespace platform

template <> struct engine::EnumNames<platform::ProductType> {
    static constexpr std::pair<platform::ProductType, const char*> table[] = {
        {platform::ProductType::Consumable, "Consumable"},
        {platform::ProductType::NonConsumable, "NonConsumable"},
        {platform::ProductType::Subscription, "Subscription"},
    };
};

template <> struct engine::EnumNames<platform::InitializationFailureReason> {
    static constexpr std::pair<platform::InitializationFailureReason, const char*> table[] = {
        {platform::InitializationFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
        {platform::InitializationFailureReason::NoProductsAvailable, "NoProductsAvailable"},
        {platform::InitializationFailureReason::AppNotKnown, "AppNotKnown"},
    };
};

template <> struct engine::EnumNames<platform::PurchaseFailureReason> {
    static constexpr std::pair<platform::PurchaseFailureReason, const char*> table[] = {
        {platform::PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
        {platform::PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
        {platform::PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
        {platform::PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
        {platform::PurchaseFailureReason::UserCancelled, "UserCancelled"},
        {platform::PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
        {platform::PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
        {platform::PurchaseFailureReason::Unknown, "Unknown"},
    };
};

template <> struct engine::EnumNames<platform::StorePlatform> {
    static constexpr std::pair<platform::StorePlatform, const char*> table[] = {
        {platform::StorePlatform::GooglePlay, "GooglePlay"},
        {platform::StorePlatform::AppleAppStore, "AppleAppStore"},
        {platform::StorePlatform::MacAppStore, "MacAppStore"},
    };
};
