// The player's inventory: grants, charges and spends with their events and analytics, the exact saved
// record, reload with order normalisation and merging, an unreadable record, and infinite-hearts grants.
#include "game/meta/PlayerData.h"
#include "EngineFixture.h"
#include "engine/prefs/SecurePrefs.h"
#include "game/flow/GameManager.h"
#include "game/foundation/GlobalEventManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/FirebaseManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using platform::AnalyticsCall;

namespace {

// Records what the player data announces: the signed change of each gold event and the number of
// booster events. Tests can then check that a refused spend raised nothing, besides checking the
// totals.
class PlayerDataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GlobalEventManager::Instance()->GoldChanged.Add([this](std::int64_t d) { gold.push_back(d); });
        GameManager::EV_ADD_BOOSTER.Add([this] { ++boosterEvents; });
    }
    PlayerData& Data() { return *PlayerData::Instance(); }
    // The default text separates "no record was ever written" from a record that was written but
    // holds little.
    static std::string Saved() { return KestroPlayerPrefs::GetString(PlayerData::INVENTORY, "<none>"); }
    // A new run: the enciphered store is read back from disk and the player data made anew.
    static PlayerData& Reload() {
        // The store is reset before Init, because Init takes the inventory from it. In the other
        // order the player data would be built from what was still in memory, and a change that
        // never reached the disk would go unnoticed.
        engine::SecurePrefs::ResetForTests();
        PlayerData::Reset();
        PlayerData::Instance()->Init();
        return *PlayerData::Instance();
    }
    void StartAnalytics() {
        // The profile is overlaid before the manager is created, so that initialisation runs with
        // a latency of one frame and is over well within the 180 frames below.
        platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", 1}}}});
        auto* firebase = GameObject::Create("Firebase")->AddComponent<Kestro::SDK::FirebaseManager>();
        Analytic::SetFirebaseManager(firebase);
        firebase->InitInfo();
        Frames(60 * 3);
        ASSERT_TRUE(firebase->FirebaseInitialized());
        // Drops whatever start-up reported, so a test sees only the calls it causes itself.
        platform::AnalyticsService::Local()->ClearCalls();
    }
    // Keeps only logged events, each as its name, a space and its JSON data, so that one text
    // comparison covers name, fields and values.
    static std::vector<std::string> CurrencyEvents() {
        std::vector<std::string> out;
        for (const AnalyticsCall& c : platform::AnalyticsService::Local()->Calls())
            if (c.kind == AnalyticsCall::Kind::LogEvent) out.push_back(c.name + " " + c.data.dump());
        return out;
    }

    std::vector<std::int64_t> gold;
    int boosterEvents = 0;
};

TEST_F(PlayerDataTest, FreshInstallReadsZeroAndTheNextSaveWritesTheGoldEntry) {
    PlayerData& data = Reload();
    // Loading an empty store writes nothing; the zero gold entry reaches the record only with the
    // explicit save below.
    EXPECT_EQ(Saved(), "<none>");
    EXPECT_EQ(data.gold(), 0);
    data.SaveInventory();
    EXPECT_EQ(Saved(), R"({"li":[{"t":0,"s":0,"te":0,"ts":0}]})");
}

TEST_F(PlayerDataTest, SequencesRaiseTheirEventsAndSaveTheExactRecordAtOnce) {
    PlayerData& data = Reload();
    data.AddItem(EItem::GOLD, 100);
    data.AddItem(EItem::GOLD, -30);                  // a charge lowers what was earned
    EXPECT_FALSE(data.ConsumeItem(EItem::GOLD, 80)); // short: nothing spent, nothing raised
    EXPECT_TRUE(data.ConsumeItem(EItem::GOLD, 20));
    EXPECT_FALSE(data.ConsumeItem(EItem::GOLD, -5)); // a negative spend would earn
    data.AddItem(EItem::BOOSTER_2, 3);
    EXPECT_TRUE(data.ConsumeItem(EItem::BOOSTER_2, 1));
    EXPECT_FALSE(data.ConsumeItem(EItem::BOOSTER_4, 1)); // no entry: none is made
    data.AddItem(EItem::TICKET, 2);
    data.AddItem(Item(EItem::BOOSTER_1, 0, 4));
    EXPECT_TRUE(data.ConsumeItem(Item(EItem::BOOSTER_1, 0, 4)));
    data.AddItem(EItem::GOLD, 0);

    // Refused spends raise no event, but a grant of 0 does. An accepted spend is reported as a
    // negative change, like a charge.
    EXPECT_EQ(gold, (std::vector<std::int64_t>{100, -30, -20, 0}));
    // Two grants and two accepted spends of boosters. The ticket grant and the refused BOOSTER_4
    // spend do not count.
    EXPECT_EQ(boosterEvents, 4);
    EXPECT_EQ(data.gold(), 50);
    // Gold shows 100 - 30 = 70 earned and 20 spent, which leaves 50. Entries are ordered by type,
    // not by when they were added. BOOSTER_1 keeps its entry although all 4 were spent, and the
    // refused BOOSTER_4 spend left none.
    const std::string expected = R"({"li":[{"t":0,"s":0,"te":70,"ts":20},{"t":1,"s":0,"te":2,"ts":0},)"
                                 R"({"t":2,"s":0,"te":4,"ts":4},{"t":3,"s":0,"te":3,"ts":1}]})";
    EXPECT_EQ(Saved(), expected);
    // Durable: a new run that never flushed anything still reads every change.
    EXPECT_EQ(Reload().gold(), 50);
    EXPECT_EQ(Saved(), expected);
}

TEST_F(PlayerDataTest, TheSavedTextIsTheRecordsJson) {
    PlayerData& data = Reload();
    // These three edits go straight to the inventory, past PlayerData, to put 64-bit limits and
    // negative numbers into the record. A writer that cut a number short or lost its sign would
    // differ from the generic JSON text compared below.
    data.inventory.AddItem(EItem::BOOSTER_2, 7, std::numeric_limits<std::int64_t>::max());
    data.inventory.AddItem(EItem::TICKET, -3, -5);
    data.inventory.GetItem(EItem::BOOSTER_1, 12).Spend(std::numeric_limits<std::int64_t>::min());
    data.AddItem(EItem::GOLD, 9);
    data.inventory.Save();
    EXPECT_EQ(Saved(), engine::RecordToJson(data.inventory).dump());
}

TEST_F(PlayerDataTest, GoldGrantsAndChargesAreReportedAsEarnedOrSpent) {
    StartAnalytics();
    PlayerData& data = Reload();
    // The sign picks the event and the amount is sent without it: -30 becomes a spend of 30.0. A
    // grant of 0 falls on the spend side, and a missing reason is reported as "unknown". Boosters
    // report nothing.
    data.AddItem(EItem::GOLD, 100, "win_level");
    data.AddItem(EItem::GOLD, -30, "buy_merge_item");
    data.AddItem(EItem::GOLD, 0);
    data.ConsumeItem(EItem::GOLD, 10); // spends report nothing
    data.AddItem(EItem::BOOSTER_1, 1);
    EXPECT_EQ(
        CurrencyEvents(),
        (std::vector<std::string>{
            R"(earn_virtual_currency {"virtual_currency_name":"GOLD","source":"win_level","value":100.0})",
            R"(spend_virtual_currency {"item_name":"buy_merge_item","virtual_currency_name":"GOLD","value":30.0})",
            R"(spend_virtual_currency {"item_name":"unknown","virtual_currency_name":"GOLD","value":0.0})"}));
}

TEST_F(PlayerDataTest, ReloadOrdersEntriesAndMergesRepeatedOnes) {
    // Entries are stored out of order, with BOOSTER_2 twice and gold under two different "s"
    // values. Only entries that agree in both "t" and "s" are merged, so the two gold ones stay
    // apart.
    KestroPlayerPrefs::SetString(PlayerData::INVENTORY,
                                 R"({"li":[{"t":3,"s":0,"te":5,"ts":1},{"t":0,"s":2,"te":9,"ts":0},)"
                                 R"({"t":0,"s":0,"te":40,"ts":10},{"t":3,"s":0,"te":2,"ts":0}]})");
    PlayerData& data = Reload();
    // Once loaded, the entries are no longer in this list; they have to be read through the item
    // lookups, and saving still writes them all.
    EXPECT_TRUE(data.inventory.li.empty());
    // Counts only the gold entry whose "s" is 0: 40 - 10 = 30, without the 9 of the other one.
    EXPECT_EQ(data.gold(), 30);
    // The merge adds both figures of the repeated entries: 5 + 2 = 7 and 1 + 0 = 1, which leaves
    // 6.
    EXPECT_EQ(data.GetItem(EItem::BOOSTER_2).quantity(), 6);
    ASSERT_EQ(data.GetAllItemOfType(EItem::GOLD).size(), 2u);
    EXPECT_EQ(data.GetAllItemOfType(EItem::GOLD)[1].s, 2);
    EXPECT_TRUE(data.GetAllItemOfType(EItem::BOOSTER_4).empty());
    data.SaveInventory();
    EXPECT_EQ(Saved(), R"({"li":[{"t":0,"s":0,"te":40,"ts":10},{"t":0,"s":2,"te":9,"ts":0},)"
                       R"({"t":3,"s":0,"te":7,"ts":1}]})");
}

TEST_F(PlayerDataTest, AnUnreadableRecordIsKeptAsideAndTheInventoryStartsEmpty) {
    // Broken JSON, a field of the wrong type and a root that is not an object must all be handled
    // alike, without stopping the load.
    const char* cases[] = {"{not json", R"({"li":[{"t":"lots"}]})", "[]", ""};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        KestroPlayerPrefs::SetString(PlayerData::INVENTORY, text);
        engine::LogCapture log;
        PlayerData& data = Reload();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "inventory unreadable"));
        // The backup must match the stored text exactly, because the next save writes over the
        // record itself and the backup is then the only copy left.
        EXPECT_EQ(KestroPlayerPrefs::GetString(PlayerData::INVENTORY_BACKUP), text);
        EXPECT_EQ(data.gold(), 0);
        // A grant after the failure has to be saved and read back normally, so one bad record does
        // not block later progress.
        data.AddItem(EItem::GOLD, 5);
        EXPECT_EQ(Reload().gold(), 5);
    }
    KestroPlayerPrefs::SetString(PlayerData::INVENTORY, R"({"li":null})");
    EXPECT_EQ(Reload().gold(), 0); // an absent list is simply empty
}

TEST_F(PlayerDataTest, InfiniteHeartsAreCountedNeverSpentAndReachTheHeartsHook) {
    PlayerData& data = Reload();
    data.AddItem(EItem::HEART_INFI, 30); // nobody listens: still counted
    // The handle is kept so that this listener can be removed before the next grant; otherwise it
    // would throw again there.
    auto failing = PlayerData::OnAddInfiniteHeart.Add(
        std::function<void(int)>([](int) { throw std::runtime_error("hearts not loaded"); }));
    engine::LogCapture log;
    data.AddItem(EItem::HEART_INFI, 60); // a failing listener never stops the grant
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "hearts not loaded"));
    PlayerData::OnAddInfiniteHeart.Remove(failing);
    std::vector<int> minutes;
    PlayerData::OnAddInfiniteHeart.Add([&](int m) { minutes.push_back(m); });
    data.AddItem(EItem::HEART_INFI, 15);
    // The listener gets only the grant made after it was added; the earlier 30 and 60 are not
    // replayed.
    EXPECT_EQ(minutes, std::vector<int>{15});
    // Refused although 105 minutes are held: the quantity is a running count of what was granted,
    // not a balance to spend from.
    EXPECT_FALSE(data.ConsumeItem(EItem::HEART_INFI, 10));
    // 30 + 60 + 15 = 105 after a reload, so the grant whose listener threw was counted and saved
    // as well.
    EXPECT_EQ(Reload().GetItem(EItem::HEART_INFI).quantity(), 105);
    EXPECT_TRUE(gold.empty());
    EXPECT_EQ(boosterEvents, 0);
}

TEST_F(PlayerDataTest, RatingFlags) {
    PlayerData& data = Reload();
    EXPECT_FALSE(data.IsRating());
    data.SetRating(4);
    data.SetShowRating(2);
    EXPECT_TRUE(data.IsRating());
    EXPECT_EQ(data.LastShowRating(), 2);
    // The rating is stored under its own key, apart from the inventory record, so it can be read
    // back without the player data.
    EXPECT_EQ(KestroPlayerPrefs::GetInt(PlayerData::RATING), 4);
}

} // namespace
