// A purchase stopped at any step of its grant, as a kill would stop it, is granted exactly once after
// the next start: the starter pack writes both stores (items in the enciphered one, its flag in the
// plain one), delivered to a waiting request or confirmed from pending.
#include "StoreRunTest.h"
#include "engine/content/Catalog.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/SlowDisk.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/DataSystem.h"
#include "game/meta/PlayerData.h"
#include "game/meta/ShopPack.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/profile/DeviceProfile.h"
#include "platform/store/Store.h"

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

using Kestro::Monetization::Iap::GrantJournal;
using Kestro::Monetization::Iap::IAPController;
using Kestro::Monetization::Iap::ProductInfo;
using Kestro::SDK::KestroSDKManager;

namespace {

struct Killed {};

class PurchaseOnceTest : public StoreRunTest {
protected:
    // One run of the game up to a ready store and loaded player data.
    void Start() { BootToReadyStore(); }
    // A kill: memory is dropped, unsaved store changes with it, and the game starts again.
    void Restart(const std::filesystem::path& folder) {
        engine::Engine::Reset();
        engine::Runtime::UseDataFolder(folder);
        Start();
    }
    static StarterPack* MakePack() {
        auto* pack = GameObject::Create("Starter")->AddComponent<StarterPack>();
        pack->LoadData();
        return pack;
    }
    static std::map<EItem, std::int64_t> Counts() {
        std::map<EItem, std::int64_t> out;
        for (int t = 0; t < static_cast<int>(EItem::MAX_ITEM); ++t)
            out[static_cast<EItem>(t)] = PlayerData::Instance()->GetItem(static_cast<EItem>(t)).quantity();
        return out;
    }
    static void KillAt(const std::string& step) {
        IAPController::OnGrantStep = [step](std::string_view at) {
            if (at == step) throw Killed{};
        };
    }
};

TEST_F(PurchaseOnceTest, AGrantStoppedAtAnyStepIsGrantedOnceAfterTheNextStart) {
    struct Case {
        bool pending; // confirmed from pending rather than delivered to the waiting request
        const char* step;
    } cases[] = {
        {false, "journal"}, {false, "inventory"}, {false, "flags"}, {false, "closed"}, {false, ""},
        {true, "journal"},  {true, "inventory"},  {true, "flags"},  {true, "closed"},  {true, "complete"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.pending ? "pending " : "delivered ") + k.step);
        testsupport::TempDir folder; // a fresh install
        Restart(folder.Path());
        const auto before = Counts();
        ASSERT_FALSE(StarterPackController::IsBoughtPack());
        StarterPack* pack = MakePack();
        std::map<EItem, std::int64_t> expected = before;
        for (const ItemPackage& reward : pack->pack.GetPackReward())
            expected[reward.type] += reward.quantity;
        ASSERT_NE(expected, before);

        if (k.pending) {
            // Another request replaces the pack's, so the paid pack waits for the next one.
            pack->BuyPack();
            Store()->Purchase("coin_pack_3", nullptr);
            Frames(kLatency + 2);
            ASSERT_EQ(Store()->PendingPurchases(), std::vector<std::string>{"starter_pack"});
            KillAt(k.step);
            if (*k.step)
                EXPECT_THROW(pack->BuyPack(), Killed);
            else
                pack->BuyPack();
        } else {
            KillAt(k.step);
            pack->BuyPack();
            Frames(kLatency + 2);
        }
        EXPECT_EQ(Counts(), expected); // granted in this run

        Restart(folder.Path());
        EXPECT_EQ(Counts(), expected);
        EXPECT_TRUE(StarterPackController::IsBoughtPack());
        EXPECT_TRUE(Store()->PendingPurchases().empty());
        for (const auto& t : platform::LocalStore::ReadTransactions())
            EXPECT_EQ(t.state, "complete") << t.transactionId << " " << t.productId;
        std::string text;
        ASSERT_TRUE(engine::ReadWholeFile(folder / GrantJournal::kFileName, text));
        EXPECT_TRUE(nlohmann::json::parse(text).at("open").is_null());

        // A further start changes nothing.
        Restart(folder.Path());
        EXPECT_EQ(Counts(), expected);
    }
}

TEST_F(PurchaseOnceTest, TheStoreHearsOfTheGrantOnlyAfterItsSyncs) {
    Restart(dataDir.Path());
    StarterPack* pack = MakePack();
    prefstest::SlowDisk disk(true); // a busy disk: the first sync takes a while
    std::thread releaser([&disk] {
        disk.WaitEntered(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        disk.Release();
    });
    engine::SetFileFaultForTests([&disk](engine::FileOp op, const std::filesystem::path& path) {
        if (op == engine::FileOp::Write) disk.Note("write " + path.filename().string());
        return true;
    });
    IAPController::OnGrantStep = [&disk](std::string_view step) { disk.Note("step " + std::string(step)); };
    pack->BuyPack();
    Frames(kLatency + 2);
    engine::SetFileFaultForTests({});
    IAPController::OnGrantStep = nullptr;
    releaser.join();
    ASSERT_TRUE(StarterPackController::IsBoughtPack());

    const std::vector<std::string> log = disk.Log();
    auto first = [&](const std::string& what) {
        return std::find(log.begin(), log.end(), what) - log.begin();
    };
    auto last = [&](const std::string& what) {
        return log.rend() - std::find(log.rbegin(), log.rend(), what) - 1;
    };
    const std::string completed = std::string("write ") + platform::LocalStore::kTransactionsFile;
    const std::string journal = std::string("write ") + GrantJournal::kFileName;
    ASSERT_GE(last(completed), 0) << testing::PrintToString(log);
    for (const char* sync : {"sync secure_prefs.dat", "sync prefs.json"}) {
        SCOPED_TRACE(sync);
        const auto at = last(sync);
        ASSERT_GE(at, 0) << testing::PrintToString(log);
        EXPECT_GT(at, first(journal)); // the grant's journal entry first
        EXPECT_LT(at, last(journal));  // the journal closes after the syncs
        EXPECT_LT(at, first("step closed"));
        EXPECT_LT(at, last(completed)); // and the store completes the purchase after them
    }
}

} // namespace
