// Remote tables: baked lists until a remote text is read, the cache filled once, bad remote text, clamped
// rule positions, and the cache controller's user properties.
#include "EngineFixture.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/DebugCustom.h"
#include "game/sdk/RemoteConfigCacheController.h"
#include "game/sdk/RemoteTables.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "game/sdk/FirebaseManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

using Kestro::SDK::FireBaseRemoteConfig;

namespace {

// Two reward rows whose columns give different answers. With coinBase 100, level 1 pays 1.5 x 100
// = 150 multiplied but a flat 40 otherwise; level 2 pays 200 or 60.
const char* kRewardRemote =
    R"({"items":[{"level":1,"multiply":1.5,"coinNormal":40},{"level":2,"multiply":2,"coinNormal":60}]})";

// Fixture for the three remote tables and their controller. A test overlays its remote texts, runs
// FetchAndWait and then looks a value up; that first lookup fills the table's runtime list, and
// without a usable text the baked list answers. The helpers load the assets by key, so a test can
// change a list in memory and the next call sees the change.
class RemoteTablesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prepare();
    }
    // Catalogue, a quick fetch and the game's logger on (again after an engine reset).
    void Prepare() {
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", 2}}}});
        // The tests look for the tables' load messages in the captured log, so the game's logger
        // has to be on before the first lookup.
        DebugCustom::SetLogBug(true);
    }
    void TearDown() override {
        // Switched off while the engine is still up, so later suites do not run with the logger
        // on.
        DebugCustom::SetLogBug(false);
        EngineTest::TearDown();
    }
    void FetchAndWait() {
        FireBaseRemoteConfig::FetchDataReal();
        // Twenty frames leave ample room for the two-frame latency and still end the test if the
        // fetch does not succeed.
        for (int i = 0; i < 20 && !FireBaseRemoteConfig::IsInitSuccess(); ++i)
            Frame();
        ASSERT_TRUE(FireBaseRemoteConfig::IsInitSuccess());
    }
    // The analytics facade sends user properties only once the service is up.
    void OpenAnalyticsGate() {
        // The order matters: the facade is given its manager first, then the manager is started
        // and waited for. Clearing the calls at the end leaves only the properties sent by the
        // test itself.
        auto* firebase = GameObject::Create("Firebase")->AddComponent<Kestro::SDK::FirebaseManager>();
        Analytic::SetFirebaseManager(firebase);
        firebase->InitInfo();
        for (int i = 0; i < 600 && !firebase->FirebaseInitialized(); ++i)
            Frame();
        ASSERT_TRUE(firebase->FirebaseInitialized());
        platform::AnalyticsService::Local()->ClearCalls();
    }
    // Looks the asset up on each call. After an engine reset, call it again instead of keeping the
    // old reference.
    RewardDatabase& Reward() { return *Assets::Load<RewardDatabase>(RewardDatabase::kKey); }
    MergeShopDatabase& Shop() { return *Assets::Load<MergeShopDatabase>(MergeShopDatabase::kKey); }
    LevelItemMergeRuleDatabase& Rules() {
        return *Assets::Load<LevelItemMergeRuleDatabase>(LevelItemMergeRuleDatabase::kKey);
    }
    // Returns the values in sending order, so comparing with a one-element list checks both the
    // value and that it was sent only once.
    std::vector<std::string> UserProperty(const std::string& name) {
        std::vector<std::string> values;
        for (const auto& call : platform::AnalyticsService::Local()->Calls())
            if (call.kind == platform::AnalyticsCall::Kind::SetUserProperty && call.name == name)
                values.push_back(call.data.get<std::string>());
        return values;
    }
};

TEST_F(RemoteTablesTest, BakedAssetsLoadWithRisingValues) {
    RewardDatabase& reward = Reward();
    MergeShopDatabase& shop = Shop();
    LevelItemMergeRuleDatabase& rules = Rules();
    // Guards the loops below, which would pass without checking anything on an empty table.
    ASSERT_GE(reward.rewardList.size(), 5u);
    ASSERT_GE(shop.shopList.size(), 5u);
    ASSERT_GE(rules.rules.size(), 5u);
    EXPECT_EQ(reward.coinBase, 100);
    EXPECT_EQ(shop.coinBase, 100);
    for (std::size_t i = 0; i < reward.rewardList.size(); ++i) {
        // Levels must run 1, 2, 3 and so on without gaps, in step with the row positions.
        EXPECT_EQ(reward.rewardList[i].level, static_cast<int>(i) + 1);
        if (i) {
            EXPECT_GT(reward.rewardList[i].multiply, reward.rewardList[i - 1].multiply);
        }
    }
    for (std::size_t i = 0; i < shop.shopList.size(); ++i) {
        EXPECT_EQ(shop.shopList[i].buy, static_cast<int>(i) + 1);
        if (i) {
            EXPECT_GT(shop.shopList[i].coinNormal, shop.shopList[i - 1].coinNormal);
        }
    }
    // A row's coin level is at least 1 and no higher than its ads level, which is no higher than
    // the row's own level. From row to row the coin level may stay the same but not fall.
    for (std::size_t i = 0; i < rules.rules.size(); ++i) {
        const auto& r = rules.rules[i];
        EXPECT_GE(r.levelCoinShop, 1);
        EXPECT_LE(r.levelCoinShop, r.levelAdsShop);
        EXPECT_LE(r.levelAdsShop, static_cast<int>(i) + 1);
        if (i) {
            EXPECT_GE(r.levelCoinShop, rules.rules[i - 1].levelCoinShop);
        }
    }
    // Loading an asset does not read the remote text, so the runtime lists start empty.
    EXPECT_TRUE(reward.runtimeRewardList.empty());
    EXPECT_TRUE(shop.runtimeShopList.empty());
    EXPECT_TRUE(rules.runtimeRules.empty());
}

TEST_F(RemoteTablesTest, RemoteRewardTableGivesTheWinRewards) {
    platform::RemoteValues::Overlay({{RewardDatabase::kRemoteKey, kRewardRemote}});
    FetchAndWait();
    engine::LogCapture log;
    struct Case {
        int level;
        bool multi;
        float expected;
    };
    // A level with no row of its own takes the last row: 7 gives 200, and so does 0, which does
    // not fall to the first row.
    const Case cases[] = {{1, true, 150.0f}, {2, true, 200.0f}, {7, true, 200.0f},
                          {1, false, 40.0f}, {7, false, 60.0f}, {0, true, 200.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Reward().CalculateTotalReward(c.level, c.multi), c.expected)
            << "level " << c.level << " multi " << c.multi;
    // Both remote rows are held after the lookups above; no explicit load call was needed.
    EXPECT_EQ(Reward().runtimeRewardList.size(), 2u);
    EXPECT_TRUE(log.Contains(
        "<color=green>[RewardDatabase] Cập nhật Remote thành công! Đã nạp 2 levels vào Cache.</color>"));
}

TEST_F(RemoteTablesTest, ShopPriceUsesTheBakedListWithoutRemoteText) {
    MergeShopDatabase& shop = Shop();
    // Known rows replace the baked ones in memory, so the expected prices do not depend on the
    // shipped numbers.
    shop.shopList = {{1, 1.0f, 100.0f}, {2, 1.5f, 180.0f}, {3, 2.5f, 320.0f}};
    FetchAndWait();
    struct Case {
        int buy;
        bool multi;
        float expected;
    };
    // Without multi the row's coinNormal is the price; with it, multiply x 100: 1.5 gives 150.
    // Purchases 5 and 9 lie past the table and take the third row, 320 or 250.
    const Case cases[] = {{1, false, 100.0f}, {3, false, 320.0f}, {5, false, 320.0f},
                          {2, true, 150.0f},  {9, true, 250.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(shop.CalculateTotalReward(c.buy, c.multi), c.expected) << "buy " << c.buy;
    EXPECT_TRUE(shop.runtimeShopList.empty());
}

TEST_F(RemoteTablesTest, EmptyListsLogTheErrorAndAnswerCoinBase) {
    engine::LogCapture log;
    Reward().rewardList.clear();
    // 80 differs from the shop's 100, so each answer shows which table's base it came from. The
    // multi flag makes no difference once there is no row.
    Reward().coinBase = 80;
    Shop().shopList.clear();
    EXPECT_EQ(Reward().GetReward(1), nullptr);
    EXPECT_FLOAT_EQ(Reward().CalculateTotalReward(3, true), 80.0f);
    EXPECT_EQ(Shop().GetShopData(1), nullptr);
    EXPECT_FLOAT_EQ(Shop().CalculateTotalReward(2, false), 100.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[RewardDatabase] Cả dữ liệu Cache và dữ liệu Baked đều trống!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[MergeShopDatabase]"));
    Rules().rules.clear();
    // An empty rule table still answers with a usable rule of 1 and 1, not with null as the other
    // two tables do.
    auto rule = Rules().GetCurrentRule(4);
    EXPECT_EQ(rule.levelCoinShop, 1);
    EXPECT_EQ(rule.levelAdsShop, 1);
}

TEST_F(RemoteTablesTest, CacheFillsOnceAtTheFirstLookupAfterTheFetch) {
    platform::RemoteValues::Overlay(
        {{RewardDatabase::kRemoteKey, kRewardRemote},
         {MergeShopDatabase::kRemoteKey, R"({"items":[{"buy":1,"multiply":1,"coinNormal":77.5}]})"},
         {LevelItemMergeRuleDatabase::kRemoteKey, R"({"items":[{"levelCoinShop":3,"levelAdsShop":4}]})"}});
    // Worked out from the baked row before the remote text can take its place; 100 is the table's
    // coinBase.
    const float bakedLevel1 = Reward().rewardList.front().multiply * 100.0f;
    // Before the fetch ends the remote text reads as empty: baked values, cache still empty.
    Reward().InitializeRemoteConfig();
    // A lookup that comes too early must not mark the table as loaded, or the remote text would be
    // ignored for the rest of the run.
    EXPECT_FLOAT_EQ(Reward().CalculateTotalReward(1, true), bakedLevel1);
    EXPECT_TRUE(Reward().runtimeRewardList.empty());

    FetchAndWait();
    engine::LogCapture log;
    // The first lookup in each table fills its cache. Shop purchase 4 is past the single remote
    // row and gets that row's 77.5.
    EXPECT_FLOAT_EQ(Reward().CalculateTotalReward(1, true), 150.0f);
    EXPECT_FLOAT_EQ(Shop().CalculateTotalReward(4, false), 77.5f);
    EXPECT_EQ(Rules().GetCurrentRule(1).levelAdsShop, 4);

    // A later remote value is not taken in this run.
    platform::RemoteValues::Overlay(
        {{RewardDatabase::kRemoteKey, R"({"items":[{"level":1,"multiply":9,"coinNormal":1}]})"}});
    FetchAndWait();
    // Even a direct parse leaves a filled cache alone: level 1 stays at 150 instead of becoming
    // 900.
    Reward().ParseRemoteJson();
    EXPECT_FLOAT_EQ(Reward().CalculateTotalReward(1, true), 150.0f);
    int loaded = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("Cập nhật Remote thành công!") != std::string::npos) ++loaded;
    // One message per table. A fourth would mean that the later reward text had been read after
    // all.
    EXPECT_EQ(loaded, 3);
    EXPECT_TRUE(log.Contains("Đã nạp 1 merge shop vào Cache."));
    EXPECT_TRUE(log.Contains("[merge_item_rule] Cập nhật Remote thành công! Đã nạp 1 rule shop vào Cache."));
}

TEST_F(RemoteTablesTest, BadRemoteTextIsLoggedOnceAndTheBakedListStays) {
    // Broken JSON, an array at the top, an object in place of the items array, strings in number
    // fields, and last a fraction, a number too large for a 32-bit int and an array. The rows name
    // a field of each table, so the same text is bad for all three.
    const char* texts[] = {"{not json",
                           R"([{"level":1}])",
                           R"({"items":{"level":1}})",
                           R"({"items":[{"level":"one","buy":"x","levelCoinShop":"y"}]})",
                           R"({"items":[{"level":1.5,"buy":99999999999,"levelCoinShop":[1]}]})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Each table takes its remote text once per run, so every text needs a new engine, and
        // Prepare must repeat the set-up that the reset removed.
        engine::Engine::Reset();
        Prepare();
        platform::RemoteValues::Overlay({{RewardDatabase::kRemoteKey, text},
                                         {MergeShopDatabase::kRemoteKey, text},
                                         {LevelItemMergeRuleDatabase::kRemoteKey, text}});
        FetchAndWait();
        engine::LogCapture log;
        // Index 1 is the row for level or purchase 2, the one asked for in the loop.
        const float bakedReward = Reward().rewardList[1].multiply * 100.0f;
        const float bakedPrice = Shop().shopList[1].coinNormal;
        const int bakedRule = Rules().rules[1].levelAdsShop;
        // Three rounds of lookups but still three errors in total, one per table: a text that
        // failed is not parsed again.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(Reward().CalculateTotalReward(2, true), bakedReward);
            EXPECT_FLOAT_EQ(Shop().CalculateTotalReward(2, false), bakedPrice);
            EXPECT_EQ(Rules().GetCurrentRule(2).levelAdsShop, bakedRule);
        }
        EXPECT_TRUE(Reward().runtimeRewardList.empty());
        EXPECT_TRUE(Shop().runtimeShopList.empty());
        EXPECT_TRUE(Rules().runtimeRules.empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "reward_config_json"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "merge_shop_config_json"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "merge_item_rule_json"));
    }
}

TEST_F(RemoteTablesTest, EmptyRemoteArrayKeepsTheBakedListSilently) {
    // An empty array and a missing "items" key both mean "nothing to replace", so the baked list
    // answers without an error or a warning.
    platform::RemoteValues::Overlay({{RewardDatabase::kRemoteKey, R"({"items":[]})"},
                                     {MergeShopDatabase::kRemoteKey, R"({"other":1})"}});
    FetchAndWait();
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(Reward().CalculateTotalReward(1, false), static_cast<float>(Reward().rewardList[0].coinNormal));
    EXPECT_FLOAT_EQ(Shop().CalculateTotalReward(1, false), Shop().shopList[0].coinNormal);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(RemoteTablesTest, RulePositionsAreClampedToTheTable) {
    LevelItemMergeRuleDatabase& rules = Rules();
    // Three rows that all differ, so the pair returned shows which row was picked.
    rules.rules = {{1, 1}, {1, 2}, {2, 3}};
    struct Case {
        int level;
        int coin, ads;
    };
    // Level n reads row n, held between 1 and 3: level 4 gives the third row, 0 and -7 the first.
    // INT_MIN has to be clamped before 1 is subtracted for the index, since the subtraction would
    // overflow.
    const Case cases[] = {{1, 1, 1},  {2, 1, 2},  {3, 2, 3},      {4, 2, 3},
                          {0, 1, 1},  {-7, 1, 1}, {INT_MAX, 2, 3}, {INT_MIN, 1, 1}};
    for (const Case& c : cases) {
        auto rule = rules.GetCurrentRule(c.level);
        EXPECT_EQ(rule.levelCoinShop, c.coin) << "level " << c.level;
        EXPECT_EQ(rule.levelAdsShop, c.ads) << "level " << c.level;
    }
}

TEST_F(RemoteTablesTest, ControllerLoadsTheTablesAndReportsUserProperties) {
    platform::RemoteValues::Overlay({{RewardDatabase::kRemoteKey, kRewardRemote}});
    // The remote values and the analytics service must both be up before Init: the first for the
    // tables, the second because user properties are sent only then.
    FetchAndWait();
    OpenAnalyticsGate();
    auto* controller = GameObject::Create("SDK")->AddComponent<RemoteConfigCacheController>();
    // The controller gets the same keys the helpers use, so the assertions look at the very assets
    // that it fills.
    controller->rewardDatabase.SetKey(RewardDatabase::kKey);
    controller->mergeShopDatabase.SetKey(MergeShopDatabase::kKey);
    controller->levelItemMergeRule.SetKey(LevelItemMergeRuleDatabase::kKey);
    // Instance is set as soon as the component is added, before Init.
    ASSERT_EQ(RemoteConfigCacheController::Instance(), controller);
    controller->Init();
    // Init fills the cache by itself, with no lookup first; the shop has no remote text and stays
    // on its baked list.
    EXPECT_EQ(Reward().runtimeRewardList.size(), 2u);
    EXPECT_TRUE(Shop().runtimeShopList.empty());
    EXPECT_EQ(UserProperty("install_version"), std::vector<std::string>{RemoteConfigCacheController::AppVersion()});
    EXPECT_EQ(UserProperty("days_playing"), std::vector<std::string>{"1"});
    // With nothing stored, the first run saves today's date as a year-month-day number and counts
    // it as day 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstInstallDateString"), 20260101);
}

TEST_F(RemoteTablesTest, DaysPlayingCountsLocalCalendarDays) {
    struct Case {
        int stored;
        const char* expected;
        int storedAfter;
    };
    OpenAnalyticsGate();
    // The count is the difference in days plus one. From 25 December 2024 to 1 January 2026 is 7 +
    // 365 = 372 days, so 373. 20251399 is not a date and is replaced by today; a date in the
    // future counts as 1 and is kept.
    const Case cases[] = {{0, "1", 20260101},        {20251231, "2", 20251231}, {20260101, "1", 20260101},
                          {20241225, "373", 20241225}, {20251399, "1", 20260101}, {20270101, "1", 20270101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::DeleteAll();
        // 0 stands for a first run, so the key is left absent instead of being stored as 0.
        if (c.stored) engine::PlayerPrefs::SetInt("FirstInstallDateString", c.stored);
        platform::AnalyticsService::Local()->ClearCalls();
        RemoteConfigCacheController::CheckAndLogDaysPlaying();
        EXPECT_EQ(UserProperty("days_playing"), std::vector<std::string>{c.expected});
        EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstInstallDateString"), c.storedAfter);
    }
    // Local calendar: at 23:30 local on 1 January, an install stored on 31 December counts 2 days.
    engine::Clock::SetFixedOffset(engine::TimeSpan(11, 30, 0));
    // Overwrites the date left by the last case. The offset of 11:30 moves the clock to 23:30
    // without changing the day, so the answer stays at 2.
    engine::PlayerPrefs::SetInt("FirstInstallDateString", 20251231);
    platform::AnalyticsService::Local()->ClearCalls();
    RemoteConfigCacheController::CheckAndLogDaysPlaying();
    EXPECT_EQ(UserProperty("days_playing"), std::vector<std::string>{"2"});
}

} // namespace
