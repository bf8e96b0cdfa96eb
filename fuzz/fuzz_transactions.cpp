// The store's transactions file (store_transactions.json) as the local store reads it at initialisation,
// then the purchases it delivers again and a new purchase, whose id continues from the ids read.
#include "FuzzSupport.h"
#include "engine/core/MainThread.h"
#include "platform/profile/DeviceProfile.h"
#include "platform/store/Store.h"

namespace {

// Completes every purchase at once.
class Listener : public platform::IStoreListener {
public:
    void OnInitialized(platform::IStoreController*, platform::IExtensionProvider*) override {}
    void OnInitializeFailed(platform::InitializationFailureReason) override {}
    void OnInitializeFailed(platform::InitializationFailureReason, const std::string&) override {}
    platform::PurchaseProcessingResult ProcessPurchase(platform::Product*) override {
        return platform::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(platform::Product*, platform::PurchaseFailureReason) override {}
    void OnPurchaseFailed(platform::Product*, const platform::PurchaseFailureDescription&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FreshEngine();
    platform::DeviceProfile::Overlay({{"store", {{"latency_frames", 0}}}});
    fuzz::WriteBytes(fuzz::DataDir() / platform::LocalStore::kTransactionsFile, data, size);
    Listener listener;
    platform::ConfigurationBuilder builder;
    builder.AddProduct("no_ads", platform::ProductType::NonConsumable);
    builder.AddProduct("coin_pack_1", platform::ProductType::Consumable);
    {
        platform::LocalStore store;
        store.Initialize(&listener, builder);
        engine::MainThread::Drain();
        store.InitiatePurchase(store.WithID("coin_pack_1"));
        engine::MainThread::Drain();
        store.RestoreTransactions(nullptr);
        engine::MainThread::Drain();
        store.RemoveListener(&listener);
    }
    platform::LocalStore::ReadTransactions();
    engine::MainThread::Clear();
    return 0;
}
