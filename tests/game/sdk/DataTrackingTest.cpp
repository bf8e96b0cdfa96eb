// The tracking counters: level sequences with the win streak and tries, shop and payment counters with
// "total_iap_value", resource spend and earn, and the refusals of an empty resource name.
#include "game/sdk/DataTracking.h"
#include "EngineFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/DebugCustom.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/FirebaseManager.h"
#include "platform/profile/DeviceProfile.h"

#include <string>
#include <vector>

using platform::AnalyticsCall;
using Level = DataTracking::UserLevel;
using Iap = DataTracking::UserIap;
using Resource = DataTracking::UserResource;

namespace {

// Runs the DataTracking entry points that the game flow calls and checks two results: the counters
// in PlayerPrefs and the user properties that go out through Analytic. Each entry point updates
// several counters at once, so the tests run short sequences and then read the totals. SetUp
// brings the analytics service up in full, because a closed gate would swallow the properties.
// Local gives the recorded calls, and Property picks out the values of one of them in order.
class DataTrackingTest : public EngineTest {
protected:
    // The manager is set and started here for the whole fixture, and the calls made during
    // start-up are cleared, so Property sees only what a test causes.
    void SetUp() override {
        EngineTest::SetUp();
        platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", 1}}}});
        GameObject* go = GameObject::Create("Firebase");
        auto* firebase = go->AddComponent<Kestro::SDK::FirebaseManager>();
        Analytic::SetFirebaseManager(firebase);
        firebase->InitInfo();
        Frames(60 * 3);
        ASSERT_TRUE(firebase->FirebaseInitialized());
        Local().ClearCalls();
    }
    platform::LocalAnalyticsService& Local() { return *platform::AnalyticsService::Local(); }
    // Returns each value the property was given and not just the last, so a test can follow how it
    // changed.
    std::vector<std::string> Property(const std::string& name) {
        std::vector<std::string> values;
        for (const auto& c : Local().Calls())
            if (c.kind == AnalyticsCall::Kind::SetUserProperty && c.name == name)
                values.push_back(c.data.get<std::string>());
        return values;
    }
};

TEST_F(DataTrackingTest, LevelSequences) {
    // s: start, w: win, l: lose; each step with its level. The try count is read at the win, as the
    // game flow does for the win rate.
    struct Case {
        // The tries field holds the count after the last step, while triesAtWins holds what it was
        // just before each win.
        const char* what;
        std::vector<std::pair<char, int>> steps;
        int reach, started, won, streak, tries;
        std::vector<int> triesAtWins;
        std::vector<std::string> winStreaks;
        float average;
    };
    // Starting adds a try, losing keeps the tries and clears the streak, and winning clears the
    // tries. In "lose, lose, win" three starts give 3 tries at the win, 0 after it and an average
    // of 1/3. Winning level 5 sets the reach to 6, and a later win at level 2 would give only 3,
    // so 6 stays. With nothing started the average is 0, so there is no division by zero.
    const Case cases[] = {
        {"fresh install wins level 1", {{'s', 1}, {'w', 1}}, 2, 1, 1, 1, 0, {1}, {"1"}, 1.0f},
        {"lose, lose, win",
         {{'s', 1}, {'l', 1}, {'s', 1}, {'l', 1}, {'s', 1}, {'w', 1}},
         2, 3, 1, 1, 0, {3}, {"0", "0", "1"}, 1.0f / 3},
        {"streak grows and breaks",
         {{'s', 1}, {'w', 1}, {'s', 2}, {'w', 2}, {'s', 3}, {'l', 3}, {'s', 3}},
         3, 4, 2, 0, 2, {1, 1}, {"1", "2", "0"}, 0.5f},
        {"an earlier level never lowers the reach",
         {{'s', 5}, {'w', 5}, {'s', 2}, {'w', 2}},
         6, 2, 2, 2, 0, {1, 1}, {"1", "2"}, 1.0f},
        {"nothing started", {}, 1, 0, 0, 0, 0, {}, {}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters persist in the store, so each case begins by wiping them.
        engine::PlayerPrefs::DeleteAll();
        Local().ClearCalls();
        std::vector<int> triesAtWins;
        for (auto [kind, level] : c.steps) {
            if (kind == 's') DataTracking::OnLevelStart(level);
            if (kind == 'w') {
                // The tries have to be read before the win is reported, because OnLevelWin sets
                // them back to 0.
                triesAtWins.push_back(Level::CurrentTry());
                DataTracking::OnLevelWin(level);
            }
            if (kind == 'l') DataTracking::OnLevelLose(level);
        }
        EXPECT_EQ(Level::LevelReach(), c.reach);
        EXPECT_EQ(Level::StartLevelCount(), c.started);
        EXPECT_EQ(Level::WinLevelCount(), c.won);
        EXPECT_EQ(Level::CurrentWinstreak(), c.streak);
        EXPECT_EQ(Level::CurrentTry(), c.tries);
        EXPECT_EQ(triesAtWins, c.triesAtWins);
        EXPECT_EQ(Property("win_streak"), c.winStreaks);
        EXPECT_FLOAT_EQ(Level::AverageWinrate(), c.average);
        // The counters live in the plain store under their keys.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(DataTracking::START_LEVEL_COUNT, -1), c.steps.empty() ? -1 : c.started);
    }
}

TEST_F(DataTrackingTest, ShopOpeningsAndPaymentsReportTheNewTotal) {
    Iap::IncreaseOpenShopAmount();
    Iap::IncreaseOpenShopAmount();
    Iap::IncreaseInteractButtonBuy();
    Iap::IncreaseInteractPopupSale();
    Iap::IncreaseInteractPopupSale();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("OpenShopAmount"), 2);
    EXPECT_EQ(Iap::InteractButtonBuy(), 1);
    EXPECT_EQ(Iap::InteractPopupSale(), 2);

    Kestro::Monetization::Iap::ProductInfo first, second;
    // The amount is taken from the price text. The two texts differ in the place of the currency
    // sign and in the decimal mark, yet they add up as plain numbers without conversion: 0.99 +
    // 2.49 = 3.48.
    first.PriceSale = "$0.99";
    second.PriceSale = "2,49 €";
    DataTracking::OnPurchaseSuccessed(first);
    DataTracking::OnPurchaseSuccessed(second);
    EXPECT_EQ(Iap::PayingTime(), 2);
    // The total is stored as a float, so it is compared with a small tolerance.
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("PayingAmount"), 3.48f, 1e-4);
    // Each report already holds its own purchase.
    EXPECT_EQ(Property("total_iap_value"), (std::vector<std::string>{"0.99", "3.48"}));
}

TEST_F(DataTrackingTest, SpendingAndEarningPerResource) {
    DataTracking::OnEarnResource(DataTracking::COIN, 100);
    DataTracking::OnSpendResource(DataTracking::COIN, 30);
    // A negative spend adds its size to the amount spent, 30 + 5 = 35, and counts as a second
    // spend. The balance uses the signed value, 100 - 30 + 5 = 75.
    DataTracking::OnSpendResource(DataTracking::COIN, -5);
    // Raising the amount directly leaves the number of spends alone, so "gem" ends with 4 spent in
    // 0 spends.
    Resource::IncreaseSpendAmount("gem", 4);
    EXPECT_EQ(Resource::GetSpendAmount("coin"), 35);
    EXPECT_EQ(Resource::GetSpendTime("coin"), 2);
    EXPECT_EQ(Resource::GetResourceAmount("coin"), 75);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SpendAmount_coin"), 35);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ResourceAmount_coin"), 75);
    EXPECT_EQ(Resource::GetSpendAmount("gem"), 4);
    EXPECT_EQ(Resource::GetSpendTime("gem"), 0);
}

// A refused call has to leave no trace in the store, and a getter with an empty name has to return
// 0. The two kinds of refusal log at different levels: an error for an empty name and a warning
// for an amount that is not positive.
TEST_F(DataTrackingTest, EmptyResourceNamesAndNonPositiveSpendsAreRefused) {
    DebugCustom::SetLogBug(true);
    engine::LogCapture log;
    EXPECT_EQ(Resource::GetSpendTime(""), 0);
    EXPECT_EQ(Resource::GetSpendAmount(""), 0);
    EXPECT_EQ(Resource::GetResourceAmount(""), 0);
    Resource::SetSpendAmount("", 5);
    Resource::SetSpendTime("", 5);
    Resource::SetResourceAmount("", 5);
    Resource::IncreaseSpendTime("");
    Resource::IncreaseResourceAmount("", 5);
    Resource::IncreaseSpendAmount("", 5);
    DataTracking::OnSpendResource("", 5);
    // The logged messages are in Vietnamese and end with the name of the refused method, so they
    // must match letter for letter.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Resource không được để trống cho GetSpendTime."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Resource không được để trống cho GetSpendAmount."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Resource không được để trống cho SetSpendAmount."));
    // An empty name would produce keys that end in the underscore, so these are the keys a missed
    // refusal would leave behind.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SpendAmount_"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SpendTime_"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ResourceAmount_"));

    Resource::IncreaseSpendAmount("coin", 0);
    // Unlike OnSpendResource, which accepted -5 above, this method refuses negative amounts as
    // well as 0.
    Resource::IncreaseSpendAmount("coin", -3);
    // Exactly two warnings means one for each of the two calls above and none from the refusals of
    // empty names.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Amount để tăng SpendAmount nên là số dương."));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SpendAmount_coin"));
}

} // namespace
