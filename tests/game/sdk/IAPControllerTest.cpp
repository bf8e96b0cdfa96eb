// The purchase controller over the local store: refusals, answers by the profile's outcomes, later
// initialisation, restore, price texts, and purchases kept pending until their own request grants them.
#include "game/sdk/IAPController.h"
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "engine/prefs/AtomicFile.h"
#include "platform/profile/DeviceProfile.h"
#include "platform/store/Store.h"

#include <string>
#include <vector>

using namespace Kestro::Monetization::Iap;
using platform::DeviceProfile;
using platform::LocalStore;
using platform::StoreCall;

namespace {

// Frames the local store waits before it answers. Tests run kLatency + 1 frames when an answer
// must have arrived and kLatency - 1 when it must not have.
constexpr int kLatency = 3;

// Gives each test a loaded catalogue and a store with known outcomes, and records what the static
// purchase hooks report. A test builds its own controller with Make or MakeReady after the profile
// is set, because activating the controller is what starts the store.
class IAPControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // Only coin_pack_1 and coin_pack_2 are told to go wrong, so purchases of other products
        // are answered with success. Likewise only no_ads has its own price, which leaves
        // coin_pack_1 to show the store's default.
        DeviceProfile::Overlay({{"store",
                                 {{"latency_frames", kLatency},
                                  {"prices", {{"no_ads", "2,49 €"}}},
                                  {"outcomes", {{"coin_pack_1", "cancel"}, {"coin_pack_2", "fail"}}}}}});
        // The attempt and failure hooks are static members, so they are added before a controller
        // exists. The lambdas write into this fixture's vectors.
        attemptHook =
            IAPController::OnIapAttempt.Add([this](const std::string& id) { attempts.push_back(id); });
        IAPController::OnIapFailed.Add([this](const std::string& id, const std::string& reason) {
            failures.push_back(id + " " + reason);
        });
    }

    // Builds a controller whose store start is still unanswered: no frame runs here, so
    // IsInitialized stays false until the caller advances the frames. An empty configKey produces
    // a controller without a config.
    IAPController* Make(const std::string& configKey = IapConfig::kKey) {
        GameObject* go = GameObject::Create("IAPController");
        // The object is held inactive while the component is added, so that the config key is in
        // place when activation starts the store. Added to an active object, the controller would
        // start before SetKey had been called.
        go->SetActive(false);
        auto* c = go->AddComponent<IAPController>();
        c->iapConfig.SetKey(configKey);
        go->SetActive(true); // created: starts the store
        return c;
    }
    // Carries Make past the store's answer. The check is an EXPECT because ASSERT macros return
    // without a value and cannot be used in a function that returns a pointer.
    IAPController* MakeReady() {
        IAPController* c = Make();
        Frames(kLatency + 1);
        EXPECT_TRUE(c->IsInitialized());
        return c;
    }
    // Lists one entry for each purchase request that reached the store, so its size serves as the
    // number of charges. The filter matters because the store also records its initialisation
    // among the calls.
    static std::vector<StoreCall::Kind> Purchases() {
        std::vector<StoreCall::Kind> out;
        for (const StoreCall& call : platform::Store::Local()->Calls())
            if (call.kind == StoreCall::Kind::Purchase) out.push_back(call.kind);
        return out;
    }
    // The callback that records the products it receives.
    IAPController::SuccessCallback Recorder(std::vector<std::string>& got) {
        // The vector is captured by reference and must outlive the request, since the answer can
        // come several frames later. Separate vectors for separate requests show which callback
        // was run.
        return [&got](const ProductInfo& info) { got.push_back(info.ProductID); };
    }

    engine::EventToken attemptHook = 0;
    std::vector<std::string> attempts, failures;
};

// An empty config key stops the controller before its first store call. The capture opens before
// Make so that it covers activation as well as the frames after it, and the empty call list rules
// out even an initialisation request.
TEST_F(IAPControllerTest, WithoutConfigItLogsAndNeverStartsTheStore) {
    engine::LogCapture log;
    IAPController* c = Make("");
    Frames(kLatency + 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IAPController: IapConfig chưa được gán!"));
    EXPECT_FALSE(c->IsInitialized());
    EXPECT_TRUE(platform::Store::Local()->Calls().empty());
}

TEST_F(IAPControllerTest, InitialisationIsAnsweredLater) {
    struct Case {
        const char* init;
        bool ready;
        const char* line;
    } cases[] = {
        {"ok", true, "IAPController: In-App Purchasing initialized successfully."},
        {"fail", false,
         "IAPController: In-App Purchasing initialization failed. Reason: PurchasingUnavailable. Message: "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.init);
        // Each row starts from a reset engine, so the catalogue and the profile are loaded again.
        // Both must be in place before Make, which already starts the store with the row's init
        // outcome.
        engine::Engine::Reset();
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content"));
        DeviceProfile::Overlay({{"store", {{"latency_frames", kLatency}, {"init", k.init}}}});
        engine::LogCapture log;
        IAPController* c = Make();
        int raised = 0;
        c->onIapInitialized.Add([&] { ++raised; });
        // After two of the three latency frames neither outcome may have shown yet. The 13 frames
        // that follow bring the total to 15, well past the answer, which leaves room for a
        // repeated event to push raised above 1.
        Frames(kLatency - 1);
        EXPECT_FALSE(c->IsInitialized());
        Frames(kLatency + 10);
        EXPECT_EQ(c->IsInitialized(), k.ready);
        EXPECT_EQ(raised, k.ready ? 1 : 0);
        EXPECT_TRUE(log.Contains(k.ready ? engine::LogLevel::Info : engine::LogLevel::Error, k.line));
        // The price table is filled by a successful start alone: 15 products when ready, none
        // after a failure.
        EXPECT_EQ(c->InfoPricePackById.size(), k.ready ? 15u : 0u);
    }
}

// Each row fails a different check in Purchase: the first asks too early for a known product, the
// second asks a ready store for an unknown one. The refusal is not passed to the caller, so code
// that waits for its callback gets nothing.
TEST_F(IAPControllerTest, RefusalsAreLogLinesOnlyAndNeverReachTheStore) {
    struct Case {
        bool ready;
        const char* product;
        const char* error;
    } cases[] = {
        {false, "no_ads", "IAPController: Cannot initiate purchase, IAP is not initialized."},
        {true, "no_such_pack", "IAPController: Product with ID 'no_such_pack' not found in IapConfig."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.product);
        engine::Engine::Reset();
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content"));
        DeviceProfile::Overlay({{"store", {{"latency_frames", kLatency}}}});
        // In the row that is not ready, initialisation completes during the frames run after
        // Purchase. The empty result therefore also shows that an early request is dropped and not
        // queued until the store is ready.
        IAPController* c = k.ready ? MakeReady() : Make();
        engine::LogCapture log;
        std::vector<std::string> got;
        c->Purchase(k.product, Recorder(got));
        Frames(kLatency + 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k.error));
        EXPECT_FALSE(c->isPurchasing());
        EXPECT_TRUE(got.empty());
        EXPECT_TRUE(Purchases().empty());
    }
}

// Follows three requests from Purchase to the store's answer. A granted purchase raises the
// attempt hook twice, as in the two no_ads entries, while a refused one raises it once and adds a
// failure entry made of the id and the reason.
TEST_F(IAPControllerTest, OutcomesFromTheProfileReachTheCallerAndTheHooks) {
    struct Case {
        const char* product;
        bool granted;
        std::vector<std::string> attempts;
        std::vector<std::string> failures;
        const char* trace;
        const char* log;
    } cases[] = {
        {"no_ads",
         true,
         {"no_ads", "no_ads"},
         {},
         "purchase no_ads success",
         "IAPController: Successfully purchased product 'no_ads'."},
        {"coin_pack_1",
         false,
         {"coin_pack_1"},
         {"coin_pack_1 UserCancelled"},
         "purchase coin_pack_1 failed",
         "IAPController: Purchase of product 'coin_pack_1' failed. Reason: UserCancelled"},
        {"coin_pack_2",
         false,
         {"coin_pack_2"},
         {"coin_pack_2 PaymentDeclined"},
         "purchase coin_pack_2 failed",
         "IAPController: Purchase of product 'coin_pack_2' failed. Reason: PaymentDeclined. Message: The "
         "payment "
         "was declined."},
    };
    // One controller serves all the rows without a reset. A row can only pass if the previous
    // answer freed the controller for another request, and the transactions add up in row order
    // for the checks after the loop.
    IAPController* c = MakeReady();
    std::vector<std::string> failedEvent;
    // The controller's own failure event carries the same id and reason as the static hook, so
    // both are compared with the same expected list.
    c->onPurchaseFailed.Add(
        [&](const std::string& id, const std::string& r) { failedEvent.push_back(id + " " + r); });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.product);
        // The recorders live across rows, so they are emptied before each request to keep one
        // product's entries out of the next comparison.
        attempts.clear();
        failures.clear();
        failedEvent.clear();
        engine::LogCapture log;
        engine::TraceCapture trace;
        std::vector<ProductInfo> got;
        c->Purchase(k.product, [&](const ProductInfo& info) { got.push_back(info); });
        // The purchasing flag and the attempt line are set within the Purchase call itself, while
        // the outcome needs the frames below. The flag must drop on refusal as well as on success.
        EXPECT_TRUE(c->isPurchasing());
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Info,
                         std::string("IAPController: Attempting to purchase product: '") + k.product + "'"));
        Frames(kLatency + 1);
        EXPECT_FALSE(c->isPurchasing());
        ASSERT_EQ(got.size(), k.granted ? 1u : 0u);
        // The type and item checks fit no_ads, the only granted row. Another granted product would
        // need its own expected values here.
        if (k.granted) {
            EXPECT_EQ(got[0].ProductID, k.product);
            EXPECT_EQ(got[0].ProductType, platform::ProductType::NonConsumable);
            ASSERT_FALSE(got[0].items.empty());
            EXPECT_EQ(got[0].items[0].t, EItem::REMOVE_ADS);
        }
        EXPECT_EQ(attempts, k.attempts);
        EXPECT_EQ(failures, k.failures);
        EXPECT_EQ(failedEvent, k.failures);
        // The whole list is compared, so a request leaves exactly one attempt line and one outcome
        // line. Cancelled and declined purchases both trace as "failed"; the reason in the log
        // tells them apart.
        EXPECT_EQ(trace.Texts(),
                  (std::vector<std::string>{std::string("purchase ") + k.product + " attempt", k.trace}));
        EXPECT_TRUE(log.Contains(k.log));
        // The trace line carries the frame of the store's answer.
        EXPECT_EQ(trace.Lines().back().rfind(std::to_string(engine::Engine::TraceFrame() - 1) + " ", 0), 0u)
            << trace.Lines().back();
    }
    // Refused purchases are written down too, giving three records for three requests. Here a
    // cancellation and a decline have different states, unlike in the trace.
    auto transactions = LocalStore::ReadTransactions();
    ASSERT_EQ(transactions.size(), 3u);
    EXPECT_EQ(transactions[0].productId, "no_ads");
    EXPECT_EQ(transactions[0].state, "complete");
    EXPECT_EQ(transactions[1].state, "cancelled");
    EXPECT_EQ(transactions[2].state, "failed");
}

// Two requests are made before either is answered. The controller remembers one waiting callback,
// but both purchases reach the store, so the answer for coin_pack_3 finds no matching request. It
// has to be kept as pending, neither lost nor handed to the callback for no_ads_pack.
TEST_F(IAPControllerTest, ACallbackReceivesOnlyItsOwnProductAndTheOtherWaitsForItsRequest) {
    IAPController* c = MakeReady();
    std::vector<std::string> first, second, third;
    c->Purchase("coin_pack_3", Recorder(first));
    c->Purchase("no_ads_pack", Recorder(second)); // replaces the waiting request
    // Opened after both requests, so their attempt lines are left out and only the two outcomes
    // are compared.
    engine::TraceCapture trace;
    Frames(kLatency + 1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"no_ads_pack"});
    EXPECT_EQ(c->PendingPurchases(), std::vector<std::string>{"coin_pack_3"});
    EXPECT_EQ(trace.Texts(),
              (std::vector<std::string>{"purchase coin_pack_3 pending", "purchase no_ads_pack success"}));

    // The paid purchase goes to the next request for it, with no second charge.
    const auto charges = Purchases().size();
    engine::TraceCapture after;
    // A pending purchase is granted inside the Purchase call: third is filled before another frame
    // runs. No attempt is traced, no store call is added, and the replaced callback stays silent.
    c->Purchase("coin_pack_3", Recorder(third));
    EXPECT_EQ(third, std::vector<std::string>{"coin_pack_3"});
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(Purchases().size(), charges);
    EXPECT_TRUE(c->PendingPurchases().empty());
    EXPECT_EQ(after.Texts(), std::vector<std::string>{"purchase coin_pack_3 success"});
    // Running past the latency again would expose a late second delivery of the same purchase.
    Frames(kLatency + 1);
    EXPECT_EQ(third.size(), 1u);
    // Granting is what closes a transaction, so once both products have been handed over no record
    // may be left pending.
    for (const auto& t : LocalStore::ReadTransactions())
        EXPECT_EQ(t.state, "complete") << t.productId;
}

// A purchase counts as delivered only when the callback returns normally. The first run ends with
// a paid but ungranted product, and the second run has to find it in the transactions file.
TEST_F(IAPControllerTest, APurchaseLeftPendingByAFailedGrantIsDeliveredInTheNextRunOnRequest) {
    {
        IAPController* c = MakeReady();
        engine::LogCapture log;
        // The controller catches and logs the callback's exception and leaves the purchase
        // pending. Completing it at this point would lose a product that was paid for but not
        // received.
        c->Purchase("starter_pack", [](const ProductInfo&) { throw std::runtime_error("grant failed"); });
        Frames(kLatency + 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "grant failed"));
        EXPECT_EQ(c->PendingPurchases(), std::vector<std::string>{"starter_pack"});
    }
    ASSERT_EQ(LocalStore::ReadTransactions().size(), 1u);
    EXPECT_EQ(LocalStore::ReadTransactions()[0].state, "pending");

    // The next run: the store delivers it at start, with nobody waiting, so it stays pending.
    const auto folder = dataDir.Path();
    // The second run is pointed at the first run's folder, whose path was taken before the reset,
    // so the same transactions file is read. This must precede Make, because the store starts
    // there.
    engine::Engine::Reset();
    engine::Runtime::UseDataFolder(folder);
    ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content"));
    DeviceProfile::Overlay({{"store", {{"latency_frames", kLatency}}}});
    std::vector<std::string> earlier, got;
    IAPController* c = Make();
    // Opened before the frames that start the store, so it catches the pending line written when
    // the old purchase is delivered.
    engine::TraceCapture trace;
    Frames(kLatency + 1);
    ASSERT_TRUE(c->IsInitialized());
    EXPECT_EQ(trace.Texts(), std::vector<std::string>{"purchase starter_pack pending"});
    EXPECT_EQ(c->PendingPurchases(), std::vector<std::string>{"starter_pack"});

    c->Purchase("starter_pack", Recorder(got));
    EXPECT_EQ(got, std::vector<std::string>{"starter_pack"});
    // No purchase call was made in this run, so the grant came from the stored transaction and not
    // from a new charge.
    EXPECT_TRUE(Purchases().empty());
    EXPECT_EQ(LocalStore::ReadTransactions()[0].state, "complete");
}

TEST_F(IAPControllerTest, ADamagedTransactionsFileIsSetAsideKeepingWhatCanBeRead) {
    // Builds a well-formed pending record for starter_pack, varying only the transaction id. It is
    // the readable neighbour of a broken record in the first two rows.
    auto pending = [](const char* id) {
        return std::string(R"({"transaction_id":")") + id +
               R"(","product_id":"starter_pack","state":"pending","frame":3,"time":"","restored":false})";
    };
    // The broken record comes first in one row and last in the next, so reading must go on past it
    // and must keep what came before it. Records are numbered from 0. In the third row the top
    // level is an array, not an object, so nothing is kept.
    struct Case {
        std::string text;
        const char* aside;
        const char* logged;
        std::vector<std::string> kept;
    } cases[] = {
        {R"({"transactions":[{"frame":"soon"},)" + pending("T70") + "]}",
         ".corrupt",
         "record 0 skipped: \"frame\" is not a whole number",
         {"starter_pack"}},
        {R"({"transactions":[)" + pending("T80") + R"(,{"restored":1}]})",
         ".corrupt.1",
         "record 1 skipped: \"restored\" is not true or false",
         {"starter_pack"}},
        {R"([{"restored":1}])", ".corrupt.2", "is not readable", {}},
    };
    const auto file = dataDir / LocalStore::kTransactionsFile;
    // The rows share one data folder, and their order matters: each damaged file gets the next
    // free name, .corrupt, then .corrupt.1, then .corrupt.2, without overwriting the earlier ones.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        engine::Engine::Reset();
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content"));
        DeviceProfile::Overlay({{"store", {{"latency_frames", kLatency}}}});
        // Both files are written before MakeReady because the store reads its transactions as it
        // starts. The second stands for a temporary left by an interrupted write, and the start
        // must remove it.
        ASSERT_TRUE(engine::WriteFileAtomic(file, k.text));
        ASSERT_TRUE(engine::WriteFileAtomic(dataDir / ".store_transactions.json.tmp-1-0", "{"));
        engine::LogCapture log;
        IAPController* c = MakeReady();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k.logged));
        EXPECT_FALSE(std::filesystem::exists(dataDir / ".store_transactions.json.tmp-1-0"));
        std::string aside;
        ASSERT_TRUE(
            engine::ReadWholeFile(dataDir / (std::string(LocalStore::kTransactionsFile) + k.aside), aside));
        // The file set aside holds the original text unchanged, so the records that were skipped
        // can still be inspected.
        EXPECT_EQ(aside, k.text);
        EXPECT_EQ(c->PendingPurchases(), k.kept);

        // Purchases work, and a kept purchase goes to its request.
        std::vector<std::string> got;
        c->Purchase("coin_pack_3", Recorder(got));
        Frames(kLatency + 1);
        // No frames follow these requests, since a kept purchase is granted at once. It therefore
        // lands after coin_pack_3, which was bought and answered first.
        for (const std::string& product : k.kept)
            c->Purchase(product, Recorder(got));
        std::vector<std::string> expected{"coin_pack_3"};
        expected.insert(expected.end(), k.kept.begin(), k.kept.end());
        EXPECT_EQ(got, expected);
        for (const auto& t : LocalStore::ReadTransactions())
            EXPECT_EQ(t.state, "complete") << t.transactionId;
    }
}

// The row that is not ready uses a platform that supports restoring, so its refusal can only come
// from the missing initialisation. GooglePlay is ready and is refused for its platform alone.
TEST_F(IAPControllerTest, RestoreRunsOnApplePlatformsOnly) {
    struct Case {
        const char* platform;
        bool ready;
        const char* line;
    } cases[] = {
        {"AppleAppStore", false, "IAPController: Cannot restore purchases, IAP is not initialized."},
        {"GooglePlay", true, "IAPController: Restore purchases is not supported on this platform."},
        {"AppleAppStore", true, "IAPController: Restore purchases result: True"},
        {"MacAppStore", true, "IAPController: Restore purchases result: True"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.platform) + (k.ready ? " ready" : ""));
        engine::Engine::Reset();
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content"));
        DeviceProfile::Overlay({{"store", {{"latency_frames", kLatency}, {"platform", k.platform}}}});
        IAPController* c = k.ready ? MakeReady() : Make();
        engine::LogCapture log;
        c->RestorePurchases();
        Frames(kLatency + 1);
        EXPECT_TRUE(log.Contains(k.line));
    }
}

TEST_F(IAPControllerTest, ARestoredPurchaseWaitsForItsProductsRequest) {
    // Restoring needs an Apple platform, so this is set before the controller starts its store.
    DeviceProfile::Overlay({{"store", {{"platform", "AppleAppStore"}}}});
    IAPController* c = MakeReady();
    std::vector<std::string> bought, restored, other;
    c->Purchase("no_ads", Recorder(bought));
    Frames(kLatency + 1);
    // The request for coin_pack_4 is still waiting when the restore is asked for, so a restored
    // no_ads arrives beside a callback for another product. It becomes pending even though it was
    // already granted once.
    c->Purchase("coin_pack_4", Recorder(other));
    c->RestorePurchases();
    Frames(kLatency + 1);
    EXPECT_EQ(bought, std::vector<std::string>{"no_ads"});
    EXPECT_EQ(other, std::vector<std::string>{"coin_pack_4"}); // never handed "no_ads"
    EXPECT_EQ(c->PendingPurchases(), std::vector<std::string>{"no_ads"});
    const auto charges = Purchases().size();
    // Asking for the restored product grants it at once, and the unchanged number of charges shows
    // that the player does not pay twice.
    c->Purchase("no_ads", Recorder(restored));
    EXPECT_EQ(restored, std::vector<std::string>{"no_ads"});
    EXPECT_EQ(Purchases().size(), charges);
}

TEST_F(IAPControllerTest, PriceTextComesFromTheStoreOnceReady) {
    IAPController* c = Make();
    EXPECT_EQ(c->GetLocalizedPrice("no_ads"), "$2.99"); // the config's text until the store answers
    EXPECT_EQ(c->GetLocalizedPrice("nothing"), "??");
    std::vector<std::string> seen;
    // The listener asks for the price from inside the event, so store prices must be filled in
    // before onIapInitialized is raised. Otherwise it would still see "$2.99".
    c->onIapInitialized.Add([&] { seen.push_back(c->GetLocalizedPrice("no_ads")); });
    Frames(kLatency + 1);
    EXPECT_EQ(seen, std::vector<std::string>{"2,49 €"});
    EXPECT_EQ(c->GetLocalizedPrice("coin_pack_1"), "$0.99"); // the store's default
    EXPECT_EQ(c->GetLocalizedPrice("nothing"), "??");
    // An InfoPrice with nothing set gives a single question mark, whereas an id the controller
    // does not know gives two.
    EXPECT_EQ(InfoPrice{}.localizedPrice(), "?");
}

// Exceptions from both kinds of listener are contained: one thrown by the instance event must not
// spoil initialisation, and one thrown by the static hook must not stop the purchase that raised
// it.
TEST_F(IAPControllerTest, AThrowingListenerIsLoggedAndSkipped) {
    IAPController* c = Make();
    c->onIapInitialized.Add(std::function<void()>([] { throw std::runtime_error("listener broke"); }));
    IAPController::OnIapAttempt.Add(std::function<void(const std::string&)>(
        [](const std::string&) { throw std::runtime_error("hook broke"); }));
    engine::LogCapture log;
    Frames(kLatency + 1);
    ASSERT_TRUE(c->IsInitialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listener broke"));
    std::vector<std::string> got;
    c->Purchase("coin_pack_5", Recorder(got));
    Frames(kLatency + 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "hook broke"));
    EXPECT_EQ(got, std::vector<std::string>{"coin_pack_5"});
}

TEST_F(IAPControllerTest, ASecondControllerDestroysItselfAndLeavesTheStoreAlone) {
    IAPController* first = MakeReady();
    Make();
    // The frame gives the duplicate time to be destroyed. Instance must still be the first
    // controller, and the single store call is that controller's initialisation; a second start
    // would make it two.
    Frame();
    EXPECT_EQ(IAPController::Instance(), first);
    EXPECT_EQ(platform::Store::Local()->Calls().size(), 1u);
}

} // namespace
