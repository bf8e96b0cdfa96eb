// Native and in-game ad sources: the native slot's reload delays and their reset, paid messages read or
// reported as 0, "skip_native_ads" handing banners and app-open to the next provider, and requests of a
// kind a provider does not serve.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "game/sdk/InGameAdsProvider.h"
#include "game/sdk/KestroSDKManager.h"
#include "game/sdk/NativeAdsProvider.h"
#include "platform/ads/InGamePlacements.h"
#include "platform/ads/NativeAdPlugin.h"
#include "platform/ads/TestAdProvider.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/Attribution.h"
#include "platform/profile/DeviceProfile.h"

#include <string>
#include <vector>

using namespace engine;
using namespace Kestro::Monetization::Ads;
using Kestro::Ads::InGameAdsProvider;
using Kestro::Ads::NativeAdConfig;
using Kestro::Ads::NativeAdsProvider;
using Kestro::Monetization::Controllers::AdRulesController;
using platform::TestAdProvider;

namespace {

// Fixture that builds a small ad facade by hand: the rules controller and AdManager sit on one
// root, and providers and slots hang below it. A test sets the simulated network and remote
// values, adds its providers, and only then calls StartInitializeProviders, so that the start
// finds them in place. Outcomes are read from the plugin's call list, the analytics and
// attribution records and the trace.
class NativeAdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // One frame of load latency lets a slot fill within a few frames, well before the start-up
        // ads are due.
        Network({{"load_latency_frames", 1}});
        root = GameObject::Create("Ads");
        rules = root->AddComponent<AdRulesController>();
        // The rules take their settings from the catalogue by this key, so the catalogue has to be
        // loaded first.
        rules->adsConfig.SetKey("AdsConfig");
        ads = root->AddComponent<AdManager>();
        ads->adRulesController = rules;
    }
    // Wraps the given values in the "ads" and "native" levels of the profile, so a test names only
    // the setting it changes. Call it before the load or show it is meant to affect.
    static void Network(const nlohmann::ordered_json& native) {
        platform::DeviceProfile::Overlay({{"ads", {{"native", native}}}});
    }
    NativeAdObject* Slot(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        return go->AddComponent<NativeAdObject>();
    }
    // A native provider under the facade with one slot per kind.
    NativeAdsProvider* Native(std::vector<AdsType> kinds) {
        GameObject* go = GameObject::Create("Native");
        go->transform()->SetParent(root->transform());
        auto* p = go->AddComponent<NativeAdsProvider>();
        // adConfigs keeps the order of kinds, which is why tests can reach a slot by its position
        // in the list they passed.
        for (AdsType kind : kinds)
            p->adConfigs.push_back({kind, std::string("unit-") + AdsTypeName(kind),
                                    Ref<NativeAdObject>(Slot(std::string("Slot ") + AdsTypeName(kind)))});
        return p;
    }
    // Both pointers are followed unchecked, so use this only on a slot that already has its bridge
    // and plugin.
    static platform::NativeAdPlugin& Plugin(NativeAdObject* slot) { return *slot->Bridge()->Plugin(); }
    // Runs frames until the plugin has had `n` load calls; the real time of each.
    std::vector<double> LoadTimes(NativeAdObject* slot, std::size_t n) {
        std::vector<double> times;
        // At most 12,000 frames are run, so the result can be shorter than n; callers check its
        // size before indexing.
        for (int i = 0; i < 60 * 200 && times.size() < n; ++i) {
            // The count is compared around a single frame, so only loads made during Frame() are
            // seen. A load made earlier, such as the one from Init, has to be timed by the caller.
            const std::size_t before = Plugin(slot).CallsOf("loadNativeAd").size();
            Frame();
            if (Plugin(slot).CallsOf("loadNativeAd").size() > before)
                times.push_back(Time::realtimeSinceStartup());
        }
        return times;
    }
    // The overlay must come before the fetch, and the wait after it, so the values are readable
    // when the test goes on. A fetch that does not finish within 200 frames fails here.
    void OpenRemoteValues(nlohmann::ordered_json values) {
        platform::RemoteValues::Overlay(values);
        Kestro::SDK::FireBaseRemoteConfig::FetchDataReal();
        for (int i = 0; i < 200 && !Kestro::SDK::FireBaseRemoteConfig::IsInitSuccess(); ++i)
            Frame();
        ASSERT_TRUE(Kestro::SDK::FireBaseRemoteConfig::IsInitSuccess());
    }

    // Set again by each SetUp. Tests that loop over cases call TearDown and SetUp themselves, so
    // pointers taken before that must not be used afterwards.
    GameObject* root = nullptr;
    AdRulesController* rules = nullptr;
    AdManager* ads = nullptr;
};

TEST_F(NativeAdsTest, ReloadsWaitOneTwoFourSecondsAndStartAgainFromOneAfterALoad) {
    // Fill rate 0 makes each load fail, which drives the retries. The show ending matters only in
    // the last part of the test.
    Network({{"fill_rate", 0}, {"show_end", "closed_early"}});
    NativeAdObject* slot = Slot("Slot");
    slot->Init("unit-1"); // the first load at once, then one after each failure
    // The load made inside Init comes before LoadTimes starts watching, so its time is noted by
    // hand as the first of the four.
    std::vector<double> failing = {Time::realtimeSinceStartup()};
    for (double t : LoadTimes(slot, 3))
        failing.push_back(t);
    ASSERT_EQ(failing.size(), 4u);
    // The wait doubles with each failure: loads at about 0, 1, 3 and 7 s give gaps of 1, 2 and 4.
    // The tolerance takes in the frame step and the one-frame load latency.
    const double expected[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(failing[i + 1] - failing[i], expected[i], 0.1) << "reload " << i + 1;
    // Three failures are counted; the fourth load has just been asked for and its answer is still
    // to come.
    EXPECT_EQ(slot->RetryAttempt(), 3);

    // The fourth load was requested at fill rate 0 and still fails, so the new rate first helps
    // the load that follows it, 8 s later.
    Network({{"fill_rate", 1}});
    const std::vector<double> filled = LoadTimes(slot, 1); // after 8 s, and this one fills
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_NEAR(filled[0] - failing[3], 8, 0.1);
    Frames(3);
    ASSERT_TRUE(slot->IsAdLoaded());
    // The reset to 0 is what makes the next wait 1 s; without it the doubling would go on to 16 s.
    EXPECT_EQ(slot->RetryAttempt(), 0);

    // Closed early (after the 3 s close delay): the next ad is asked for 1 s after the close.
    int closed = 0;
    ASSERT_TRUE(slot->ShowAd("p", false, nullptr, [&] { ++closed; }));
    for (int i = 0; i < 600 && closed == 0; ++i)
        Frame();
    // closed stops the loop in the frame of the callback, so the time read next is the close time
    // to within one frame.
    ASSERT_EQ(closed, 1);
    const double closedAt = Time::realtimeSinceStartup();
    const std::vector<double> next = LoadTimes(slot, 1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NEAR(next[0] - closedAt, 1, 0.1);
}

TEST_F(NativeAdsTest, EveryWayAShowEndsFinishesTheRequestOnceAndLoadsTheNextAd) {
    const struct {
        const char* showEnd;
        int impressions;
    } cases[] = {{"watched", 1}, {"closed_early", 1}, {"display_failed", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showEnd);
        // The first case uses the engine the fixture has just set up. The others need a fresh one,
        // or impressions and slots from the case before would be counted again.
        if (std::string(c.showEnd) != "watched") {
            TearDown();
            SetUp();
        }
        Network({{"show_end", c.showEnd}});
        NativeAdsProvider* native = Native({AdsType::Interstitial});
        ads->StartInitializeProviders();
        // 41 steps of one second each: enough for the slot to load and for the first-session
        // delay, during which an interstitial would be held back.
        Frames(41, 1.0f);
        NativeAdObject* slot = native->adConfigs[0].nativeAdObject.get();
        ASSERT_TRUE(slot->IsAdLoaded());
        int start = 0, finish = 0;
        // Started after the warm-up, so the exact comparison below holds only the lines of this
        // one request.
        TraceCapture trace;
        ASSERT_TRUE(ads->ShowInterstitialAd(
            "win_placement", [&] { ++start; }, [&] { ++finish; }));
        Frames(60 * 8); // the longest show is 5 s, and the next ad is asked for 1 s after it
        EXPECT_EQ(start, 1);
        // finish is what lets the game go on, so it must run even when the display fails, and must
        // not run twice.
        EXPECT_EQ(finish, 1);
        EXPECT_FALSE(ads->IsWatchingFullscreenAds());
        int impressions = 0;
        for (const auto& call : platform::AnalyticsService::Local()->Calls())
            impressions += call.name == "ad_impression";
        // A failed display earns no impression, although its callbacks and trace lines are the
        // same as those of a show that worked.
        EXPECT_EQ(impressions, c.impressions);
        EXPECT_EQ(trace.Texts(), (std::vector<std::string>{"ad interstitial win_placement shown",
                                                           "ad interstitial win_placement finished"}));
        EXPECT_TRUE(slot->IsAdLoaded()) << "the next ad was loaded 1 s after the close";
    }
}

TEST_F(NativeAdsTest, PaidMessagesAreReadOrReportedAsZeroWithoutThrowing) {
    struct Case {
        const char* message;
        double revenue;
        const char* network;
        const char* placement;
        bool logged;
    };
    // Revenue may be a number or a numeric string, and missing names fall back to "admob" and
    // "native_fullscreen" without a warning. If the revenue cannot be used, the whole message is
    // dropped: "abc" with network "meta" is reported as 0 from "admob". "1e999" is beyond the
    // range of a double, and true or an array is not an amount.
    const Case cases[] = {
        {R"({"Revenue":0.002})", 0.002, "admob", "native_fullscreen", false},
        {R"({"Revenue":"0.0042","NetworkName":"meta","Placement":"win_placement"})", 0.0042, "meta",
         "win_placement", false},
        {"", 0, "admob", "native_fullscreen", true},
        {"not json", 0, "admob", "native_fullscreen", true},
        {R"({"Revenue":"abc","NetworkName":"meta"})", 0, "admob", "native_fullscreen", true},
        {R"({"Revenue":"1e999"})", 0, "admob", "native_fullscreen", true},
        {R"({"Revenue":true})", 0, "admob", "native_fullscreen", true},
        {"[0.5]", 0, "admob", "native_fullscreen", true},
    };
    NativeAdObject* slot = Slot("Slot");
    slot->Init("unit-1");
    auto& analytics = *platform::AnalyticsService::Local();
    auto& attribution = *platform::Attribution::Local();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both records are emptied per case, so the count of one and the index 0 below refer to
        // this message alone.
        analytics.ClearCalls();
        attribution.ClearCalls();
        LogCapture log;
        EXPECT_NO_THROW(slot->OnNativeAdPaid(c.message));
        EXPECT_EQ(log.Contains(LogLevel::Warning, "paid message not read, reported as 0"), c.logged);
        // An unreadable message still sends exactly one event with value 0. The assertion also
        // guards the index on the next line.
        ASSERT_EQ(analytics.Calls().size(), 1u);
        const auto& event = analytics.Calls()[0];
        EXPECT_EQ(event.name, "ad_impression");
        EXPECT_DOUBLE_EQ(event.data["value"].get<double>(), c.revenue);
        EXPECT_EQ(event.data["ad_source"], c.network);
        EXPECT_EQ(event.data["placement"], c.placement);
        // This slot has no ad config that gives it a kind, and its revenue goes out as
        // Interstitial; banner revenue is checked in the skip_native_ads test.
        EXPECT_EQ(event.data["ad_format"], "Interstitial");
        EXPECT_EQ(event.data["ad_platform"], "AdMob");
        // The same amount must reach attribution as well as analytics.
        ASSERT_EQ(attribution.Count(platform::AttributionCall::Kind::LogAdRevenue), 1);
        EXPECT_DOUBLE_EQ(attribution.Calls()[0].data["revenue"].get<double>(), c.revenue);
    }
}

TEST_F(NativeAdsTest, SkipNativeAdsHandsBannersAndAppOpenToTheNextProvider) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip_native_ads true" : "skip_native_ads false");
        if (skip) { // a fresh engine for the second case
            TearDown();
            SetUp();
        }
        // The flag has to be readable before the providers start, because the start-up banner and
        // app-open ad are chosen soon after.
        OpenRemoteValues({{"skip_native_ads", skip}});
        NativeAdsProvider* native = Native({AdsType::Banner, AdsType::AOA});
        GameObject* go = GameObject::Create("Next");
        go->transform()->SetParent(root->transform());
        auto* next = go->AddComponent<TestAdProvider>();
        next->name = "next";
        // With the flag off, the native provider is asked before this one; with it on, this one
        // serves both kinds.
        next->priority = 50;
        next->ready = AdsType::Banner | AdsType::AOA;
        // The app-open show is left open, so its end cannot start anything else while the calls
        // are counted.
        next->finishAfterFrames = TestAdProvider::kNever;
        ads->StartInitializeProviders();
        // Five frames are enough for the one-frame load but stay short of the 1 s mark. The trace
        // therefore opens before the first show, and the 60 frames after it carry the run past
        // that mark.
        Frames(5); // the slots load; the start-up banner and app-open ad come at 1 s
        ASSERT_TRUE(native->adConfigs[0].nativeAdObject->IsAdLoaded());
        TraceCapture trace;
        Frames(60);

        platform::NativeAdPlugin& banner = Plugin(native->adConfigs[0].nativeAdObject.get());
        platform::NativeAdPlugin& appOpen = Plugin(native->adConfigs[1].nativeAdObject.get());
        // Exactly one provider shows each ad: the native plugin when skip is false, the next
        // provider when it is true.
        EXPECT_EQ(banner.BannerShown(), !skip);
        EXPECT_EQ(next->StickyShown(), skip);
        EXPECT_EQ(appOpen.CallsOf("showNativeAd").size(), skip ? 0u : 1u);
        EXPECT_EQ(next->CallsOf("ShowFullscreenAd").size(), skip ? 1u : 0u);
        int bannerRevenue = 0;
        for (const auto& call : platform::AnalyticsService::Local()->Calls())
            bannerRevenue += call.name == "ad_impression" && call.data["ad_format"] == "Banner";
        // The native slot reports its own banner revenue under the format "Banner"; the test
        // provider adds no such event.
        EXPECT_EQ(bannerRevenue, skip ? 0 : 1) << "the native banner's paid message is banner revenue";
        const std::vector<std::string> texts = trace.Texts();
        // The trace lines do not name the provider, so they are the same in both cases.
        EXPECT_NE(std::find(texts.begin(), texts.end(), "ad banner - shown"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "ad app_open game_open shown"), texts.end());
    }
}

TEST_F(NativeAdsTest, FullScreenRequestsOfAKindNoProviderServesAreRefused) {
    GameObject* go = GameObject::Create("InGame");
    go->transform()->SetParent(root->transform());
    // Together the two providers cover banners and interstitials, which leaves rewarded and
    // app-open requests with nobody to serve them.
    go->AddComponent<InGameAdsProvider>();
    Native({AdsType::Interstitial});
    // Started before the facade, so the in-game provider can report a banner as ready further
    // down.
    platform::InGamePlacementSdk::Start();
    ads->StartInitializeProviders();
    Frames(60 * 41); // past the first-session delay; the native interstitial slot has loaded
    int start = 0, finish = 0, reward = 0;
    auto Start = [&] { ++start; };
    auto Finish = [&] { ++finish; };
    auto Reward = [&] { ++reward; };
    TraceCapture trace;

    // The loaded native interstitial is not shown in place of the missing rewarded ad. The status
    // tells the caller of the refusal, since no callback will.
    EXPECT_EQ(ads->ShowRewardedAds("rw_ads_refill_heart", Reward, Start, Finish),
              RewardAdStatus::NoVideoNoInterstitialReward);
    EXPECT_EQ(start + finish + reward, 0) << "a refused rewarded request runs none of its callbacks";
    ads->ShowAOA("game_pause");
    // Each refusal leaves exactly one line, and the text must match in full, so an extra attempt
    // would be noticed.
    EXPECT_EQ(trace.Texts(), (std::vector<std::string>{"ad rewarded rw_ads_refill_heart refused",
                                                       "ad app_open game_pause refused"}));

    // The interstitial goes to the native slot; the in-game ads never take a full-screen kind.
    EXPECT_TRUE(ads->ShowInterstitialAd("win_placement", Start, Finish));
    // Checked without running a frame in between: start is called during the request itself.
    EXPECT_EQ(start, 1);

    InGameAdsProvider* inGame = go->GetComponent<InGameAdsProvider>();
    for (AdsType kind : {AdsType::Interstitial, AdsType::Rewarded, AdsType::AOA})
        EXPECT_FALSE(inGame->IsAdReady(kind)) << AdsTypeName(kind);
    EXPECT_TRUE(inGame->IsAdReady(AdsType::Banner));

    // A direct request of a kind no native slot carries does nothing at all.
    NativeAdsProvider* native = root->GetComponentInChildren<NativeAdsProvider>();
    int called = 0;
    // All three callbacks raise the same counter, so a call to any of them would break the check
    // for 0.
    native->ShowFullscreenAd(
        AdsType::Rewarded, "x", [&] { ++called; }, [&] { ++called; }, [&] { ++called; });
    EXPECT_EQ(called, 0);
}

TEST_F(NativeAdsTest, TheBootSceneAsksTheNativeSlotFirstAndTheInGameAdsLast) {
    SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
    Frames(41, 1.0f); // consent, the slot's load, the first-session delay
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    ASSERT_TRUE(sdk && sdk->AdsManager());
    AdManager* facade = sdk->AdsManager();
    // Two entries at least, so front and back are different providers.
    ASSERT_GE(facade->adProviders.size(), 2u);
    EXPECT_EQ(facade->adProviders.front().get()->ProviderName(), "native_ads");
    EXPECT_EQ(facade->adProviders.back().get()->ProviderName(), "ingame_ads");

    std::string servedBy;
    // The event carries the provider's name, which the return value of ShowInterstitialAd does not
    // tell.
    AdManager::OnAdShown.Add(
        [&](AdsType, const std::string&, const std::string& provider) { servedBy = provider; });
    int finished = 0;
    EXPECT_TRUE(facade->ShowInterstitialAd("lose_placement", nullptr, [&] { ++finished; }));
    EXPECT_EQ(servedBy, "native_ads");
    // 360 frames outlast the longest native show of 5 s, so finish must have run by then, and only
    // once.
    Frames(60 * 6);
    EXPECT_EQ(finished, 1);
}

} // namespace
