// Attribution start-up, paid impressions to both services, and the once-only and milestone events.
#include "EngineFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/sdk/AnalyticsManager.h"
#include "game/sdk/AnalyticsRevenueAds.h"
#include "game/sdk/AppsFlyerManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/Attribution.h"

#include <fstream>
#include <string>
#include <vector>

using platform::AnalyticsCall;
using platform::AttributionCall;
using platform::MediationNetwork;
using Kestro::SDK::AnalyticsManager;

namespace {

// Exercises the attribution side of the game against local services that record each call and also
// write a log file. The start-up test drives AppsFlyerManager and compares the order of its
// service calls, while the impression tests pass one ImpressionData through AnalyticsRevenueAds
// and look at both services. The remaining tests cover the counters and flags that
// AnalyticsManager and AnalyticsRevenueAds keep in PlayerPrefs. No analytics manager is started
// here, so impressions that still arrive have not passed through the gate.
class AttributionTest : public EngineTest {
protected:
    platform::LocalAttributionService& Sdk() { return *platform::Attribution::Local(); }
    platform::LocalAnalyticsService& Analytics() { return *platform::AnalyticsService::Local(); }
    // Keeps only the names of sent events, in order, so start-up calls and revenue records don't
    // disturb the comparison.
    std::vector<std::string> SentEvents() {
        std::vector<std::string> names;
        for (const auto& c : Sdk().Calls())
            if (c.kind == AttributionCall::Kind::SendEvent) names.push_back(c.name);
        return names;
    }
    // Everything but the mediation network is fixed, so the expected JSON below can repeat these
    // values literally, and only the network name changes from case to case.
    static ImpressionData Impression(MediationNetwork mediation) {
        ImpressionData d;
        d.CountryCode = "VN";
        d.NetworkName = "NetA";
        d.AdMediation = mediation;
        d.AdUnitIdentifier = "unit-1";
        d.Placement = "revive";
        d.Revenue = 0.0125;
        d.AdFormat = "Rewarded";
        return d;
    }
};

TEST_F(AttributionTest, StartUpConfiguresTheConnectorThenStarts) {
    // Both settings of getConversionData must give the same sequence of calls; only the presence
    // of a listener differs.
    for (bool conversion : {false, true}) {
        SCOPED_TRACE(conversion);
        // Clears the service between the two rounds, so the second one does not see the calls or
        // the listener of the first.
        platform::Attribution::Reset();
        auto* m = GameObject::Create("AppsFlyer")->AddComponent<AppsFlyerManager>();
        EXPECT_EQ(m->devKey, ""); // never built in
        m->devKey = "key-from-settings";
        m->appID = "app";
        m->isDebug = true;
        m->getConversionData = conversion;
        m->InitInfo();

        std::vector<AttributionCall::Kind> kinds;
        for (const auto& c : Sdk().Calls())
            kinds.push_back(c.kind);
        using K = AttributionCall::Kind;
        // The whole sequence is compared because order matters: the purchase connector is set up,
        // built and observing before the SDK starts, and the debug flag is set before the SDK is
        // initialised. The indexes used below follow this order.
        EXPECT_EQ(kinds, (std::vector<K>{K::SetIsDebug, K::InitSdk, K::InitPurchaseConnector,
                                         K::SetAutoLogPurchaseRevenue, K::SetValidationListeners,
                                         K::BuildPurchaseConnector, K::StartObserving, K::StartSdk}));
        const auto& calls = Sdk().Calls();
        EXPECT_EQ(calls[0].data, true);
        EXPECT_EQ(calls[1].name, "key-from-settings");
        EXPECT_EQ(calls[1].data["app_id"], "app");
        // A listener is registered only when conversion data was asked for.
        EXPECT_EQ(Sdk().Listener() != nullptr, conversion);
        EXPECT_EQ(calls[2].data["store"], "Google");
        EXPECT_EQ(calls[3].data, 3); // subscriptions and in-app purchases
        EXPECT_EQ(calls[4].data, true);
        EXPECT_TRUE(Sdk().Started());
    }
}

// Feeds each callback directly, including text that is not JSON. Broken input must still leave a
// log line with the callback's name and must not be logged as an error.
TEST_F(AttributionTest, CallbacksOnlyLogWithTheirNameFirst) {
    auto* m = GameObject::Create("AppsFlyer")->AddComponent<AppsFlyerManager>();
    engine::LogCapture log;
    m->onConversionDataSuccess(R"({"af_status":"Organic"})");
    m->onConversionDataFail("offline");
    m->onAppOpenAttribution("not json");
    m->onAppOpenAttributionFailure("x");
    // One half of this payload is null and the other is filled, so only the subscription line may
    // appear; the two checks further down rely on that.
    m->didReceivePurchaseRevenueValidationInfo(R"({"productPurchase":null,"subscriptionPurchase":{"a":1}})");
    m->didReceivePurchaseRevenueValidationInfo("{broken");
    for (const char* name : {"didReceiveConversionData", "didReceiveConversionDataWithError", "onAppOpenAttribution",
                             "onAppOpenAttributionFailure", "didReceivePurchaseRevenueValidationInfo"})
        EXPECT_TRUE(log.Contains(std::string("[Attribution] ") + name)) << name;
    EXPECT_TRUE(log.Contains("subscription validation"));
    EXPECT_FALSE(log.Contains("in-app purchase validation"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(AttributionTest, PaidImpressionsGoToBothServicesEvenBeforeTheAnalyticsGateOpens) {
    struct Case {
        MediationNetwork mediation;
        std::vector<std::string> events;
    };
    // Impressions from Max raise an extra event of their own before the common one, and the other
    // two networks listed raise only the common one.
    const Case cases[] = {
        {MediationNetwork::Max, {"ad_impression_pelrin_max", "ad_impression"}},
        {MediationNetwork::AdMob, {"ad_impression"}},
        {MediationNetwork::Pangle, {"ad_impression"}},
    };
    for (const auto& c : cases) {
        const std::string mediationName = platform::MediationNetworkName(c.mediation);
        SCOPED_TRACE(mediationName);
        Analytics().ClearCalls();
        Sdk().ClearCalls();
        AnalyticsRevenueAds::SendEvent(Impression(c.mediation));

        std::vector<std::string> names;
        for (const auto& call : Analytics().Calls()) {
            ASSERT_EQ(call.kind, AnalyticsCall::Kind::LogEvent);
            names.push_back(call.name);
            // For Max, the same parameters must appear under both event names, so the loop holds
            // each recorded call to one expected text, including its key order.
            EXPECT_EQ(call.data.dump(), R"({"ad_platform":")" + mediationName +
                                            R"(","ad_source":"NetA","ad_unit_name":"unit-1","currency":"USD",)"
                                            R"("value":0.0125,"placement":"revive","country_code":"VN",)"
                                            R"("ad_format":"Rewarded"})");
        }
        EXPECT_EQ(names, c.events);

        // The attribution service gets one revenue record per impression, even for Max, where
        // analytics gets two events.
        ASSERT_EQ(Sdk().Calls().size(), 1u);
        const auto& revenue = Sdk().Calls()[0];
        EXPECT_EQ(revenue.kind, AttributionCall::Kind::LogAdRevenue);
        // The two services use different keys for the same data: ad_source becomes
        // monetization_network, value becomes revenue, and the placement, country, unit and format
        // move into a nested object.
        EXPECT_EQ(revenue.data.dump(),
                  R"({"monetization_network":"NetA","mediation_network":")" + mediationName +
                      R"(","currency":"USD","revenue":0.0125,)"
                      R"("additional":{"country":"VN","ad_unit":"unit-1","ad_type":"Rewarded","placement":"revive"}})");
    }
}

TEST_F(AttributionTest, RevenueAndEventsAreAppendedAsJsonLines) {
    // Three frames are run so that the frame number written in each line is a known 3.
    Frames(3);
    AnalyticsRevenueAds::SendEventRevenueAF(Impression(MediationNetwork::Max));
    AnalyticsRevenueAds::SendRevAOA(0.5, MediationNetwork::AdMob);
    AnalyticsManager::SendEventAppsflyer("tutorial_done");
    // Reads the file the service wrote, not its list of calls in memory; each record must take up
    // exactly one line.
    std::ifstream in(platform::LocalAttributionService::LogFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    // The three calls happen in the same frame at the same clock time, so their lines share this
    // beginning.
    const std::string head = R"({"frame":3,"time":"2026-01-01T12:00:00Z",)";
    EXPECT_EQ(lines[0], head + R"("kind":"revenue","monetization_network":"NetA","mediation_network":"Max",)"
                               R"("currency":"USD","revenue":0.0125,"additional":{"country":"VN","ad_unit":"unit-1",)"
                               R"("ad_type":"Rewarded","placement":"revive"}})");
    // App open revenue has no impression data behind it, so it carries a fixed network name and an
    // empty additional object.
    EXPECT_EQ(lines[1], head + R"("kind":"revenue","monetization_network":"appopenads","mediation_network":"AdMob",)"
                               R"("currency":"USD","revenue":0.5,"additional":{}})");
    // An event sent by name alone still gets one parameter, a quantity of "1" as text.
    EXPECT_EQ(lines[2], head + R"("kind":"event","name":"tutorial_done","params":{"af_quantity":"1"}})");
}

TEST_F(AttributionTest, OnceOnlyEventsAndWatchMilestones) {
    // The filtered variant stores a flag under "af_" plus the name and sends "x" once, while the
    // unfiltered one sends "y" both times.
    AnalyticsManager::LogEventByNameFilter("x");
    AnalyticsManager::LogEventByNameFilter("x");
    AnalyticsManager::LogEventByNameNotFilter("y");
    AnalyticsManager::LogEventByNameNotFilter("y");
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"x", "y", "y"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("af_x"), 1);

    Sdk().ClearCalls();
    // Both loops run one step past the last milestone, 41 for 40 and 21 for 20, to show that the
    // step after it sends nothing.
    for (int i = 0; i < 41; ++i)
        AnalyticsManager::LogInterCount();
    for (int i = 0; i < 21; ++i)
        AnalyticsManager::LogRewardCount();
    std::vector<std::string> expected;
    // Interstitials and rewarded ads share the milestones up to 20; only interstitials go on in
    // steps of five up to 40.
    for (int n : {3, 5, 7, 10, 12, 15, 20, 25, 30, 35, 40})
        expected.push_back("watch_inter_" + std::to_string(n));
    for (int n : {3, 5, 7, 10, 12, 15, 20})
        expected.push_back("watch_rw_" + std::to_string(n));
    EXPECT_EQ(SentEvents(), expected);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("af_count_inter"), 41);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("af_count_rw"), 21);

    // A milestone already sent in this install is not sent again after the counter is cleared.
    Sdk().ClearCalls();
    // Only the counter is removed, so the next three calls bring it back to 3. That milestone
    // keeps its own mark, and no event goes out.
    engine::PlayerPrefs::DeleteKey("af_count_rw");
    for (int i = 0; i < 3; ++i)
        AnalyticsManager::LogRewardCount();
    EXPECT_TRUE(SentEvents().empty());
}

TEST_F(AttributionTest, PurchasesAreCountedButNotSent) {
    // An empty product id is refused before anything is stored, so not even the counter key may
    // exist.
    AnalyticsManager::LogPurchase("", "shop");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("count_iap"));
    AnalyticsManager::LogPurchase("no_ads", "shop");
    AnalyticsManager::LogPurchase("coin_pack_1", "shop");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("count_iap"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("first_purchase"), 1);
    EXPECT_TRUE(Sdk().Calls().empty());
}

TEST_F(AttributionTest, DormantRevenueCacheAndDayCheck) {
    AnalyticsRevenueAds::SetRevenueCache("Interstitial", 0.25f);
    // The key is the text "revenueAd" followed by the ad format.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("revenueAdInterstitial"), 0.25f);
    // No login time has been stored for this format, so the current time is returned.
    EXPECT_EQ(AnalyticsRevenueAds::GetTimeLogin("Banner"), engine::Clock::Now().ToIso8601());
    // The check compares calendar dates and not elapsed hours. From 29 December 20:00 to 1 January
    // 12:00 is only 64 hours, yet it counts as 3 days, which meets a limit of 3 but not 4.
    // Likewise 23:59 on the day before counts as 1 day and 00:01 on the same day as 0. Empty text
    // gives false, and unreadable text gives true.
    struct Case {
        const char* text;
        int maxDays;
        bool expected;
    };
    // Now is 2026-01-01 12:00 local.
    const Case cases[] = {{"", 0, false},
                          {"garbage", 5, true},
                          {"2025-12-31T23:59:00", 1, true},
                          {"2026-01-01T00:01:00", 1, false},
                          {"2025-12-29T20:00:00", 3, true},
                          {"2025-12-29T20:00:00", 4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(AnalyticsRevenueAds::CheckConditionDay(c.text, c.maxDays), c.expected) << c.text << " " << c.maxDays;
}

} // namespace
