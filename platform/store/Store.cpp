/*
 * Plays an in-app store from local files and the device profile. Initialize reads the saved
 * transactions at once, then a delayed action builds the products, tells the listener and delivers
 * purchases still pending. A purchase is written as pending, handed to the listener's
 * ProcessPurchase, and becomes complete through its return value or a later
 * ConfirmPendingPurchase. Purchases and restores are also answered through the main-thread queue,
 * so they see the listener, products and transactions as they are by then. Changes to transactions
 * rewrite their file, while the last serial number has a file of its own.
 */
#include "platform/store/Store.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Trace.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "platform/profile/DeviceProfile.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

namespace {
// Created on first use. Installing or resetting destroys the previous store, so references and
// pointers to it must not be kept beyond that.
std::unique_ptr<IStore>& Current() {
    static std::unique_ptr<IStore> current = std::make_unique<LocalStore>();
    return current;
}
const engine::StaticReset resetStore([] { Store::Reset(); });

using Json = nlohmann::ordered_json;

std::filesystem::path TransactionsPath() {
    return engine::DataFolder::Path() / LocalStore::kTransactionsFile;
}

std::filesystem::path SerialPath() {
    return engine::DataFolder::Path() / LocalStore::kSerialFile;
}

// The number of a transaction id "T<n>", or 0. A number from LONG_MAX up was never handed out (the next
// id would not fit) and reads as 0 too.
long Serial(const std::string& transactionId) {
    if (transactionId.size() < 2 || transactionId[0] != 'T') return 0;
    constexpr long kLimit = std::numeric_limits<long>::max();
    long n = 0;
    for (std::size_t i = 1; i < transactionId.size(); ++i) {
        if (transactionId[i] < '0' || transactionId[i] > '9') return 0;
        const int digit = transactionId[i] - '0';
        // Tested before the multiplication, because signed overflow is undefined. It holds n * 10
        // + digit to at most LONG_MAX - 1, which leaves room for the next id. "T41" passes through
        // 4 and ends at 41.
        if (n > (kLimit - 1 - digit) / 10) return 0;
        n = n * 10 + digit;
    }
    return n;
}

// One record of the file; false with `why` when a member has the wrong type or the id is missing.
bool ReadRecord(const Json& j, StoreTransaction& t, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    // Reads an optional text member: a missing one leaves the default in place and counts as
    // success, while one of another type fails. The returns below use the comma operator to set
    // the reason and yield false in one statement.
    auto text = [&](const char* name, std::string& out) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        if (!it->is_string()) return why = std::string("\"") + name + "\" is not text", false;
        out = it->get<std::string>();
        return true;
    };
    if (!text("transaction_id", t.transactionId) || !text("product_id", t.productId) ||
        !text("state", t.state) || !text("time", t.time))
        return false;
    if (auto it = j.find("frame"); it != j.end()) {
        if (!it->is_number_integer()) return why = "\"frame\" is not a whole number", false;
        t.frame = it->get<long>();
    }
    if (auto it = j.find("restored"); it != j.end()) {
        if (!it->is_boolean()) return why = "\"restored\" is not true or false", false;
        t.restored = it->get<bool>();
    }
    // The id is the one member a record cannot do without, since SetState finds transactions by
    // it. On failure the record may be half filled, so the caller has to drop it.
    if (t.transactionId.empty()) return why = "no \"transaction_id\"", false;
    return true;
}

// The readable records of the file; `damaged` says whether anything in it could not be read.
std::vector<StoreTransaction> ParseTransactions(const std::string& text, bool& damaged) {
    std::vector<StoreTransaction> out;
    damaged = false;
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value. The
    // tests that follow depend on their order: contains comes before operator[], which on a
    // non-const object would add the missing member.
    auto json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("transactions") ||
        !json["transactions"].is_array()) {
        damaged = true;
        engine::Log::Error(std::string("Store: ") + LocalStore::kTransactionsFile + " is not readable");
        return out;
    }
    std::size_t index = 0;
    for (const auto& j : json["transactions"]) {
        StoreTransaction t;
        std::string why;
        if (ReadRecord(j, t, why)) {
            out.push_back(std::move(t));
        } else {
            damaged = true;
            engine::Log::Error(std::string("Store: ") + LocalStore::kTransactionsFile + " record " +
                               std::to_string(index) + " skipped: " + why);
        }
        // Counted for skipped records too, so the number in the log is the position in the file,
        // starting at 0.
        ++index;
    }
    return out;
}

// Counts down by posting itself again, one step for each run of the queued action. With frames at
// 2 there are three posts: one that leads to 1, one that leads to 0, and the action itself. Even 0
// or a negative count goes through the queue, so the action does not run inside the caller.
void PostAfter(int frames, std::function<void()> action) {
    if (frames <= 0) {
        engine::MainThread::Post(std::move(action));
        return;
    }
    engine::MainThread::Post(
        [frames, action = std::move(action)]() mutable { PostAfter(frames - 1, std::move(action)); });
}

void TracePurchase(const std::string& productId, const char* what) {
    engine::Trace::Emit("purchase " + productId + " " + what);
}

const char* StoreName(StorePlatform platform) {
    switch (platform) {
    case StorePlatform::AppleAppStore:
        return kAppleAppStore;
    case StorePlatform::MacAppStore:
        return kMacAppStore;
    case StorePlatform::GooglePlay:
        break;
    }
    // Google Play is also the answer for a value outside the enum.
    return kGooglePlay;
}
} // namespace

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type,
                                                       std::map<std::string, std::string> storeIds) {
    products.push_back(Entry{id, type, std::move(storeIds)});
    return *this;
}

// The shared pointer holds the store's own address and serves as its sign of life: it goes away
// with the store, and weak pointers to it then stop locking.
LocalStore::LocalStore() : self(std::make_shared<LocalStore*>(this)) {}

LocalStore::~LocalStore() = default;

int LocalStore::Latency() const {
    return DeviceProfile::Value<int>("store/latency_frames", 30);
}

// A name the enum does not know falls back to Google Play, as does a missing one.
StorePlatform LocalStore::Platform() const {
    auto name = DeviceProfile::Value<std::string>("store/platform", kGooglePlay);
    return engine::EnumFromString<StorePlatform>(name).value_or(StorePlatform::GooglePlay);
}

// The queued action keeps only a weak pointer, so it is dropped quietly if the store has been
// replaced by the time it runs. Actions get the store as a parameter and should use that instead
// of capturing this.
void LocalStore::Later(int frames, std::function<void(LocalStore&)> action) {
    std::weak_ptr<LocalStore*> weak = self;
    PostAfter(frames, [weak, action = std::move(action)] {
        if (auto alive = weak.lock()) action(**alive);
    });
}

// The listener is looked up when the call is made, so after RemoveListener the answers still in
// the queue reach nobody.
void LocalStore::Notify(const char* what, const std::function<void(IStoreListener&)>& call) {
    if (!listener) return;
    engine::RunGuarded(std::string("Store: the listener's ") + what, [&] { call(*listener); });
}

void LocalStore::Initialize(IStoreListener* newListener, const ConfigurationBuilder& builder) {
    calls.push_back({StoreCall::Kind::Initialize, {}});
    listener = newListener;
    // Runs before the delayed part, so the saved transactions are in memory by the time pending
    // ones are looked for. It also discards the list held until now in favour of the file's.
    Open();
    // Copied because the builder belongs to the caller and may be gone when the action runs.
    auto entries = builder.Products();
    Later(Latency(), [entries](LocalStore& store) {
        if (!store.listener) return;
        if (DeviceProfile::Value<std::string>("store/init", "ok") != "ok") {
            store.Notify("initialisation failure", [](IStoreListener& l) {
                l.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable,
                                     "The store is not reachable.");
            });
            return;
        }
        const char* storeName = StoreName(store.Platform());
        // Destroys the products of an earlier initialisation, so pointers from WithID or All hold
        // only until the next successful one.
        store.products.clear();
        for (const auto& entry : entries) {
            auto product = std::make_unique<Product>();
            product->definition.id = entry.id;
            auto it = entry.storeIds.find(storeName);
            // A product without an id for the current platform is known to the store by its
            // general id.
            product->definition.storeProductId = it != entry.storeIds.end() ? it->second : entry.id;
            product->definition.type = entry.type;
            product->metadata.localizedPriceString =
                DeviceProfile::Value<std::string>("store/prices/" + entry.id, "$0.99");
            product->metadata.localizedTitle = entry.id;
            product->metadata.isoCurrencyCode = "USD";
            store.products.push_back(std::move(product));
        }
        // Set before the listener is told, and the listener is told before any pending purchase
        // arrives, so it can rely on the store and its products during ProcessPurchase.
        store.initialized = true;
        store.Notify("initialisation", [&store](IStoreListener& l) { l.OnInitialized(&store, &store); });
        // Purchases left pending by an earlier run are delivered again.
        std::vector<StoreTransaction> pending;
        // Collected into a copy first, because Deliver runs listener code that may start changes
        // to the transactions while this loop goes over them. A pending record whose product is no
        // longer offered is left as it is.
        for (const auto& t : store.transactions)
            if (t.state == "pending") pending.push_back(t);
        for (const auto& t : pending)
            if (Product* product = store.WithID(t.productId)) store.Deliver(*product, t.transactionId);
    });
}

// Removes the listener only if it is still the current one, so an old owner leaving late does not
// silence its successor.
void LocalStore::RemoveListener(IStoreListener* old) {
    if (listener == old) listener = nullptr;
}

// Accepts the general id or the platform's id; the first match in the order of the builder's
// entries wins.
Product* LocalStore::WithID(const std::string& id) {
    for (auto& p : products)
        if (p->definition.id == id || p->definition.storeProductId == id) return p.get();
    return nullptr;
}

std::vector<Product*> LocalStore::All() {
    std::vector<Product*> all;
    for (auto& p : products)
        all.push_back(p.get());
    return all;
}

void LocalStore::InitiatePurchase(Product* product) {
    // The id is kept instead of the pointer, since the products may be rebuilt before the answer.
    // A null product is recorded as "-" and goes the same way as an unknown one.
    std::string id = product ? product->definition.id : std::string("-");
    calls.push_back({StoreCall::Kind::Purchase, id});
    TracePurchase(id, "attempt");
    Later(Latency(), [id](LocalStore& store) {
        Product* p = store.initialized ? store.WithID(id) : nullptr;
        if (!p) {
            TracePurchase(id, "failed");
            // Here p is null, so listeners must cope with a failure that names no product.
            store.Notify("purchase failure", [p](IStoreListener& l) {
                l.OnPurchaseFailed(p, PurchaseFailureReason::ProductUnavailable);
            });
            return;
        }
        // One pending purchase blocks another of the same product until it is completed. The
        // refusal adds no transaction, unlike a cancelled or declined purchase.
        for (const auto& t : store.transactions) {
            if (t.productId == id && t.state == "pending") {
                TracePurchase(id, "failed");
                store.Notify("purchase failure", [p](IStoreListener& l) {
                    l.OnPurchaseFailed(p, PurchaseFailureReason::ExistingPurchasePending);
                });
                return;
            }
        }
        auto outcome = DeviceProfile::Value<std::string>("store/outcomes/" + id, "success");
        if (outcome == "cancel") {
            store.NewTransaction(id, "cancelled", false);
            TracePurchase(id, "failed");
            store.Notify("purchase failure", [p](IStoreListener& l) {
                l.OnPurchaseFailed(p, PurchaseFailureReason::UserCancelled);
            });
        } else if (outcome == "success") {
            // Written as pending before the listener hears of it, so that a run ending in the
            // middle of delivery leaves a record for the next Initialize to deliver again.
            store.Deliver(*p, store.NewTransaction(id, "pending", false));
        } else {
            // Any outcome other than "cancel" and "success" counts as a declined payment, a
            // misspelt one included.
            store.NewTransaction(id, "failed", false);
            TracePurchase(id, "failed");
            PurchaseFailureDescription description{id, PurchaseFailureReason::PaymentDeclined,
                                                   "The payment was declined."};
            store.Notify("purchase failure",
                         [p, description](IStoreListener& l) { l.OnPurchaseFailed(p, description); });
        }
    });
}

void LocalStore::Deliver(Product& product, const std::string& transactionId) {
    product.transactionID = transactionId;
    product.hasReceipt = true;
    // Stays Pending unless the listener returns something else. With no listener the purchase is
    // therefore not completed and remains for a later delivery.
    auto result = PurchaseProcessingResult::Pending;
    Notify("purchase delivery", [&](IStoreListener& l) { result = l.ProcessPurchase(&product); });
    if (result == PurchaseProcessingResult::Complete) {
        SetState(transactionId, "complete");
        TracePurchase(product.definition.id, "success");
    } else {
        TracePurchase(product.definition.id, "pending");
    }
}

void LocalStore::ConfirmPendingPurchase(Product* product) {
    std::string id = product ? product->definition.id : std::string("-");
    calls.push_back({StoreCall::Kind::Confirm, id});
    // The id that Deliver put on the product picks the exact transaction. If it is empty, the
    // first pending one of that product is taken.
    const std::string transactionId = product ? product->transactionID : std::string();
    for (auto& t : transactions) {
        if (t.productId == id && t.state == "pending" &&
            (transactionId.empty() || t.transactionId == transactionId)) {
            SetState(t.transactionId, "complete");
            TracePurchase(id, "success");
            return;
        }
    }
    engine::Log::Warning("Store: no pending purchase of '" + id + "' to confirm");
}

void LocalStore::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
    calls.push_back({StoreCall::Kind::Restore, {}});
    Later(Latency(), [done = std::move(done)](LocalStore& store) {
        if (!store.initialized) {
            if (done) done(false, "The store is not initialised.");
            return;
        }
        // The products are gathered before any delivery, because NewTransaction appends to the
        // list being walked. Each product is taken once: bought as T1 and restored as T2, it has
        // two complete records but gives one new delivery. Consumables are left out.
        std::vector<std::string> owned;
        for (const auto& t : store.transactions) {
            Product* p = store.WithID(t.productId);
            if (t.state != "complete" || !p || p->definition.type == ProductType::Consumable) continue;
            if (std::find(owned.begin(), owned.end(), t.productId) == owned.end())
                owned.push_back(t.productId);
        }
        for (const auto& id : owned) {
            // A restore makes a new pending transaction, marked restored, and goes through Deliver
            // like a purchase, so the listener has to complete it as well.
            if (Product* p = store.WithID(id)) store.Deliver(*p, store.NewTransaction(id, "pending", true));
        }
        // Comes after the deliveries, so the listener has seen the restored products by then. It
        // reports true even when nothing was owned.
        if (done) engine::RunGuarded("Store: the restore answer", [&] { done(true, ""); });
    });
}

std::string LocalStore::NewTransaction(const std::string& productId, const std::string& stateName,
                                       bool restored) {
    // Ids never repeat: the last one handed out is kept apart from the transactions, which may be lost.
    for (const auto& known : transactions)
        lastSerial = std::max(lastSerial, Serial(known.transactionId));
    ++lastSerial;
    std::string error;
    // The number is stored before the transaction, so a stop between the two writes leaves a gap
    // in the ids and not a repeat. A failed write is logged and the transaction goes ahead.
    if (!engine::WriteFileAtomic(SerialPath(), std::to_string(lastSerial), &error))
        engine::Log::Error("Store: cannot write " + std::string(kSerialFile) + ": " + error);
    StoreTransaction t;
    t.transactionId = "T" + std::to_string(lastSerial);
    t.productId = productId;
    t.state = stateName;
    t.frame = engine::Engine::TraceFrame();
    t.time = engine::Clock::UtcNow().ToIso8601();
    t.restored = restored;
    transactions.push_back(t);
    Save();
    return t.transactionId;
}

// Changes the records with this id and saves the whole list; an unknown id changes nothing but
// still writes the file.
void LocalStore::SetState(const std::string& transactionId, const std::string& stateName) {
    for (auto& t : transactions)
        if (t.transactionId == transactionId) t.state = stateName;
    Save();
}

void LocalStore::Save() {
    Json list = Json::array();
    for (const auto& t : transactions) {
        list.push_back(Json{{"transaction_id", t.transactionId},
                            {"product_id", t.productId},
                            {"state", t.state},
                            {"frame", t.frame},
                            {"time", t.time},
                            {"restored", t.restored}});
    }
    std::string error;
    if (!engine::WriteFileAtomic(TransactionsPath(), Json{{"transactions", list}}.dump(2), &error))
        engine::Log::Error("Store: cannot write " + std::string(kTransactionsFile) + ": " + error);
}

// Reads what is on disk, not the list in memory. A missing or unreadable file gives an empty list,
// and damaged records are skipped without moving the file aside as Open does.
std::vector<StoreTransaction> LocalStore::ReadTransactions() {
    std::string text;
    if (!std::filesystem::exists(TransactionsPath()) || !engine::ReadWholeFile(TransactionsPath(), text))
        return {};
    bool damaged = false;
    return ParseTransactions(text, damaged);
}

void LocalStore::Open() {
    transactions.clear();
    const std::filesystem::path path = TransactionsPath();
    engine::RemoveStaleTempFiles(path);
    engine::RemoveStaleTempFiles(SerialPath());
    std::string text;
    // Read ahead of the transactions, because the returns below would skip it. The file holds bare
    // digits, so "41" is read as "T41"; other content gives 0, and max keeps the number from going
    // down.
    if (std::filesystem::exists(SerialPath()) && engine::ReadWholeFile(SerialPath(), text))
        lastSerial = std::max(lastSerial, Serial("T" + text));
    if (!std::filesystem::exists(path)) return;
    std::string error;
    if (!engine::ReadWholeFile(path, text, &error)) {
        engine::Log::Error(std::string("Store: cannot read ") + kTransactionsFile + ": " + error);
        return;
    }
    bool damaged = false;
    transactions = ParseTransactions(text, damaged);
    if (!damaged) return;
    // The damaged file is kept for a look; what could be read of it, pending purchases among them, stays.
    const std::filesystem::path aside = engine::SetAsideDamaged(path, &error);
    if (aside.empty()) {
        engine::Log::Error(std::string("Store: cannot move the damaged ") + kTransactionsFile +
                           " aside: " + error);
        return;
    }
    engine::Log::Warning(std::string("Store: the damaged ") + kTransactionsFile + " was moved to " +
                         aside.filename().string() + "; " + std::to_string(transactions.size()) +
                         " readable transactions kept");
    // Writes a fresh file from the records that could be read, now that the damaged one has been
    // moved out of the way.
    Save();
}

IStore& Store::Instance() {
    return *Current();
}

void Store::Install(std::unique_ptr<IStore> store) {
    // Null brings back a LocalStore, so Instance has a store to return.
    Current() = store ? std::move(store) : std::make_unique<LocalStore>();
}

// Null when the installed store is of another type, so callers must check before using it.
LocalStore* Store::Local() {
    return dynamic_cast<LocalStore*>(Current().get());
}

void Store::Reset() {
    Current() = std::make_unique<LocalStore>();
}

} // namespace platform
