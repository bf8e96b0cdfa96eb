// The local store answers at the profile's latency, by the profile's outcomes, keeps its transactions in
// store_transactions.json and writes the purchase trace lines.
#include "EngineFixture.h"
#include "engine/core/Trace.h"
#include "engine/prefs/AtomicFile.h"
#include "platform/profile/DeviceProfile.h"
#include "platform/store/Store.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Turns each store callback into one line of text in arrival order, so a test can compare a whole
// exchange, and an extra or repeated callback shows up as an extra entry.
struct RecordingListener : IStoreListener {
    std::vector<std::string> heard;
    // Stays null until the store reports success, which is how InitStore tells that initialisation
    // worked.
    IStoreController* controller = nullptr;
    // What ProcessPurchase returns: Complete ends the purchase at once, Pending leaves it open
    // until ConfirmPendingPurchase.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;

    void OnInitialized(IStoreController* c, IExtensionProvider*) override {
        controller = c;
        heard.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason r) override {
        heard.push_back("init failed " + engine::EnumToString(r));
    }
    // Writes the same text as the shorter overload, so the expected strings hold whichever one the
    // store calls; the message is dropped.
    void OnInitializeFailed(InitializationFailureReason r, const std::string&) override {
        heard.push_back("init failed " + engine::EnumToString(r));
    }
    PurchaseProcessingResult ProcessPurchase(Product* p) override {
        heard.push_back("process " + p->definition.id);
        return answer;
    }
    void OnPurchaseFailed(Product* p, PurchaseFailureReason r) override {
        // A failure may come without a product, which is written as "-".
        heard.push_back("failed " + (p ? p->definition.id : std::string("-")) + " " +
                        engine::EnumToString(r));
    }
    void OnPurchaseFailed(Product* p, const PurchaseFailureDescription& d) override {
        heard.push_back("failed " + (p ? p->definition.id : std::string("-")) + " " +
                        engine::EnumToString(d.reason));
    }
};

constexpr int kLatency = 4;

class LocalStoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Only "gems" has a price and "vip" has no outcome, which leaves the defaults for the
        // tests to observe.
        DeviceProfile::Overlay(
            {{"store",
              {{"latency_frames", kLatency},
               {"prices", {{"gems", "1,99 €"}}},
               {"outcomes", {{"gems", "success"}, {"cancelled", "cancel"}, {"broken", "fail"}}}}}});
    }
    // Only "vip" has a store id of its own for Google Play, so lookups by either id can be
    // compared.
    ConfigurationBuilder Builder() {
        ConfigurationBuilder b;
        b.AddProduct("gems", ProductType::Consumable)
            .AddProduct("cancelled", ProductType::Consumable)
            .AddProduct("broken", ProductType::Consumable)
            .AddProduct("vip", ProductType::NonConsumable, {{kGooglePlay, "vip.android"}});
        return b;
    }
    // Steps one frame past the latency so the answer has arrived on return. The store is given the
    // listener's address, so the listener must stay alive while answers can still reach it.
    void InitStore(RecordingListener& l) {
        Store::Instance().Initialize(&l, Builder());
        Frames(kLatency + 1);
        ASSERT_NE(l.controller, nullptr);
    }
    // Returns after the outcome has been delivered, so callers can look at the listener, trace and
    // transactions straight away. The product id must be one from Builder.
    void Buy(RecordingListener& l, const std::string& id) {
        l.controller->InitiatePurchase(l.controller->WithID(id));
        Frames(kLatency + 1);
    }
};

TEST_F(LocalStoreTest, InitialisationIsAnsweredAtTheLatencyByTheProfile) {
    struct Case {
        const char* init;
        const char* heard;
    } cases[] = {{"ok", "initialized"}, {"fail", "init failed PurchasingUnavailable"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.init);
        // Starts each case with a store that has not initialised yet; the init outcome is put in
        // the profile before Initialize is called.
        Store::Reset();
        DeviceProfile::Overlay({{"store", {{"init", c.init}}}});
        RecordingListener l;
        Store::Instance().Initialize(&l, Builder());
        // Brackets the latency of 4: silent after 3 frames, answered by frame 5.
        Frames(kLatency - 1);
        EXPECT_TRUE(l.heard.empty());
        Frames(2);
        EXPECT_EQ(l.heard, std::vector<std::string>{c.heard});
        // The store was given the address of l, which dies at the end of this iteration, so it is
        // taken out first.
        Store::Instance().RemoveListener(&l);
    }
}

TEST_F(LocalStoreTest, ProductsCarryStoreIdsAndProfilePrices) {
    RecordingListener l;
    InitStore(l);
    EXPECT_EQ(l.controller->All().size(), 4u);
    EXPECT_EQ(l.controller->WithID("gems")->metadata.localizedPriceString, "1,99 €");
    // No price is set for this product in the profile, so the default price shows.
    EXPECT_EQ(l.controller->WithID("broken")->metadata.localizedPriceString, "$0.99");
    EXPECT_EQ(l.controller->WithID("vip")->definition.storeProductId, "vip.android");
    // The product's own id and its store id lead to the same Product object, not to two copies.
    EXPECT_EQ(l.controller->WithID("vip.android"), l.controller->WithID("vip"));
    EXPECT_EQ(l.controller->WithID("nothing"), nullptr);
}

TEST_F(LocalStoreTest, PurchaseOutcomesComeFromTheProfileWithTraceAndTransactions) {
    struct Case {
        const char* product;
        const char* heard;
        const char* trace;
        const char* state;
    } cases[] = {
        {"gems", "process gems", "purchase gems success", "complete"},
        {"cancelled", "failed cancelled UserCancelled", "purchase cancelled failed", "cancelled"},
        {"broken", "failed broken PaymentDeclined", "purchase broken failed", "failed"},
        {"vip", "process vip", "purchase vip success", "complete"}, // no outcome given: success
    };
    RecordingListener l;
    InitStore(l);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        l.heard.clear();
        // Capturing starts before the purchase because the "attempt" line is written first, ahead
        // of the outcome line.
        engine::TraceCapture trace;
        l.controller->InitiatePurchase(l.controller->WithID(c.product));
        Frames(kLatency - 1);
        EXPECT_TRUE(l.heard.empty());
        Frames(2);
        EXPECT_EQ(l.heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(trace.Texts(),
                  (std::vector<std::string>{std::string("purchase ") + c.product + " attempt", c.trace}));
        auto transactions = LocalStore::ReadTransactions();
        ASSERT_FALSE(transactions.empty());
        // Transactions of earlier cases stay in the list, so the newest one is read from the back.
        EXPECT_EQ(transactions.back().productId, c.product);
        EXPECT_EQ(transactions.back().state, c.state);
    }
}

TEST_F(LocalStoreTest, APendingPurchaseSurvivesARestartUntilConfirmed) {
    {
        RecordingListener l;
        l.answer = PurchaseProcessingResult::Pending;
        InitStore(l);
        engine::TraceCapture trace;
        Buy(l, "gems");
        EXPECT_EQ(trace.Texts().back(), "purchase gems pending");
        // A second charge is refused while one waits.
        Buy(l, "gems");
        EXPECT_EQ(l.heard.back(), "failed gems ExistingPurchasePending");
        Store::Instance().RemoveListener(&l);
    }
    // The refused second purchase leaves no record, so only the waiting one is there.
    ASSERT_EQ(LocalStore::ReadTransactions().size(), 1u);
    EXPECT_EQ(LocalStore::ReadTransactions()[0].state, "pending");

    Store::Reset(); // the next run
    RecordingListener l;
    // Answering Pending again keeps the redelivered purchase open, so that the explicit
    // confirmation below is what completes it.
    l.answer = PurchaseProcessingResult::Pending;
    InitStore(l);
    // The waiting purchase is delivered again without a new request, and only after the listener
    // has heard "initialized".
    EXPECT_EQ(l.heard, (std::vector<std::string>{"initialized", "process gems"}));
    engine::TraceCapture trace;
    l.controller->ConfirmPendingPurchase(l.controller->WithID("gems"));
    // No frame is stepped after the confirmation, so the trace line and the new state have to be
    // there when the call returns.
    EXPECT_EQ(trace.Texts(), std::vector<std::string>{"purchase gems success"});
    EXPECT_EQ(LocalStore::ReadTransactions()[0].state, "complete");

    // Confirmed purchases are not delivered again.
    Store::Reset();
    RecordingListener again;
    InitStore(again);
    EXPECT_EQ(again.heard, std::vector<std::string>{"initialized"});
}

TEST_F(LocalStoreTest, RestoreDeliversOwnedNonConsumablesOnly) {
    RecordingListener l;
    InitStore(l);
    Buy(l, "gems");
    Buy(l, "vip");
    // Drops the deliveries of the two purchases, leaving only what the restore brings.
    l.heard.clear();
    bool answered = false;
    bool ok = false;
    // The restore is called on LocalStore, so the cast holds only while the current store instance
    // is one.
    static_cast<LocalStore&>(Store::Instance()).RestoreTransactions([&](bool success, const std::string&) {
        answered = true;
        ok = success;
    });
    Frames(kLatency + 1);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(ok);
    EXPECT_EQ(l.heard, std::vector<std::string>{"process vip"});
    auto transactions = LocalStore::ReadTransactions();
    // Two purchases plus one restore make 3: restoring "vip" adds a record marked as restored and
    // does not rewrite the purchase's own.
    ASSERT_EQ(transactions.size(), 3u);
    EXPECT_TRUE(transactions.back().restored);
    EXPECT_EQ(transactions.back().state, "complete");
}

TEST_F(LocalStoreTest, AListenerThatThrowsIsLoggedAndTheStoreGoesOn) {
    // Only ProcessPurchase is replaced; initialisation is still recorded, so InitStore works as
    // usual.
    struct Throwing : RecordingListener {
        PurchaseProcessingResult ProcessPurchase(Product*) override { throw std::runtime_error("boom"); }
    } l;
    InitStore(l);
    engine::LogCapture log;
    engine::TraceCapture trace;
    Buy(l, "gems");
    // The exception must not escape the frame step inside Buy; its text goes to the error log
    // instead.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(trace.Texts().back(), "purchase gems pending"); // not confirmed: nothing was granted
}

TEST_F(LocalStoreTest, AnswersInFlightAreDroppedForARemovedListener) {
    RecordingListener l;
    Store::Instance().Initialize(&l, Builder());
    // The listener is removed before any frame runs, while the initialisation answer is still
    // waiting.
    Store::Instance().RemoveListener(&l);
    Frames(kLatency + 2);
    EXPECT_TRUE(l.heard.empty());
}

TEST_F(LocalStoreTest, TransactionIdsNeverRepeatEvenAfterTheFileIsDamaged) {
    std::vector<std::string> ids;
    {
        RecordingListener l;
        InitStore(l);
        Buy(l, "gems");
        Buy(l, "gems");
        // The ids are copied now because the file is overwritten with broken text further down.
        for (const auto& t : LocalStore::ReadTransactions())
            ids.push_back(t.transactionId);
        Store::Instance().RemoveListener(&l);
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    // The text stops in the middle of an array, so it cannot be parsed as JSON.
    ASSERT_TRUE(engine::WriteFileAtomic(dataDir / LocalStore::kTransactionsFile, "{\"transactions\": [{"));

    Store::Reset();
    RecordingListener l;
    InitStore(l);
    Buy(l, "gems");
    const auto after = LocalStore::ReadTransactions();
    // The damaged file counts as holding no records, so the new purchase stands alone in it.
    ASSERT_EQ(after.size(), 1u);
    // The records that held the earlier ids are gone, so a number counted afresh from the file's
    // contents could repeat one of them.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), after[0].transactionId), ids.end()) << after[0].transactionId;
    Store::Instance().RemoveListener(&l);
}

// Ids read back from the files that are too large to continue from are passed over, so the next id is
// still one past the highest usable one.
TEST_F(LocalStoreTest, TransactionIdsTooLargeToContinueFromArePassedOver) {
    struct Case {
        std::vector<std::string> ids;
        std::string serialFile; // store_transactions.last; empty: none
        std::string next;
    };
    // Ids are signed 64-bit numbers after a "T". Twenty nines do not fit, and 9223372036854775807
    // fits but has no successor, so both are passed over and T3 leads to T4. 9223372036854775806
    // can still be followed once. In the last case the serial file is the oversized one, so T2
    // leads to T3.
    const Case cases[] = {
        {{"T3", "T99999999999999999999"}, "", "T4"},
        {{"T3", "T9223372036854775807"}, "", "T4"},
        {{"T9223372036854775806"}, "", "T9223372036854775807"},
        {{"T2"}, "99999999999999999999", "T3"},
    };
    for (const Case& c : cases) {
        std::string records;
        for (const auto& id : c.ids)
            records += std::string(records.empty() ? "" : ",") + R"({"transaction_id": ")" + id +
                       R"(", "product_id": "gems", "state": "complete"})";
        ASSERT_TRUE(engine::WriteFileAtomic(dataDir / LocalStore::kTransactionsFile,
                                            "{\"transactions\": [" + records + "]}"));
        // A serial file left by the previous case would raise the next id: a 4 kept from the first
        // case would make the second give T5 instead of T4.
        std::filesystem::remove(dataDir / LocalStore::kSerialFile);
        if (!c.serialFile.empty())
            ASSERT_TRUE(engine::WriteFileAtomic(dataDir / LocalStore::kSerialFile, c.serialFile));
        // The files are in place before the reset, so the new store starts from them as a fresh
        // run would.
        Store::Reset();
        RecordingListener l;
        InitStore(l);
        Buy(l, "gems");
        const auto after = LocalStore::ReadTransactions();
        // The seeded records, oversized ids included, are kept and the purchase adds one: two
        // seeded ids give 3.
        ASSERT_EQ(after.size(), c.ids.size() + 1);
        EXPECT_EQ(after.back().transactionId, c.next) << c.ids.back();
        Store::Instance().RemoveListener(&l);
    }
}

} // namespace
