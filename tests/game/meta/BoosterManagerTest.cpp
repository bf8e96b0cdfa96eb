// Booster rules from remote configuration: open levels, prices, and what a bad remote text leaves.
#include "game/meta/BoosterManager.h"
#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

using namespace engine;

using Kestro::SDK::FireBaseRemoteConfig;
using Json = nlohmann::ordered_json;

namespace {

class BoosterManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One frame of latency is set before any fetch; Remote() then runs ten frames before it
        // expects the fetch to have succeeded.
        platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", 1}}}});
        boosters = GameObject::Create("GameManager")->AddComponent<BoosterManager>();
    }
    // Delivers remote values and reloads the rules from them.
    void Remote(const Json& values) {
        platform::RemoteValues::Overlay(values);
        FireBaseRemoteConfig::FetchDataReal();
        Frames(10);
        // ASSERT_TRUE returns from this void helper alone, so on failure the reload is skipped and
        // the calling test goes on with the rules it had.
        ASSERT_TRUE(FireBaseRemoteConfig::IsInitSuccess());
        boosters->ReloadDataFirebase();
    }
    BoosterManager* boosters = nullptr;
};

// The order matters: index i here matches entry i of the open and price arrays in the cases below.
constexpr EItem kBoosters[] = {EItem::BOOSTER_1, EItem::BOOSTER_2, EItem::BOOSTER_3, EItem::BOOSTER_4};

// A booster is open once the saved level reaches its configured one, inclusive. At level 3 with
// thresholds 0, 5, 3 and 4, the first and third are open; at level 5 a threshold of 5 is open and
// 6 is not.
TEST_F(BoosterManagerTest, BoostersOpenFromTheirRemoteLevel) {
    struct Case {
        int level;
        const char* unlock;
        bool open[4];
    } cases[] = {
        {1, nullptr, {true, true, true, true}},
        {3,
         R"({"IndexLevelBooster1":0,"IndexLevelBooster2":5,"IndexLevelBooster3":3,"IndexLevelBooster4":4})",
         {true, false, true, false}},
        {5,
         R"({"IndexLevelBooster1":0,"IndexLevelBooster2":5,"IndexLevelBooster3":3,"IndexLevelBooster4":6})",
         {true, true, true, false}},
        {2, R"({"IndexLevelBooster4":3})", {true, true, true, false}}, // absent members read as 0
    };
    for (const auto& c : cases) {
        KestroPlayerPrefs::SetInt("PREF_SAVE_LEVEL_PLAYER", c.level);
        boosters->LoadData();
        // The case without remote text comes first, so it sees the built-in rules before any
        // delivery in this test.
        if (c.unlock) Remote({{"CONFIG_UNLOCK_BOOSTER", c.unlock}});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(boosters->IsOpenBooster(kBoosters[i]), c.open[i])
                << "level " << c.level << " booster " << i + 1;
        EXPECT_FALSE(boosters->IsOpenBooster(EItem::GOLD));
        EXPECT_FALSE(boosters->IsOpenBooster(EItem::HEART_INFI));
    }
}

// Remote prices below 1 are raised to 1, so 0 and -50 both give 1. The fourth booster stays at
// 9999 even when the remote record gives it 5; the same 9999 answers for an item that isn't a
// booster.
TEST_F(BoosterManagerTest, PricesComeFromTheRemoteRecordAndNeverFallBelowOne) {
    struct Case {
        const char* buy;
        int price[4];
        EItem other;
    } cases[] = {
        {nullptr, {900, 1200, 1500, 9999}},
        {R"({"Price_Booster_1":100,"Price_Booster_2":200,"Price_Booster_3":300,"Price_Booster_4":5})",
         {100, 200, 300, 9999}},
        {R"({"Price_Booster_1":0,"Price_Booster_2":-50,"Price_Booster_3":1})", {1, 1, 1, 9999}},
    };
    for (const auto& c : cases) {
        boosters->LoadData();
        if (c.buy) Remote({{"CONFIG_BUY_BOOSTER", c.buy}});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(boosters->GetPriceBooster(kBoosters[i]), c.price[i])
                << (c.buy ? c.buy : "default") << " " << i;
        EXPECT_EQ(boosters->GetPriceBooster(EItem::GOLD), 9999);
    }
}

TEST_F(BoosterManagerTest, UnreadableRemoteTextIsLoggedAndTheRuleStays) {
    boosters->LoadData();
    // These values differ from the built-in ones (60 against 1200, and a closed second booster
    // against an open one), so the checks below can tell a kept rule from a fall back to the
    // defaults.
    Remote({{"CONFIG_BUY_BOOSTER", R"({"Price_Booster_1":50,"Price_Booster_2":60,"Price_Booster_3":70})"},
            {"CONFIG_UNLOCK_BOOSTER", R"({"IndexLevelBooster2":5})"}});
    ASSERT_EQ(boosters->GetPriceBooster(EItem::BOOSTER_1), 50);
    ASSERT_FALSE(boosters->IsOpenBooster(EItem::BOOSTER_2));
    struct Case {
        const char* buy;
        const char* unlock;
    } cases[] = {{"{not json", "{not json"},
                 {"[1,2]", "[1,2]"},
                 {R"({"Price_Booster_1":"cheap"})", R"({"IndexLevelBooster2":"five"})"},
                 {"null", "null"}};
    for (const auto& [buy, unlock] : cases) {
        const char* bad = buy;
        // A new capture for each pair keeps an earlier pair's errors from satisfying these checks.
        LogCapture log;
        Remote({{"CONFIG_BUY_BOOSTER", buy}, {"CONFIG_UNLOCK_BOOSTER", unlock}});
        EXPECT_TRUE(log.Contains(LogLevel::Error, "CONFIG_BUY_BOOSTER")) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "CONFIG_UNLOCK_BOOSTER")) << bad;
        EXPECT_EQ(boosters->GetPriceBooster(EItem::BOOSTER_1), 50) << bad;
        EXPECT_EQ(boosters->GetPriceBooster(EItem::BOOSTER_2), 60) << bad;
        EXPECT_FALSE(boosters->IsOpenBooster(EItem::BOOSTER_2)) << bad;
    }
}

// No LoadData or Remote call is made here: the defaults are in place as soon as the component
// exists.
TEST_F(BoosterManagerTest, RulesBeforeAnyLoadAreTheBuiltInDefaults) {
    EXPECT_EQ(boosters->GetPriceBooster(EItem::BOOSTER_2), 1200);
    EXPECT_TRUE(boosters->IsOpenBooster(EItem::BOOSTER_4));
}

} // namespace
