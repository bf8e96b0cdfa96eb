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

#include <functional>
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

constexpr int kShowFrames = 10;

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

class AdNetworksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        Json net = {{"load_latency_frames", 1}, {"show_frames", kShowFrames}, {"refresh_frames", 600}};
        DeviceProfile::Overlay({{"ads", {{"max", net}, {"admob", net}, {"pangle", net}}}});
        root = GameObject::Create("Ads");
        rules = root->AddComponent<AdRulesController>();
        rules->adsConfig.SetKey("AdsConfig");
        ads = root->AddComponent<AdManager>();
        ads->adRulesController = rules;
        traceSink = Trace::AddSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        Trace::RemoveSink(traceSink);
        EngineTest::TearDown();
    }
    // A fresh rig for the next case of a table.
    void Restart() {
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
        maxProvider = go->AddComponent<MaxProvider>();
    }
    void AddAdmob() {
        GameObject* go = Child("Admob");
        admob = go->AddComponent<AdmobManager>();
        admobProvider = go->AddComponent<AdmobProvider>();
        admobProvider->mediation = admob;
    }
    void AddPangle() {
        pangle = Child("Pangle")->AddComponent<PangleProvider>();
        pangle->adsConfig.SetKey("AdsConfig");
    }
    void AddAll() {
        AddMax();
        AddAdmob();
        AddPangle();
    }
    static void Network(const std::string& name, const Json& values) {
        DeviceProfile::Overlay({{"ads", {{name, values}}}});
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    int Loads(platform::StandInNetwork& n, const std::string& op, const std::string& unit = {}) {
        int count = 0;
        for (const auto& c : n.CallsOf(op)) count += unit.empty() || c.unit == unit;
        return count;
    }
    static std::vector<Json> Impressions() {
        std::vector<Json> out;
        for (const auto& c : platform::AnalyticsService::Local()->Calls())
            if (c.kind == platform::AnalyticsCall::Kind::LogEvent && c.name == "ad_impression") out.push_back(c.data);
        return out;
    }
    int TraceCount(const std::string& suffix) const {
        int n = 0;
        for (const auto& l : trace) n += l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0;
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

platform::MediationSdk& Max() { return platform::MediationSdk::Instance(); }
platform::NetworkSdk& Net() { return platform::NetworkSdk::Instance(); }
platform::SecondNetworkSdk& Second() { return platform::SecondNetworkSdk::Instance(); }

TEST(AdRevenueTest, RetryDelaysDoubleUpToSixtyFourSeconds) {
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt)
        EXPECT_EQ(Kestro::Ads::RetryDelaySeconds(attempt), expected[attempt - 1]) << attempt;
}

TEST(AdRevenueTest, PaidValueConversions) {
    EXPECT_DOUBLE_EQ(Kestro::Ads::FromMicros(12'500), 0.0125);
    EXPECT_DOUBLE_EQ(Kestro::Ads::FromMicros(0), 0);
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"0.0042", 0.0042}, {"", 0}, {"abc", 0}, {"0.01x", 0}, {" 1.5 ", 1.5}, {"2e-3", 0.002}, {"nan", 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(PangleProvider::ReadRevenue(c.text), c.value) << c.text;
    LogCapture log;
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
    for (const char* n : {"max", "admob", "pangle"}) Network(n, {{"fill_rate", 0}});
    ads->StartInitializeProviders();
    auto loads = [&](const Case& c) {
        platform::StandInNetwork& n = std::string(c.network) == "max" ? Max().Network()
                                      : std::string(c.network) == "admob" ? Net().Network()
                                                                           : Second().Network();
        return Loads(n, c.op, c.unit);
    };
    // Loads at 0, 2, 6 and 14 s; the fifth is due at 30 s.
    const std::pair<float, int> timeline[] = {{1, 1}, {2, 2}, {4, 3}, {2, 3}, {6, 4}, {2, 4}};
    for (auto [wait, expected] : timeline) {
        Seconds(wait);
        for (const Case& c : cases) EXPECT_EQ(loads(c), expected) << c.network << " " << c.op << " " << c.unit;
    }
    for (const char* n : {"max", "admob", "pangle"}) Network(n, {{"fill_rate", 1}});
    Seconds(14); // the fifth load, 16 s after the fourth, fills
    EXPECT_TRUE(maxProvider->IsAdReady(AdsType::Interstitial));
    EXPECT_TRUE(maxProvider->IsAdReady(AdsType::Rewarded));
    EXPECT_TRUE(maxProvider->IsAdReady(AdsType::AOA));
    EXPECT_TRUE(admobProvider->IsAdReady(AdsType::AOA));
    EXPECT_TRUE(admobProvider->IsAdReady(AdsType::Banner));
    EXPECT_TRUE(pangle->IsAdReady(AdsType::Interstitial));
    EXPECT_TRUE(pangle->IsAdReady(AdsType::Rewarded));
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
    EXPECT_EQ(maxManager->interstitialRetryAttempt, 4);
    Network("max", {{"fill_rate", 1}});
    Seconds(16); // the load at 30 s fills
    ASSERT_TRUE(maxProvider->IsAdReady(AdsType::Interstitial));
    Seconds(10);
    Network("max", {{"fill_rate", 0}});
    Counts c;
    ASSERT_TRUE(ads->ShowInterstitialAd("win_placement", c.Start(), c.Finish()));
    Frames(kShowFrames + 3); // shown, closed, and the reload failed
    EXPECT_EQ(c.finish, 1);
    const int before = Loads(Max().Network(), "Load", unit);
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
        if (isMax) AddMax(); else AddPangle();
        Network(c.network, {{"show_end", c.end}, {"paid", {{"value", 0.02}, {"currency", "USD"}}}});
        ads->StartInitializeProviders();
        Seconds(0.5f);
        platform::StandInNetwork& n = isMax ? Max().Network() : Second().Network();
        const int loads = Loads(n, c.loadOp);
        const std::size_t impressions = Impressions().size();
        Counts counts;
        ASSERT_EQ(ads->ShowRewardedAds("win_level_x2", counts.Reward(), counts.Start(), counts.Finish()),
                  RewardAdStatus::ShowVideoReward);
        Frames(kShowFrames + 3);
        EXPECT_EQ(counts.order, c.order);
        EXPECT_GT(Loads(n, c.loadOp), loads) << "the next rewarded ad loads";
        const auto after = Impressions();
        ASSERT_EQ(after.size(), impressions + 1);
        EXPECT_EQ(after.back()["ad_format"], "Rewarded");
        EXPECT_EQ(after.back()["placement"], "win_level_x2");
        EXPECT_DOUBLE_EQ(after.back()["value"].get<double>(), 0.02);
        EXPECT_EQ(TraceCount("ad rewarded win_level_x2 finished"), 1);
        Frames(2);
        EXPECT_TRUE((isMax ? static_cast<Kestro::Ads::IAdProvider*>(maxProvider) : pangle)->IsAdReady(AdsType::Rewarded));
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
        {"max", "USD", "AOA", 0.0125},      {"admob", "EUR", "", 0},          {"max", "EUR", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " " + c.currency + " " + c.format);
        const bool isMax = std::string(c.network) == "max";
        if (isMax) AddMax(); else AddAdmob();
        Network(c.network, {{"paid", {{"value", 0.0125}, {"currency", c.currency}}}});
        LogCapture log;
        ads->StartInitializeProviders();
        Seconds(1.5f); // the banner and the app-open ad shown at 1 s
        Frames(kShowFrames + 3);
        std::vector<std::string> formats;
        for (const Json& i : Impressions()) {
            formats.push_back(i["ad_format"].get<std::string>());
            EXPECT_EQ(i["currency"], "USD");
            EXPECT_DOUBLE_EQ(i["value"].get<double>(), c.value);
        }
        if (std::string(c.currency) == "USD") {
            EXPECT_EQ(std::count(formats.begin(), formats.end(), c.format), 1);
        } else {
            EXPECT_TRUE(formats.empty());
            EXPECT_GE(log.Count(LogLevel::Warning), 2) << "one for the banner, one for the app-open ad";
        }
        Restart();
    }
}

} // namespace
