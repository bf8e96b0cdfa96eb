// The ad networks under the facade, over their scripted SDK stand-ins: load retries, the reward and
// finish order, paid-event conversions and currencies, banners that keep their last ad, the choice by
// priority and readiness, consent before any start, the no-ads flag, display failures, and a session of
// ads with failures in which every request handed to a provider finishes once.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/AdRevenue.h"
#include "game/sdk/AdmobProvider.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "game/sdk/GoogleMobileAdsConsentController.h"
#include "game/sdk/MaxManager.h"
#include "game/sdk/MaxProvider.h"
#include "game/sdk/PangleProvider.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/NetworkSdk.h"
#include "platform/ads/SecondNetworkSdk.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace Kestro::Monetization::Ads;
using Kestro::Ads::PangleProvider;
using Kestro::Monetization::Ads::Admob::AdmobManager;
using Kestro::Monetization::Controllers::AdRulesController;
using platform::DeviceProfile;
using Json = DeviceProfile::Json;

namespace {

// The length of every scripted show, used in SetUp for all three networks. Tests wait a few frames
// more than this to see the close and the load that follows it.
constexpr int kShowFrames = 10;

// Besides counting, it keeps the order of the calls, since the reward has to come before the
// finish. The callbacks point at this object, so it must not move while a request is open.
struct Counts {
    int start = 0, finish = 0, reward = 0;
    std::vector<std::string> order;
    AdManager::AdCallback Start() {
        return [this] { ++start, order.push_back("start"); };
    }
    AdManager::AdCallback Finish() {
        return [this] { ++finish, order.push_back("finish"); };
    }
    AdManager::AdCallback Reward() {
        return [this] { ++reward, order.push_back("reward"); };
    }
};

// Real adapters run here over scripted network SDKs, under a real facade. A test adds the networks
// it needs, scripts them through Network, and then starts the providers; nothing is started by the
// fixture itself.
class AdNetworksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // At 60 frames a second a load takes one frame, a show ten and a banner refresh comes
        // after ten seconds, so most tests see no refresh unless they shorten the interval.
        Json net = {{"load_latency_frames", 1}, {"show_frames", kShowFrames}, {"refresh_frames", 600}};
        DeviceProfile::Overlay({{"ads", {{"max", net}, {"admob", net}, {"pangle", net}}}});
        root = GameObject::Create("Ads");
        rules = root->AddComponent<AdRulesController>();
        rules->adsConfig.SetKey("AdsConfig");
        ads = root->AddComponent<AdManager>();
        ads->adRulesController = rules;
        // The sink captures the fixture, so its number is kept for removal.
        traceSink = Trace::AddSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        // The sink goes first: lines written while the engine shuts down would otherwise still be
        // added to this test's trace.
        Trace::RemoveSink(traceSink);
        EngineTest::TearDown();
    }
    // A fresh rig for the next case of a table.
    void Restart() {
        // Replaces the whole rig, so pointers taken before it are stale. The adapter fields are
        // set again only by the matching Add call, and a case must therefore add each network it
        // uses.
        TearDown();
        trace.clear();
        SetUp();
    }
    GameObject* Child(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        return go;
    }
    void AddMax() {
        GameObject* go = Child("AppLovin_MAX");
        maxManager = go->AddComponent<MaxManager>();
        maxManager->adsConfig.SetKey("AdsConfig");
        // No link to the manager is set here, unlike in AddAdmob, where the provider's mediation
        // field is filled in by hand.
        maxProvider = go->AddComponent<MaxProvider>();
    }
    void AddAdmob() {
        GameObject* go = Child("Admob");
        admob = go->AddComponent<AdmobManager>();
        admobProvider = go->AddComponent<AdmobProvider>();
        admobProvider->mediation = admob;
    }
    // This network has no separate manager: one component is the provider and takes the ads config
    // itself.
    void AddPangle() {
        pangle = Child("Pangle")->AddComponent<PangleProvider>();
        pangle->adsConfig.SetKey("AdsConfig");
    }
    void AddAll() {
        AddMax();
        AddAdmob();
        AddPangle();
    }
    // Tests count on the values they do not name staying as they were: setting fill_rate to 0
    // leaves the one-frame load and the ten-frame show from SetUp in force.
    static void Network(const std::string& name, const Json& values) {
        DeviceProfile::Overlay({{"ads", {{name, values}}}});
    }
    // Adding a half before the cast rounds to the nearest frame, so a fraction that is inexact as
    // a float does not lose one: 1.9 s gives 114 frames and 0.2 s gives 12.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // An empty unit counts every call of the operation. The mediation network uses a single "Load"
    // for its formats, so there the unit has to tell them apart.
    static int Loads(platform::StandInNetwork& n, const std::string& op, const std::string& unit = {}) {
        int count = 0;
        for (const auto& c : n.CallsOf(op))
            count += unit.empty() || c.unit == unit;
        return count;
    }
    // The analytics record keeps growing through a case, so a test that wants one ad's impression
    // compares with the size it noted beforehand.
    static std::vector<Json> Impressions() {
        std::vector<Json> out;
        for (const auto& c : platform::AnalyticsService::Local()->Calls())
            if (c.kind == platform::AnalyticsCall::Kind::LogEvent && c.name == "ad_impression")
                out.push_back(c.data);
        return out;
    }
    // Matches the end of a line, so " finished" counts every kind while a longer ending picks out
    // one request. The length test comes first because the subtraction would wrap around for a
    // line shorter than the suffix.
    int TraceCount(const std::string& suffix) const {
        int n = 0;
        for (const auto& l : trace)
            n += l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0;
        return n;
    }
    std::string ShownBy(AdsType type) {
        std::string who;
        AdManager::OnAdShown.Add([&who, type](AdsType t, const std::string&, const std::string& provider) {
            if (t == type) who = provider;
        });
        return who;
    }

    GameObject* root = nullptr;
    AdRulesController* rules = nullptr;
    AdManager* ads = nullptr;
    MaxManager* maxManager = nullptr;
    MaxProvider* maxProvider = nullptr;
    AdmobManager* admob = nullptr;
    AdmobProvider* admobProvider = nullptr;
    PangleProvider* pangle = nullptr;
    std::vector<std::string> trace;
    int traceSink = -1;
};

platform::MediationSdk& Max() {
    return platform::MediationSdk::Instance();
}
platform::NetworkSdk& Net() {
    return platform::NetworkSdk::Instance();
}
platform::SecondNetworkSdk& Second() {
    return platform::SecondNetworkSdk::Instance();
}

TEST(AdRevenueTest, RetryDelaysDoubleUpToSixtyFourSeconds) {
    // Attempts count from 1. The first gives 2 s, the sixth reaches 64 s, and the seventh and
    // eighth stay there.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt)
        EXPECT_EQ(Kestro::Ads::RetryDelaySeconds(attempt), expected[attempt - 1]) << attempt;
}

TEST(AdRevenueTest, PaidValueConversions) {
    // Paid values in micros are millionths of a unit, so 12,500 becomes 0.0125.
    EXPECT_DOUBLE_EQ(Kestro::Ads::FromMicros(12'500), 0.0125);
    EXPECT_DOUBLE_EQ(Kestro::Ads::FromMicros(0), 0);
    struct Case {
        const char* text;
        double value;
    };
    // The whole text has to be a number: spaces around it are accepted, but a trailing letter
    // turns "0.01x" into 0 and not 0.01. "nan" gives 0 too, so it cannot spoil a revenue total.
    const Case cases[] = {{"0.0042", 0.0042}, {"", 0},         {"abc", 0}, {"0.01x", 0},
                          {" 1.5 ", 1.5},     {"2e-3", 0.002}, {"nan", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PangleProvider::ReadRevenue(c.text), c.value) << c.text;
    LogCapture log;
    // The result may be empty. Dollars pass through unchanged, while another currency is not
    // converted but gives no value and one warning.
    EXPECT_EQ(Kestro::Ads::RevenueInUsd(0.5, "USD", "x"), 0.5);
    EXPECT_FALSE(Kestro::Ads::RevenueInUsd(0.5, "EUR", "x"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Every format keeps retrying after its first load failed: 2, 4, 8, 16 s apart, until one fills.
TEST_F(AdNetworksTest, EveryFormatKeepsRetryingAfterItsFirstLoadFailed) {
    struct Case {
        const char* network;
        const char* op;
        const char* unit;
        AdsType type;
    };
    // Only the mediation rows name a unit, since their formats share one operation. The other
    // networks have an operation for each format.
    const Case cases[] = {
        {"max", "Load", "test-interstitial-android", AdsType::Interstitial},
        {"max", "Load", "test-rewarded-android", AdsType::Rewarded},
        {"max", "Load", "test-app-open-android", AdsType::AOA},
        {"admob", "LoadAppOpen", "", AdsType::AOA},
        {"admob", "LoadBanner", "", AdsType::Banner},
        {"pangle", "LoadInterstitial", "", AdsType::Interstitial},
        {"pangle", "LoadRewarded", "", AdsType::Rewarded},
    };
    AddAll();
    // The fill rate must be zero before the start, because the first load is asked for as soon as
    // the providers start.
    for (const char* n : {"max", "admob", "pangle"})
        Network(n, {{"fill_rate", 0}});
    ads->StartInitializeProviders();
    auto loads = [&](const Case& c) {
        platform::StandInNetwork& n = std::string(c.network) == "max"     ? Max().Network()
                                      : std::string(c.network) == "admob" ? Net().Network()
                                                                          : Second().Network();
        return Loads(n, c.op, c.unit);
    };
    // Loads at 0, 2, 6 and 14 s; the fifth is due at 30 s.
    const std::pair<float, int> timeline[] = {{1, 1}, {2, 2}, {4, 3}, {2, 3}, {6, 4}, {2, 4}};
    // The waits add up to 1, 3, 7, 9, 15 and 17 s. The counts rise after the loads at 2, 6 and 14
    // s and hold at 9 and 17 s, so a retry that comes too early fails as well as one that comes
    // too late.
    for (auto [wait, expected] : timeline) {
        Seconds(wait);
        for (const Case& c : cases)
            EXPECT_EQ(loads(c), expected) << c.network << " " << c.op << " " << c.unit;
    }
    for (const char* n : {"max", "admob", "pangle"})
        Network(n, {{"fill_rate", 1}});
    // The clock goes from 17 to 31 s, just past the load due at 30 s.
    Seconds(14); // the fifth load, 16 s after the fourth, fills
    EXPECT_TRUE(maxProvider->IsAdReady(AdsType::Interstitial));
    EXPECT_TRUE(maxProvider->IsAdReady(AdsType::Rewarded));
    EXPECT_TRUE(maxProvider->IsAdReady(AdsType::AOA));
    EXPECT_TRUE(admobProvider->IsAdReady(AdsType::AOA));
    EXPECT_TRUE(admobProvider->IsAdReady(AdsType::Banner));
    EXPECT_TRUE(pangle->IsAdReady(AdsType::Interstitial));
    EXPECT_TRUE(pangle->IsAdReady(AdsType::Rewarded));
    // A load that fills puts the attempt counter back to zero, so the next failure starts again
    // from the shortest delay.
    EXPECT_EQ(maxManager->interstitialRetryAttempt, 0);
    EXPECT_EQ(admob->aoaRetryAttempt, 0);
    EXPECT_EQ(pangle->rewardedRetryAttempt, 0);
}

TEST_F(AdNetworksTest, ASuccessfulLoadResetsTheRetryDelay) {
    AddMax();
    Network("max", {{"fill_rate", 0}});
    ads->StartInitializeProviders();
    Seconds(16); // loads at 0, 2, 6, 14 s
    const std::string unit = "test-interstitial-android";
    EXPECT_EQ(Loads(Max().Network(), "Load", unit), 4);
    // The four loads so far have all failed, and the counter holds the number of failures in a
    // row.
    EXPECT_EQ(maxManager->interstitialRetryAttempt, 4);
    Network("max", {{"fill_rate", 1}});
    Seconds(16); // the load at 30 s fills
    ASSERT_TRUE(maxProvider->IsAdReady(AdsType::Interstitial));
    // About 42 s have passed since the start, which is beyond the wait before the first
    // interstitial.
    Seconds(10);
    // Filling stops before the show, not after it: the ad already loaded can still be shown, while
    // the load that follows its close is sure to fail.
    Network("max", {{"fill_rate", 0}});
    Counts c;
    ASSERT_TRUE(ads->ShowInterstitialAd("win_placement", c.Start(), c.Finish()));
    Frames(kShowFrames + 3); // shown, closed, and the reload failed
    EXPECT_EQ(c.finish, 1);
    const int before = Loads(Max().Network(), "Load", unit);
    // The retry is due 120 frames after the failure. These 114 frames stop just short of it and
    // the next 12 go past it. Had the counter not been reset, the fifth failure would mean a wait
    // of 32 s.
    Seconds(1.9f);
    EXPECT_EQ(Loads(Max().Network(), "Load", unit), before);
    Seconds(0.2f);
    EXPECT_EQ(Loads(Max().Network(), "Load", unit), before + 1) << "2 s after the first failure again";
}

// A watched rewarded ad rewards before it finishes, then the next one loads; one closed before its
// reward finishes without it and still reports its revenue.
TEST_F(AdNetworksTest, RewardedAdsRewardBeforeTheyFinishAndReportRevenueEitherWay) {
    struct Case {
        const char* network;
        const char* end;
        std::vector<std::string> order;
        const char* loadOp;
    };
    const std::vector<Case> cases = {
        {"max", "watched", {"start", "reward", "finish"}, "Load"},
        {"pangle", "watched", {"start", "reward", "finish"}, "LoadRewarded"},
        {"max", "closed_early", {"start", "finish"}, "Load"},
        {"pangle", "closed_early", {"start", "finish"}, "LoadRewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " " + c.end);
        const bool isMax = std::string(c.network) == "max";
        // Only the network under test is added, so the other one cannot serve the request in its
        // place.
        if (isMax)
            AddMax();
        else
            AddPangle();
        Network(c.network, {{"show_end", c.end}, {"paid", {{"value", 0.02}, {"currency", "USD"}}}});
        ads->StartInitializeProviders();
        // Enough for a load of one frame, yet short of the start-up check at 1 s. No banner or
        // app-open ad can add an impression to those counted below.
        Seconds(0.5f);
        platform::StandInNetwork& n = isMax ? Max().Network() : Second().Network();
        // Loads made at the start are already in the record, so the reload is recognised by a rise
        // above this number.
        const int loads = Loads(n, c.loadOp);
        const std::size_t impressions = Impressions().size();
        Counts counts;
        ASSERT_EQ(ads->ShowRewardedAds("win_level_x2", counts.Reward(), counts.Start(), counts.Finish()),
                  RewardAdStatus::ShowVideoReward);
        Frames(kShowFrames + 3);
        EXPECT_EQ(counts.order, c.order);
        EXPECT_GT(Loads(n, c.loadOp), loads) << "the next rewarded ad loads";
        const auto after = Impressions();
        // One more impression is expected even when the ad was closed early: the revenue comes
        // from the show, not from the reward.
        ASSERT_EQ(after.size(), impressions + 1);
        EXPECT_EQ(after.back()["ad_format"], "Rewarded");
        EXPECT_EQ(after.back()["placement"], "win_level_x2");
        EXPECT_DOUBLE_EQ(after.back()["value"].get<double>(), 0.02);
        EXPECT_EQ(TraceCount("ad rewarded win_level_x2 finished"), 1);
        // The load asked for at the close needs a frame to arrive, so readiness is checked a
        // little later.
        Frames(2);
        EXPECT_TRUE((isMax ? static_cast<Kestro::Ads::IAdProvider*>(maxProvider) : pangle)
                        ->IsAdReady(AdsType::Rewarded));
        Restart();
    }
}

// Paid events reach analytics in dollars under their own format; another currency is only logged.
TEST_F(AdNetworksTest, PaidEventsAreReportedInDollarsUnderTheirOwnFormat) {
    struct Case {
        const char* network;
        const char* currency;
        const char* format;
        double value;
    };
    const Case cases[] = {
        {"admob", "USD", "Banner", 0.0125}, {"admob", "USD", "AOA", 0.0125}, {"max", "USD", "Banner", 0.0125},
        {"max", "USD", "AOA", 0.0125},      {"admob", "EUR", "", 0},         {"max", "EUR", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " " + c.currency + " " + c.format);
        const bool isMax = std::string(c.network) == "max";
        if (isMax)
            AddMax();
        else
            AddAdmob();
        // The paid values are scripted before the start, as the banner and the app-open ad come up
        // without any request from the test.
        Network(c.network, {{"paid", {{"value", 0.0125}, {"currency", c.currency}}}});
        LogCapture log;
        ads->StartInitializeProviders();
        Seconds(1.5f); // the banner and the app-open ad shown at 1 s
        // Lets the app-open ad, which came up at 1 s, run to its end before the impressions are
        // read.
        Frames(kShowFrames + 3);
        std::vector<std::string> formats;
        for (const Json& i : Impressions()) {
            formats.push_back(i["ad_format"].get<std::string>());
            EXPECT_EQ(i["currency"], "USD");
            EXPECT_DOUBLE_EQ(i["value"].get<double>(), c.value);
        }
        if (std::string(c.currency) == "USD") {
            // Both kinds may be in the list, so each row looks for its own format and expects it
            // exactly once. A banner reported under the app-open format would fail both rows.
            EXPECT_EQ(std::count(formats.begin(), formats.end(), c.format), 1);
        } else {
            // An amount in euros must not be sent as though it were dollars, so nothing reaches
            // analytics and only the warnings remain.
            EXPECT_TRUE(formats.empty());
            EXPECT_GE(log.Count(LogLevel::Warning), 2) << "one for the banner, one for the app-open ad";
        }
        Restart();
    }
}

// The facade takes each kind from the highest provider that has one ready.
TEST_F(AdNetworksTest, TheFacadeChoosesByPriorityAndReadiness) {
    struct Case {
        const char* name;
        std::vector<const char*> failing; // networks that never fill
        bool skipNative;
        const char *banner, *appOpen, *interstitial, *rewarded; // "" for refused
    };
    const Case cases[] = {
        {"all fill", {}, false, "Admob", "Admob", "AppLovin_MAX", "AppLovin_MAX"},
        {"admob fails", {"admob"}, false, "AppLovin_MAX", "AppLovin_MAX", "AppLovin_MAX", "AppLovin_MAX"},
        {"max fails", {"max"}, false, "Admob", "Admob", "pangle_mediation", "pangle_mediation"},
        {"max and pangle fail", {"max", "pangle"}, false, "Admob", "Admob", "", ""},
        {"skip_native_ads", {}, true, "AppLovin_MAX", "AppLovin_MAX", "AppLovin_MAX", "AppLovin_MAX"},
        {"all fail", {"max", "admob", "pangle"}, false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddAll();
        for (const char* n : c.failing)
            Network(n, {{"fill_rate", 0}});
        if (c.skipNative) {
            // The remote value has to be fetched before the providers start. The latency is cut to
            // one frame, and the loop gives up after 20 frames so that a failed fetch ends at the
            // assertion below and does not hang.
            DeviceProfile::Overlay({{"analytics", {{"latency_frames", 1}}}});
            platform::RemoteValues::Overlay({{"skip_native_ads", "true"}});
            Kestro::SDK::FireBaseRemoteConfig::FetchDataReal();
            for (int i = 0; i < 20 && !Kestro::SDK::FireBaseRemoteConfig::IsInitSuccess(); ++i)
                Frame();
            ASSERT_TRUE(Kestro::SDK::FireBaseRemoteConfig::GetBoolConfig("skip_native_ads", false));
        }
        // Looking up a kind that was not shown yields an empty string, which is how the table
        // writes a refusal.
        std::map<AdsType, std::string> shown;
        // The listener refers to this case's map, so it has to be gone before the next case
        // begins.
        AdManager::OnAdShown.Add(
            [&shown](AdsType t, const std::string&, const std::string& provider) { shown[t] = provider; });
        LogCapture log;
        ads->StartInitializeProviders();
        Seconds(1.5f); // the banner check and the app-open ad at 1 s
        std::string banner;
        for (const char* p : {"Admob", "AppLovin_MAX", "pangle_mediation"})
            if (log.Contains(std::string("Show Banner ") + p)) banner = p;
        EXPECT_EQ(banner, c.banner);
        EXPECT_EQ(shown[AdsType::AOA], c.appOpen);
        // With the 1.5 s before it this makes 41.5 s, past the wait before the first interstitial,
        // so a refusal below can come only from the networks.
        Seconds(40);
        Counts inter, rewarded;
        // The first character of the expected name tells whether a provider is expected at all: it
        // is zero for the empty name.
        EXPECT_EQ(ads->ShowInterstitialAd("win_placement", inter.Start(), inter.Finish()),
                  *c.interstitial != 0);
        Frames(kShowFrames + 3);
        EXPECT_EQ(shown[AdsType::Interstitial], c.interstitial);
        // Holds in every row, refused or not, whereas a rewarded request finishes only when a
        // provider took it.
        EXPECT_EQ(inter.finish, 1);
        const RewardAdStatus status =
            ads->ShowRewardedAds("buy_item_merge", rewarded.Reward(), rewarded.Start(), rewarded.Finish());
        Frames(kShowFrames + 3);
        EXPECT_EQ(shown[AdsType::Rewarded], c.rewarded);
        EXPECT_EQ(status, *c.rewarded ? RewardAdStatus::ShowVideoReward
                                      : RewardAdStatus::NoVideoNoInterstitialReward);
        EXPECT_EQ(rewarded.reward, *c.rewarded ? 1 : 0);
        EXPECT_EQ(rewarded.finish, *c.rewarded ? 1 : 0);
        Restart();
    }
}

TEST_F(AdNetworksTest, ConsentIsGatheredBeforeAnyProviderStarts) {
    for (const char* consent : {"obtained", "error", "form", "form_error"}) {
        SCOPED_TRACE(consent);
        DeviceProfile::Overlay({{"consent", consent}});
        AddAll();
        auto* controller = root->AddComponent<GoogleMobileAdsConsentController>();
        ads->consentController = controller;
        ads->Init();
        // Adds up the start calls of all three SDKs, so one network that started too soon is
        // enough to fail the loop below.
        auto starts = [] {
            return Loads(Max().Network(), "InitializeSdk") + Loads(Net().Network(), "Initialize") +
                   Loads(Second().Network(), "Start");
        };
        // Matches the start of the name, so "form" and "form_error" both wait the extra frames for
        // the form.
        const bool form = std::string(consent).rfind("form", 0) == 0;
        // Runs to one frame before the outcome is due and checks at each step that nothing has
        // started. The single frame after the loop must then start everything.
        for (int frame = 0; frame < platform::NetworkSdk::kConsentFrames +
                                        (form ? platform::NetworkSdk::kFormFrames : 0) - 1;
             ++frame) {
            EXPECT_EQ(starts(), 0) << "frame " << frame;
            EXPECT_FALSE(ads->ProvidersStarted());
            Frame();
        }
        Frame();
        EXPECT_TRUE(ads->ProvidersStarted());
        // One start call for each of the three networks, after a failed consent as well. Only the
        // controller's readiness tells the outcomes apart.
        EXPECT_EQ(starts(), 3);
        EXPECT_EQ(controller->IsReady(),
                  std::string(consent) == "obtained" || std::string(consent) == "form");
        Restart();
    }
}

// After the no-ads purchase: banners hidden, interstitials and app-open ads refused; rewarded ads go on.
TEST_F(AdNetworksTest, NoAdsHidesBannersAndStopsInterstitials) {
    AddAll();
    ads->StartInitializeProviders();
    // Waits until an interstitial would be allowed, so its refusal below is due to the no-ads flag
    // and not to the first delay.
    Seconds(41);
    ASSERT_TRUE(Net().Network().CallsOf("ShowBanner").size() > 0);
    KestroPlayerPrefs::SetBool("no_ads", true);
    ads->CheckBanner(); // what the no-ads notification runs
    // The lower network's banner is checked too, so hiding only the one on screen would not be
    // enough for both checks.
    EXPECT_FALSE(Max().IsBannerVisible("test-banner-android"));
    // The view is hidden, not destroyed.
    ASSERT_TRUE(admob->bannerView);
    EXPECT_FALSE(admob->bannerView->IsVisible());
    // The shows made so far, including any at the start. Neither refused request may raise the
    // number.
    const int shows = static_cast<int>(Max().Network().CallsOf("Show").size() +
                                       Second().Network().CallsOf("ShowInterstitial").size());
    Counts inter;
    EXPECT_FALSE(ads->ShowInterstitialAd("lose_placement", inter.Start(), inter.Finish()));
    // The caller is released although the purchase stopped the ad, the same as for any other
    // refused interstitial.
    EXPECT_EQ(inter.finish, 1);
    EXPECT_EQ(inter.start, 0);
    ads->ShowAOA("game_pause");
    EXPECT_EQ(static_cast<int>(Max().Network().CallsOf("Show").size() +
                               Second().Network().CallsOf("ShowInterstitial").size()),
              shows);
    EXPECT_EQ(TraceCount("ad app_open game_pause refused"), 1);
    Counts rewarded;
    EXPECT_EQ(
        ads->ShowRewardedAds("rw_ads_refill_heart", rewarded.Reward(), rewarded.Start(), rewarded.Finish()),
        RewardAdStatus::ShowVideoReward);
    Frames(kShowFrames + 3);
    EXPECT_EQ(rewarded.reward, 1);
}

// A show that fails to display ends the caller's request once, and the format loads again.
TEST_F(AdNetworksTest, ADisplayFailureFinishesTheRequestOnceAndReloads) {
    struct Case {
        const char* network;
        AdsType type;
        const char* loadOp;
        const char* finished;
    };
    const Case cases[] = {{"max", AdsType::Interstitial, "Load", "win_placement finished"},
                          {"max", AdsType::Rewarded, "Load", "win_level_x2 finished"},
                          {"pangle", AdsType::Interstitial, "LoadInterstitial", "win_placement finished"},
                          {"pangle", AdsType::Rewarded, "LoadRewarded", "win_level_x2 finished"},
                          {"max", AdsType::AOA, "Load", "game_pause finished"},
                          {"admob", AdsType::AOA, "LoadAppOpen", "game_pause finished"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " " + AdsTypeName(c.type));
        const std::string net = c.network;
        if (net == "max") AddMax();
        if (net == "pangle") AddPangle();
        if (net == "admob") AddAdmob();
        Network(c.network, {{"show_end", "display_failed"}});
        // The app-open rows leave the flag off, so their start-up ad does run and fail. It is
        // traced under another placement and cannot be taken for the "game_pause" request counted
        // at the end.
        KestroPlayerPrefs::SetBool("no_ads", c.type != AdsType::AOA); // keeps the start-up app-open ad away
        ads->StartInitializeProviders();
        Seconds(41);
        // The flag must be cleared before the request, or the interstitial would be refused before
        // it reached the network.
        KestroPlayerPrefs::SetBool("no_ads", false);
        platform::StandInNetwork& n = net == "max"     ? Max().Network()
                                      : net == "admob" ? Net().Network()
                                                       : Second().Network();
        const int loads = Loads(n, c.loadOp);
        Counts counts;
        if (c.type == AdsType::Interstitial)
            EXPECT_TRUE(ads->ShowInterstitialAd("win_placement", counts.Start(), counts.Finish()));
        else if (c.type == AdsType::Rewarded)
            EXPECT_EQ(ads->ShowRewardedAds("win_level_x2", counts.Reward(), counts.Start(), counts.Finish()),
                      RewardAdStatus::ShowVideoReward);
        else
            ads->ShowAOA("game_pause");
        // The network accepts the show and reports the failure some frames later, so the request
        // counts as open at first.
        EXPECT_TRUE(ads->IsWatchingFullscreenAds());
        Frames(5);
        EXPECT_FALSE(ads->IsWatchingFullscreenAds()) << "no caller waits for ever";
        if (c.type != AdsType::AOA) { EXPECT_EQ(counts.finish, 1); }
        // A rewarded ad that could not be displayed has not been watched and gives nothing.
        EXPECT_EQ(counts.reward, 0);
        EXPECT_GT(Loads(n, c.loadOp), loads);
        // Another second for a repeated close to arrive. The trace must still hold a single
        // finish; for app-open ads, which take no callbacks, this is the main check.
        Frames(60);
        EXPECT_EQ(TraceCount(c.finished), 1);
        Restart();
    }
}

// A banner is ready only once it holds an ad, and a failed refresh keeps the ad on screen.
TEST_F(AdNetworksTest, ABannerIsReadyOnceLoadedAndKeepsItsAdWhenARefreshFails) {
    for (const char* network : {"admob", "max"}) {
        SCOPED_TRACE(network);
        const bool isMax = std::string(network) == "max";
        // The load now takes half a second and the refresh comes after two, which leaves frames in
        // which the view exists without an ad and lets a refresh happen within the test.
        Network(network, {{"load_latency_frames", 30}, {"refresh_frames", 120}});
        Kestro::Ads::IAdProvider* provider = nullptr;
        if (isMax) {
            AddMax();
            provider = maxProvider;
        } else {
            AddAdmob();
            provider = admobProvider;
        }
        // The provider is started directly, without the facade, so no start-up check shows the
        // banner before the test does.
        provider->Init();
        Frames(10); // the view exists, its ad has not come
        EXPECT_FALSE(provider->IsAdReady(AdsType::Banner));
        // Forty frames have run in all, past the thirty that the load takes.
        Frames(30);
        EXPECT_TRUE(provider->IsAdReady(AdsType::Banner));
        provider->ShowStickyAd(AdsType::Banner);
        // Kept only to compare addresses later: a refresh that built a new view would be noticed
        // even if that view looked the same.
        auto* view = isMax ? nullptr : admob->bannerView.get();
        Network(network, {{"fill_rate", 0}});
        // Covers the refresh interval of 120 frames and the 30 frames until the load fails.
        Frames(200); // a refresh failed
        EXPECT_TRUE(provider->IsAdReady(AdsType::Banner));
        if (isMax)
            EXPECT_TRUE(Max().IsBannerVisible("test-banner-android"));
        else {
            EXPECT_EQ(admob->bannerView.get(), view) << "the view with its last ad stays";
            EXPECT_TRUE(view->IsVisible());
            EXPECT_TRUE(view->HasAd());
        }
        const auto impressions = Impressions();
        // Only the ad that arrived counts as an impression. The failed refresh adds none.
        ASSERT_EQ(impressions.size(), 1u);
        EXPECT_EQ(impressions[0]["ad_format"], "Banner");
        Restart();
    }
}

// A second full-screen ad asked for while a mediation ad is up: each request hears only its own ad's
// open, reward and close, whichever ends first; late and repeated reports change nothing.
TEST_F(AdNetworksTest, OverlappingMediationAdsEachFinishTheirOwnRequest) {
    using Order = std::vector<std::string>;
    struct Case {
        const char* name;
        AdsType first, second;
        const char *firstEnd, *secondEnd;
        Order firstOrder, secondOrder;
    };
    const Case cases[] = {
        {"rewarded over an interstitial", AdsType::Interstitial, AdsType::Rewarded, "watched", "watched",
         {"start", "finish"}, {"start", "reward", "finish"}},
        {"interstitial over a rewarded ad", AdsType::Rewarded, AdsType::Interstitial, "watched", "watched",
         {"start", "reward", "finish"}, {"start", "finish"}},
        {"the second fails to display", AdsType::Interstitial, AdsType::Rewarded, "watched", "display_failed",
         {"start", "finish"}, {"start", "finish"}},
        {"the first closes early", AdsType::Rewarded, AdsType::Interstitial, "closed_early", "watched",
         {"start", "finish"}, {"start", "finish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddMax();
        AddPangle(); // ready too, but below the mediation network
        ads->StartInitializeProviders();
        Seconds(41); // past the app-open ad and the first interstitial delay
        auto request = [&](AdsType type, const char* placement, Counts& counts) {
            if (type == AdsType::Interstitial)
                return ads->ShowInterstitialAd(placement, counts.Start(), counts.Finish());
            return ads->ShowRewardedAds(placement, counts.Reward(), counts.Start(), counts.Finish()) ==
                   RewardAdStatus::ShowVideoReward;
        };
        Counts first, second;
        // The ending is set before each request separately, so the first ad keeps its own when the
        // script changes for the second.
        Network("max", {{"show_end", c.firstEnd}});
        ASSERT_TRUE(request(c.first, "lose_placement", first));
        // Three of the first ad's ten frames have passed, so it is still up when the second
        // request comes.
        Frames(3);
        Network("max", {{"show_end", c.secondEnd}});
        ASSERT_TRUE(request(c.second, "win_level_x2", second));
        EXPECT_EQ(first.finish + second.finish, 0);
        // Covers the rest of the first ad and all of the second, even when both run their full ten
        // frames.
        Frames(kShowFrames + 5);
        // The orders are compared for each request, since totals alone would not show a reward or
        // a close delivered to the wrong one.
        EXPECT_EQ(first.order, c.firstOrder);
        EXPECT_EQ(second.order, c.secondOrder);
        EXPECT_EQ(TraceCount(AdTraceKind(c.first) + " lose_placement finished"), 1);
        EXPECT_EQ(TraceCount(AdTraceKind(c.second) + " win_level_x2 finished"), 1);
        EXPECT_FALSE(ads->IsWatchingFullscreenAds());

        // The network repeats itself, or another provider reports a kind it was never handed.
        LogCapture log;
        // Both requests are over, so these are repeats. Two kinds with three reports each make six
        // of the nine ignored reports expected below.
        for (AdsType type : {AdsType::Interstitial, AdsType::Rewarded}) {
            ads->Report(maxProvider, type, AdManager::AdapterReport::Shown);
            ads->Report(maxProvider, type, AdManager::AdapterReport::Closed);
            ads->Report(maxProvider, type, AdManager::AdapterReport::DisplayFailed);
        }
        ads->Report(maxProvider, AdsType::Interstitial, AdManager::AdapterReport::Rewarded);
        const bool rewarded = first.reward + second.reward > 0;
        // Sent only if a reward was already delivered. The facade accepts a reward that follows
        // the finish, so for an ad that ended without one this report could count as the first and
        // not as a repeat.
        if (rewarded) ads->Report(maxProvider, AdsType::Rewarded, AdManager::AdapterReport::Rewarded);
        ads->Report(pangle, AdsType::Rewarded, AdManager::AdapterReport::Closed);
        ads->Report(pangle, AdsType::Interstitial, AdManager::AdapterReport::Shown);
        EXPECT_EQ(first.order, c.firstOrder);
        EXPECT_EQ(second.order, c.secondOrder);
        EXPECT_EQ(TraceCount(" finished"), 3) << "the app-open ad and the two requests";
        // Six repeats, one reward for an interstitial and two reports from the other provider make
        // nine, and the repeated reward, when sent, makes ten.
        EXPECT_EQ(log.Count(LogLevel::Warning), 9 + rewarded) << "each ignored report is logged";
        Restart();
    }
}

// A session of ads with fills, no fills, early closes and display failures: every request handed to a
// provider finishes once, and a reward comes before its finish.
TEST_F(AdNetworksTest, ASessionWithFailuresFinishesEveryRequestOnce) {
    AddAll();
    // Partly filled loads, slower arrivals and banner refreshes every five seconds let retries,
    // reloads and shows fall across one another.
    for (const char* n : {"max", "admob", "pangle"})
        Network(n, {{"fill_rate", 0.6}, {"load_latency_frames", 20}, {"refresh_frames", 300}});
    ads->StartInitializeProviders();
    Seconds(41);
    const char* ends[] = {"watched", "closed_early", "display_failed"};
    // handed is true when a provider took the ad. An app-open request gives neither a status nor
    // callbacks, so its entry keeps the defaults and is expected to have heard nothing.
    struct Request {
        Counts counts;
        bool handed = false;
        bool interstitial = false;
    };
    // The requests are held by pointer because the callbacks keep the address of their counts.
    // Stored by value, they would move when the vector grows.
    std::vector<std::unique_ptr<Request>> requests;
    // The fixed seed makes the session the same on every run, so a failure can be repeated.
    engine::RandomSource script(7);
    // The wait inside is limited to 600 frames, ten seconds, so an ad that never closes leads to
    // failed checks at the end and not to a test that hangs.
    for (int i = 0; i < 120; ++i) {
        // The ad on screen covers the game: the next request comes once it closed.
        for (int f = 0; f < 600 && ads->IsWatchingFullscreenAds(); ++f)
            Frame();
        // The upper bound is exclusive, so this picks one of the three endings. Each network gets
        // its own, drawn anew for every request.
        for (const char* n : {"max", "admob", "pangle"})
            Network(n, {{"show_end", ends[script.Range(0, 3)]}});
        auto r = std::make_unique<Request>();
        const int kind = script.Range(0, 3);
        if (kind == 0) {
            r->interstitial = true;
            r->handed = ads->ShowInterstitialAd("lose_placement", r->counts.Start(), r->counts.Finish());
        } else if (kind == 1) {
            r->handed = ads->ShowRewardedAds("buy_item_merge", r->counts.Reward(), r->counts.Start(),
                                             r->counts.Finish()) == RewardAdStatus::ShowVideoReward;
        } else {
            ads->ShowAOA("game_pause");
        }
        requests.push_back(std::move(r));
        // Between 1 and 29 frames, so the next round sometimes begins while a ten-frame show is
        // still running and sometimes well after it.
        Frames(script.Range(1, 3 * kShowFrames));
        if (script.Range(0, 4) == 0) Seconds(31); // past the interstitial capping
    }
    // Lets the last ad and its late reports arrive before anything is counted.
    Seconds(5);
    int handed = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& r = *requests[i];
        SCOPED_TRACE(i);
        handed += r.handed;
        // An interstitial finishes its caller even when refused. For a rewarded request this holds
        // only once a provider has taken it.
        if (r.handed || r.interstitial) { EXPECT_EQ(r.counts.finish, 1); }
        if (!r.handed) { EXPECT_EQ(r.counts.start, 0); }
        EXPECT_LE(r.counts.reward, 1);
        if (r.counts.reward) { EXPECT_EQ(r.counts.order.back(), "finish"); }
    }
    // Without a lower limit the loop above could pass on a session in which almost every request
    // was refused.
    EXPECT_GT(handed, 20);
    // A banner is traced as shown but has no finish, so the banner lines are added back. What
    // remains says that every full-screen ad that was shown also ended.
    EXPECT_EQ(TraceCount(" shown"), TraceCount(" finished") + TraceCount("banner - shown"));
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
}

} // namespace
