// The analytics facade: the gate, every event's name and parameter order, user properties with their
// cuts and number texts, and the purchase hooks.
#include "game/sdk/Analytic.h"
#include "EngineFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/DebugCustom.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/IAPController.h"
#include "platform/profile/DeviceProfile.h"

#include <functional>
#include <string>
#include <vector>

using platform::AnalyticsCall;
using Json = nlohmann::ordered_json;

namespace {

// Drives the static Analytic facade and reads back what arrives at the local analytics service,
// which records each call with its kind, name and data. Most tests call StartService first,
// because the facade drops events until a manager that has finished starting is set. A test then
// clears the recorded calls, runs one facade call and compares the records through Of. The
// facade's switches, manager and purchase hooks are static, so a test that changes one has to
// leave it as the next step expects.
class AnalyticTest : public EngineTest {
protected:
    // The base set-up runs first because the overlay changes the device profile it leaves behind.
    // A latency of one frame lets the service come up well within the frames that StartService
    // waits.
    void SetUp() override {
        EngineTest::SetUp();
        platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", 1}}}});
    }
    // Brings the analytics service up and opens the gate.
    void StartService() {
        GameObject* go = GameObject::Create("Firebase");
        firebase = go->AddComponent<Kestro::SDK::FirebaseManager>();
        // The manager is handed over before InitInfo, so the facade already holds it when its
        // state turns to initialized.
        Analytic::SetFirebaseManager(firebase);
        firebase->InitInfo();
        Frames(60 * 3);
        ASSERT_TRUE(firebase->FirebaseInitialized());
        // Drops whatever start-up recorded, so each test counts from an empty list.
        Local().ClearCalls();
    }
    platform::LocalAnalyticsService& Local() { return *platform::AnalyticsService::Local(); }
    // The pointers lead into the service's own list of calls. Take them after the last facade call
    // of a step, and don't use them after ClearCalls.
    std::vector<const AnalyticsCall*> Of(AnalyticsCall::Kind kind) {
        std::vector<const AnalyticsCall*> out;
        for (const auto& c : Local().Calls())
            if (c.kind == kind) out.push_back(&c);
        return out;
    }
    // Stays null until StartService runs; the gate test creates its own manager instead because it
    // needs the time before start-up.
    Kestro::SDK::FirebaseManager* firebase = nullptr;
};

TEST_F(AnalyticTest, NothingIsSentOrLoggedUntilTheServiceIsUpAndWhileDisabled) {
    // The log text is checked further down as well as the calls, so debug logging is switched on
    // before the capture is read.
    DebugCustom::SetLogBug(true);
    engine::LogCapture log;
    GameObject* go = GameObject::Create("Firebase");
    auto* manager = go->AddComponent<Kestro::SDK::FirebaseManager>();
    Analytic::SetFirebaseManager(manager);
    Local().ClearCalls();

    // The manager is set but InitInfo has not run, so both an event and a user property must
    // vanish without a call or a log line.
    Analytic::LogEventLevelStart(1, "main");
    Analytic::SetLevelReach(3);
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::LogEvent), 0);
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::SetUserProperty), 0);
    EXPECT_FALSE(log.Contains("[Analytic]"));

    manager->InitInfo();
    Frames(60 * 3);
    ASSERT_TRUE(manager->FirebaseInitialized());
    Local().ClearCalls();
    // Even with the service up, this switch alone holds events back. It is static and is set to
    // true again below, since the remaining steps need it open.
    Analytic::IsEnabled = false;
    Analytic::LogEventLevelStart(1, "main");
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::LogEvent), 0);

    Analytic::IsEnabled = true;
    Analytic::LogEventLevelStart(1, "main");
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::LogEvent), 1);
    // The two parameters counted here are the level and the play mode.
    EXPECT_TRUE(log.Contains("[Analytic] Logged event: 'level_start' with 2 parameters."));

    // The events raised before the gate opened were discarded, not queued.
    EXPECT_EQ(Of(AnalyticsCall::Kind::LogEvent).size(), 1u);
    // With the manager destroyed and a frame passed, the gate is closed again: the next event
    // leaves the count at 1 instead of raising it to 2.
    Destroy(manager->gameObject());
    Frame();
    Analytic::LogEventLevelStart(1, "main");
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::LogEvent), 1);
}

// Each case compares the whole parameter object as text, so a changed order, a renamed key or a
// number of another type fails. For example, 50 earned must appear as 50.0, while a merge price
// stays the integer 200.
TEST_F(AnalyticTest, EventsCarryTheirParametersInOrder) {
    StartService();
    // These two stored values feed the use_weapon case. The weapon id is kept as text and comes
    // out quoted as "7", while the merge level is an integer and comes out as 9.
    engine::PlayerPrefs::SetString("current_weapon_id", "7");
    engine::PlayerPrefs::SetInt("max_level_weapon_merge", 9);
    // One facade call may raise several events, so the expected events form a list in sending
    // order.
    struct Case {
        const char* what;
        std::function<void()> call;
        // Each expected event: name, then its parameters as compact JSON.
        std::vector<std::pair<std::string, std::string>> events;
    };
    // Some arguments change or drop out on the way. A merge purchase by gold reports its price of
    // 200 with is_ads "False", but one by ad reports price 0 with "True". The 0.02 given to the
    // completed ad appears in no parameter. A win with a rate of 0.25 sends first_winrate as a
    // second event.
    const Case cases[] = {
        {"level start", [] { Analytic::LogEventLevelStart(4, "main"); },
         {{"level_start", R"({"level":4,"mode_play":"main"})"}}},
        {"use weapon", [] { Analytic::LogEventUseWeapon(4); },
         {{"use_weapon", R"({"level":4,"level_weapon":"7","max_level_weapon":9})"}}},
        {"win at the third try",
         [] { Analytic::LogEndGameWin(5, 1.0 / 4.0, "main", 12.5); },
         {{"level_win", R"({"level":5,"time_play":12.5,"mode_play":"main"})"},
          {"first_winrate", R"({"level":5,"first_winrate":0.25,"mode_play":"main"})"}}},
        {"lose", [] { Analytic::LogEndGameLose(6, "main", 3.0); },
         {{"level_lose", R"({"level":6,"time_play":3.0,"mode_play":"main"})"}}},
        {"earn", [] { Analytic::LogEarnCurrency(50, "win_reward", "GOLD"); },
         {{"earn_virtual_currency", R"({"virtual_currency_name":"GOLD","source":"win_reward","value":50.0})"}}},
        {"spend", [] { Analytic::LogSpendCurrency(30, "revive", "GOLD"); },
         {{"spend_virtual_currency", R"({"item_name":"revive","virtual_currency_name":"GOLD","value":30.0})"}}},
        {"first iap", [] { Analytic::LogFirstIAP("no_ads"); }, {{"first_iap", R"({"product_id":"no_ads"})"}}},
        {"iap attempt", [] { Analytic::LogIAPAttempt("no_ads"); },
         {{"iap_attempt", R"({"product_id":"no_ads"})"}}},
        {"iap failed", [] { Analytic::LogIAPFailed("no_ads", "UserCancelled"); },
         {{"iap_failed", R"({"product_id":"no_ads","fail_reason":"UserCancelled"})"}}},
        {"merge buy by gold", [] { Analytic::LogEventBuyItemMerge(3, 200, true); },
         {{"buy_item_merge", R"({"level":3,"price":200,"is_ads":"False"})"}}},
        {"merge buy by ad", [] { Analytic::LogEventBuyItemMerge(3, 200, false); },
         {{"buy_item_merge", R"({"level":3,"price":0,"is_ads":"True"})"}}},
        {"merge sell", [] { Analytic::LogEventSellItemMerge(2, 40); },
         {{"sell_item_merge", R"({"level":2,"price":40})"}}},
        {"ad start", [] { Analytic::LogAdShowStart("revive", "Rewarded", "max", "net"); },
         {{"ad_show_start", R"({"ad_location":"revive","ad_type":"Rewarded","ad_platform":"max","ad_network":"net"})"}}},
        {"ad completed", [] { Analytic::LogAdShowCompleted("home", "Interstitial", "max", "net", 0.02); },
         {{"ad_show_completed",
           R"({"ad_location":"home","ad_type":"Interstitial","ad_platform":"max","ad_network":"net"})"}}},
        {"ad reward", [] { Analytic::LogAdRewardReceived("revive", "Rewarded", "max", "net"); },
         {{"ad_reward_received",
           R"({"ad_location":"revive","ad_type":"Rewarded","ad_platform":"max","ad_network":"net"})"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Local().ClearCalls();
        c.call();
        // Only events are taken, because a win also sets a user property that would upset the
        // count.
        auto events = Of(AnalyticsCall::Kind::LogEvent);
        // A wrong count stops the test here, before the loop could index past the shorter list.
        ASSERT_EQ(events.size(), c.events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i]->name, c.events[i].first);
            EXPECT_EQ(events[i]->data.dump(), c.events[i].second);
        }
    }
}

TEST_F(AnalyticTest, WinRateOfAThirdTryAndLevelReachAfterTheWin) {
    StartService();
    Analytic::LogEndGameWin(8, 1.0 / 3, "main", 1.0);
    auto events = Of(AnalyticsCall::Kind::LogEvent);
    ASSERT_EQ(events.size(), 2u);
    // One third has no short decimal text, so it is read back as a number instead of being
    // compared in the dump.
    EXPECT_DOUBLE_EQ(events[1]->data["first_winrate"].get<double>(), 1.0 / 3);
    auto props = Of(AnalyticsCall::Kind::SetUserProperty);
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0]->name, "level_reach");
    // Winning level 8 reports the next level, 8 + 1 = 9, as the level reached.
    EXPECT_EQ(props[0]->data, "9");
    EXPECT_EQ(Local().Calls().back().kind, AnalyticsCall::Kind::SetUserProperty); // after both events
}

TEST_F(AnalyticTest, UserPropertiesTextsAndCuts) {
    StartService();
    // Forty letters exceed the limit for a value and are cut to 36; thirty exceed the limit for a
    // name and are cut to 24.
    const std::string forty(40, 'v');
    const std::string thirty(30, 'k');
    struct Case {
        std::function<void()> call;
        std::string name, value;
    };
    // The rows also fix the number texts. Days below 1 are raised to 1, so 0 and -4 both give "1".
    // Purchase totals have two rounded decimals, so 0.999 gives "1.00". Win rates become whole
    // percentages, so 1/3 gives "33%". The accented row shows that the cut counts letters: é takes
    // two bytes in UTF-8, and a cut at 36 bytes would leave only 18 of them.
    const Case cases[] = {
        {[] { Analytic::SetLevelReach(12); }, "level_reach", "12"},
        {[] { Analytic::SetCurrentWinstreak(3); }, "win_streak", "3"},
        {[] { Analytic::SetDaysPlaying(5); }, "days_playing", "5"},
        {[] { Analytic::SetDaysPlaying(0); }, "days_playing", "1"},
        {[] { Analytic::SetDaysPlaying(-4); }, "days_playing", "1"},
        {[] { Analytic::SetInstallVersion("1.2.3"); }, "install_version", "1.2.3"},
        {[] { Analytic::SetLevelMergeItem(6); }, "level_merge_item", "6"},
        {[] { Analytic::SetTotalIapValue(4.5); }, "total_iap_value", "4.50"},
        {[] { Analytic::SetTotalIapValue(0.999); }, "total_iap_value", "1.00"},
        {[] { Analytic::SetWinRate(0.5); }, "win_rate", "50%"},
        {[] { Analytic::SetWinRate(1.0 / 3); }, "win_rate", "33%"},
        {[] { Analytic::SetPlayerSegmentation("whale"); }, "player_segment", "whale"},
        {[&] { Analytic::SetPlayerSegmentation(forty); }, "player_segment", std::string(36, 'v')},
        {[&] { Analytic::SetUserProperty(thirty, "x"); }, std::string(24, 'k'), "x"},
        {[] { Analytic::SetUserProperty("short", "ééééééééééééééééééééééééééééééééééééééé"); }, "short",
         "éééééééééééééééééééééééééééééééééééé"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + "=" + c.value);
        Local().ClearCalls();
        c.call();
        auto props = Of(AnalyticsCall::Kind::SetUserProperty);
        // One setter must lead to exactly one property call, which also makes the access to the
        // first entry valid.
        ASSERT_EQ(props.size(), 1u);
        EXPECT_EQ(props[0]->name, c.name);
        EXPECT_EQ(props[0]->data.get<std::string>(), c.value);
    }
}

TEST_F(AnalyticTest, PurchaseHooksReachTheFacadeOnce) {
    StartService();
    using Kestro::Monetization::Iap::IAPController;
    Analytic::ListenToPurchases();
    // Listening a second time must not add a second set of handlers; otherwise the two purchase
    // signals below would give four events instead of two.
    Analytic::ListenToPurchases();
    IAPController::OnIapAttempt.Invoke("coin_pack_1");
    IAPController::OnIapFailed.Invoke("coin_pack_1", "UserCancelled");
    auto events = Of(AnalyticsCall::Kind::LogEvent);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->name, "iap_attempt");
    EXPECT_EQ(events[1]->name, "iap_failed");
    EXPECT_EQ(events[1]->data.dump(), R"({"product_id":"coin_pack_1","fail_reason":"UserCancelled"})");
}

// Covers the log wording for an event without parameters, with a single parameter, which is named
// in the line, and for a property. The wording with a parameter count is checked in the gate test.
TEST_F(AnalyticTest, LogLinesOfTheSendingPrimitives) {
    StartService();
    DebugCustom::SetLogBug(true);
    engine::LogCapture log;
    Analytic::LogEvent("a");
    Analytic::LogEvent("b", Analytic::Int("n", 1));
    Analytic::SetUserProperty("k", "v");
    EXPECT_TRUE(log.Contains("[Analytic] Logged event: 'a'"));
    EXPECT_TRUE(log.Contains("[Analytic] Logged event: 'b' with parameter 'n'."));
    EXPECT_TRUE(log.Contains("[Analytic] Set User Property: 'k' = 'v'"));
    // Two events were sent; the property is recorded under another kind and does not add to them.
    EXPECT_EQ(Local().Count(AnalyticsCall::Kind::LogEvent), 2);
}

} // namespace
