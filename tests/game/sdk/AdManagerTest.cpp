// The ad facade over scripted providers: the walk by priority, banners and their retry, rewarded
// statuses, one-shot request callbacks, the full-screen flag at pause, a missing config, consent, a
// throwing or destroyed provider, the trace lines and the hooks' reset.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/KestroEventManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/IAPController.h"
#include "platform/ads/TestAdProvider.h"
#include "game/sdk/GoogleMobileAdsConsentController.h"
#include "platform/ads/NetworkSdk.h"
#include "platform/profile/DeviceProfile.h"

#include <string>
#include <vector>

using namespace engine;

using namespace Kestro::Monetization::Ads;
using Kestro::Monetization::Controllers::AdRulesController;
using platform::TestAdProvider;

namespace {

// The callbacks hold a raw pointer to this object, so it must stay alive and in place until the ad
// it was passed with has ended. A copy would not see the counts, because the callbacks go on
// adding to the original.
struct Counts {
    int start = 0, finish = 0, reward = 0;
    AdManager::AdCallback Start() { return [this] { ++start; }; }
    AdManager::AdCallback Finish() { return [this] { ++finish; }; }
    AdManager::AdCallback Reward() { return [this] { ++reward; }; }
};

// Builds a facade with its rules component on one object, without starting it. A test adds its
// scripted providers as children, sets what they have ready, and then starts the facade through
// Init or StartInitializeProviders.
class AdManagerTest : public EngineTest {
protected:
    // The catalog is loaded before the config is named by key. The fatal assertion leaves SetUp
    // early when the content does not load, and the test body is then not run, so no test meets
    // the null pointers below.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        root = GameObject::Create("Ads");
        rules = root->AddComponent<AdRulesController>();
        rules->adsConfig.SetKey("AdsConfig");
        ads = root->AddComponent<AdManager>();
        ads->adRulesController = rules;
    }
    // Tests call this before they start the facade, so that the new child is among the providers
    // it picks up. Name and priority are plain fields, so creation order and priority order can
    // differ.
    TestAdProvider* Provider(const std::string& name, int priority, AdsType ready) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        auto* p = go->AddComponent<TestAdProvider>();
        p->name = name;
        p->priority = priority;
        p->ready = ready;
        return p;
    }
    // Starts the facade and waits past the first-session delay.
    void StartAndWaitForInterstitials() {
        // Init also leads to the start-up check at 1 s. A provider with an app-open ad ready has
        // therefore already shown one, for "game_open", when the wait ends, and tests that count
        // app-open ads must allow for it.
        ads->Init();
        WaitSeconds(41);
    }
    // Each frame is a full second long, so delays counted in frames pass as quickly as delays
    // counted in seconds: finishAfterFrames = 3 would end after three seconds here, not after a
    // twentieth of one.
    void WaitSeconds(int seconds) { Frames(seconds, 1.0f); }
    // The kind is compared for equality, not as a mask, so a call recorded with several kinds at
    // once would not be counted under one of them.
    static int Count(const TestAdProvider* p, const std::string& op, AdsType type) {
        int n = 0;
        for (const auto& c : p->CallsOf(op)) n += c.type == type;
        return n;
    }

    GameObject* root = nullptr;
    AdRulesController* rules = nullptr;
    AdManager* ads = nullptr;
};

// The providers are created in the order 30, 100, 50 and must come out as 100, 50, 30, which
// creation order alone would not give.
TEST_F(AdManagerTest, ProvidersInitInPriorityOrderAndTheFirstReadyServes) {
    TestAdProvider* low = Provider("low", 30, AdsType::Interstitial);
    TestAdProvider* high = Provider("high", 100, AdsType::None);
    TestAdProvider* mid = Provider("mid", 50, AdsType::Interstitial);
    // The capture starts before the facade does, since the "Init" lines are written during the
    // start.
    LogCapture log;
    StartAndWaitForInterstitials();
    ASSERT_EQ(ads->adProviders.size(), 3u);
    EXPECT_EQ(ads->adProviders[0].get(), high);
    EXPECT_EQ(ads->adProviders[1].get(), mid);
    EXPECT_EQ(ads->adProviders[2].get(), low);
    // Each provider records only its own calls, so the order between providers has to be read from
    // the shared log.
    std::vector<std::string> inits;
    // Searching backwards from position 0 can match only at the very start of a line, so lines
    // that mention Init further in are left out.
    for (const auto& l : log.Lines())
        if (l.text.rfind("Init ", 0) == 0) inits.push_back(l.text);
    EXPECT_EQ(inits, (std::vector<std::string>{"Init high", "Init mid", "Init low"}));

    Counts c;
    EXPECT_TRUE(ads->ShowInterstitialAd("win_placement", c.Start(), c.Finish()));
    // The skip line puts the provider's name straight after its text, without a space. It proves
    // that the highest provider was asked first and passed over because it had nothing ready.
    EXPECT_TRUE(log.Contains("Skip interhigh"));
    EXPECT_TRUE(log.Contains("[AdManager] Showing Interstitial from mid"));
    EXPECT_EQ(Count(mid, "ShowFullscreenAd", AdsType::Interstitial), 1);
    EXPECT_EQ(Count(low, "ShowFullscreenAd", AdsType::Interstitial), 0);
    EXPECT_EQ(mid->CallsOf("ShowFullscreenAd")[0].placement, "win_placement");
    // The scripted ad ends within the call unless finishAfterFrames says otherwise, so both
    // callbacks can be checked without running a frame.
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.finish, 1);
    // A served interstitial stamps the rules with the current real time. That stamp is what makes
    // the request right after it too early.
    EXPECT_FLOAT_EQ(rules->lastInterstitialTime, Time::realtimeSinceStartup());

    // Capped now: refused, and the finish callback still runs.
    EXPECT_FALSE(ads->ShowInterstitialAd("lose_placement", c.Start(), c.Finish()));
    EXPECT_EQ(c.finish, 2);
    EXPECT_TRUE(log.Contains("Can not show inter"));
}

TEST_F(AdManagerTest, InterstitialWithNoProviderReadyFinishesTheCaller) {
    Provider("p", 10, AdsType::None);
    StartAndWaitForInterstitials();
    Counts c;
    // A refused interstitial returns false but still runs the finish callback, so a caller can put
    // its next step there and go on whether or not an ad was shown. The start callback stays
    // silent.
    EXPECT_FALSE(ads->ShowInterstitialAd("win_placement", c.Start(), c.Finish()));
    EXPECT_EQ(c.start, 0);
    EXPECT_EQ(c.finish, 1);
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
}

TEST_F(AdManagerTest, OnlyTheHighestReadyProviderShowsTheBanner) {
    TestAdProvider* a = Provider("a", 80, AdsType::Banner);
    TestAdProvider* b = Provider("b", 50, AdsType::Banner);
    // The highest priority of the three, but with nothing ready: it must lose to "a" at 80 and
    // still be told to hide.
    TestAdProvider* c = Provider("c", 90, AdsType::None);
    ads->StartInitializeProviders();
    EXPECT_TRUE(ads->ShowBanner());
    EXPECT_TRUE(a->StickyShown());
    // Every provider other than the chosen one is asked to hide its banner, both below it (b) and
    // above it (c), so two banners cannot stay up together.
    EXPECT_EQ(Count(b, "HideStickyAd", AdsType::Banner), 1);
    EXPECT_EQ(Count(c, "HideStickyAd", AdsType::Banner), 1);
    EXPECT_EQ(Count(b, "ShowStickyAd", AdsType::Banner), 0);
}

TEST_F(AdManagerTest, BannerRetriesEveryTenSecondsUntilShownOrCancelledByNoAds) {
    TestAdProvider* p = Provider("p", 10, AdsType::None);
    ads->StartInitializeProviders();
    WaitSeconds(2); // the start-up check at 1 s asked once
    EXPECT_EQ(Count(p, "IsAdReady", AdsType::Banner), 1);
    // The clock is now at 10 s. The check at 1 s set the next try for 11 s, so the count must
    // still be one here and become two with the next second.
    WaitSeconds(8);
    EXPECT_EQ(Count(p, "IsAdReady", AdsType::Banner), 1);
    WaitSeconds(1);
    EXPECT_EQ(Count(p, "IsAdReady", AdsType::Banner), 2);
    p->ready = AdsType::Banner;
    // This reaches 21 s, when the third try falls due and finds the banner ready.
    WaitSeconds(10);
    EXPECT_TRUE(p->StickyShown());
    const int asked = Count(p, "IsAdReady", AdsType::Banner);
    WaitSeconds(30);
    EXPECT_EQ(Count(p, "IsAdReady", AdsType::Banner), asked) << "no retry once shown";

    // A pending retry is cancelled by the no-ads purchase, which hides the banner.
    p->ready = AdsType::None;
    ads->Init();
    // Nothing is ready, so this request fails and leaves a retry waiting. That retry is what the
    // purchase has to cancel.
    EXPECT_FALSE(ads->ShowBanner());
    // The flag is stored before the event goes out, so whatever the event sets off already sees
    // the purchase as made.
    KestroPlayerPrefs::SetBool("no_ads", true);
    Kestro::SDK::KestroEventManager::EmitEvent(Kestro::SDK::EventName::EV_PURCHASED_NOADS);
    EXPECT_FALSE(p->StickyShown());
    const int after = Count(p, "IsAdReady", AdsType::Banner);
    // The banner becomes ready only after the cancellation. A retry that survived would ask within
    // these 30 s, raising the count, and would put the banner back on screen.
    p->ready = AdsType::Banner;
    WaitSeconds(30);
    EXPECT_EQ(Count(p, "IsAdReady", AdsType::Banner), after);
    EXPECT_FALSE(p->StickyShown());
}

// One provider serves all the cases, so each case sets the network, the active kinds, the no-ads
// flag and the readiness anew. A case that left one out would inherit it from the case before.
TEST_F(AdManagerTest, RewardedStatuses) {
    struct Case {
        const char* name;
        bool network;
        AdsType active;
        AdsType ready;
        bool noAds;
        RewardAdStatus expected;
        int shows;
    };
    const AdsType all = AdsType::Interstitial | AdsType::Rewarded | AdsType::Banner | AdsType::AOA;
    const Case cases[] = {
        {"shown", true, all, AdsType::Rewarded, false, RewardAdStatus::ShowVideoReward, 1},
        {"shown despite no-ads", true, all, AdsType::Rewarded, true, RewardAdStatus::ShowVideoReward, 1},
        {"no internet asks no provider", false, all, AdsType::Rewarded, false, RewardAdStatus::NoInternet, 0},
        {"none ready", true, all, AdsType::Interstitial, false, RewardAdStatus::NoVideoNoInterstitialReward, 0},
        {"kind inactive", true, AdsType::Interstitial, AdsType::Rewarded, false,
         RewardAdStatus::NoVideoNoInterstitialReward, 0},
    };
    TestAdProvider* p = Provider("p", 10, AdsType::None);
    // The ad stays up until Finish is called, which lets the status and the number of shows be
    // checked before any reward arrives.
    p->finishAfterFrames = TestAdProvider::kNever;
    ads->StartInitializeProviders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DeviceProfile::Overlay({{"network", c.network}});
        rules->adsConfig->activeAds = c.active;
        KestroPlayerPrefs::SetBool("no_ads", c.noAds);
        p->ready = c.ready;
        p->ClearCalls();
        Counts counts;
        EXPECT_EQ(ads->ShowRewardedAds("rw_ads_refill_heart", counts.Reward(), counts.Start(), counts.Finish()),
                  c.expected);
        EXPECT_EQ(Count(p, "ShowFullscreenAd", AdsType::Rewarded), c.shows);
        if (c.network) {
            // The active kinds are checked before the providers: with rewarded ads switched off
            // the provider is not even asked, while "none ready" costs one question.
            EXPECT_EQ(Count(p, "IsAdReady", AdsType::Rewarded), c.active == all ? 1 : 0);
        } else {
            // Without a network the request ends before the walk begins, so the provider records
            // no call of any sort.
            EXPECT_TRUE(p->Calls().empty());
        }
        // Unlike an interstitial, a refused rewarded request does not run its finish callback. The
        // caller has to act on the returned status.
        if (c.shows == 0) {
            EXPECT_EQ(counts.start + counts.finish + counts.reward, 0) << "refusals call nothing";
        }
        // Ends the ad that was shown and does nothing after a refusal, so the rewards equal the
        // shows. It must run inside the loop, because the callbacks point into this case's counts.
        p->Finish();
        EXPECT_EQ(counts.reward, c.shows);
    }
}

TEST_F(AdManagerTest, ARewardAfterTheFinishIsDeliveredOnceAndTheRequestEndsAtItsFinish) {
    TestAdProvider* p = Provider("p", 10, AdsType::Rewarded);
    // The reward arrives after the close, so the facade must keep the reward callback when the
    // finish has already run.
    p->reward = TestAdProvider::RewardTiming::AfterFinish;
    p->finishAfterFrames = 3;
    ads->StartInitializeProviders();
    Counts c;
    ASSERT_EQ(ads->ShowRewardedAds("chose_weapon_boss", c.Reward(), c.Start(), c.Finish()),
              RewardAdStatus::ShowVideoReward);
    EXPECT_TRUE(ads->IsWatchingFullscreenAds());
    // Exactly the three frames the ad lasts: the finish has come and the reward has not. The two
    // frames below bring the reward.
    Frames(3);
    EXPECT_EQ(c.finish, 1);
    EXPECT_EQ(c.reward, 0);
    // The full-screen flag falls with the finish and does not wait for a reward that is still to
    // come.
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
    Frames(2);
    EXPECT_EQ(c.reward, 1);
    // The network replays everything and an adapter reports through the facade: nothing runs again.
    p->ReplayLastCallbacks();
    // With no request in progress these three entry points have nothing to reach, so the counts
    // must stay at one each.
    ads->InvokeStartFullscreenAds();
    ads->InvokeFinishFullscreenAds();
    ads->InvokeGetRewardedAds();
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.finish, 1);
    EXPECT_EQ(c.reward, 1);
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
}

TEST_F(AdManagerTest, ALaterAppOpenAdNeverRerunsAnEarlierRequestsCallbacks) {
    TestAdProvider* p = Provider("p", 10, AdsType::Interstitial | AdsType::AOA);
    p->finishAfterFrames = TestAdProvider::kNever;
    StartAndWaitForInterstitials();
    p->Finish(); // the game_open ad
    Counts c;
    // The app-open ad from the start had to be closed first, since the provider is scripted not to
    // end its ads by itself.
    ASSERT_TRUE(ads->ShowInterstitialAd("win_placement", c.Start(), c.Finish()));
    // An adapter reporting through the facade reaches the request in progress, once.
    ads->InvokeFinishFullscreenAds();
    ads->InvokeFinishFullscreenAds();
    EXPECT_EQ(c.finish, 1);
    // The provider's own finish arrives after the facade was already told of one. The request has
    // ended, so the callback must not run a second time.
    p->Finish();
    EXPECT_EQ(c.finish, 1);

    ads->ShowAOA("game_pause");
    ASSERT_EQ(Count(p, "ShowFullscreenAd", AdsType::AOA), 2) << "game_open and game_pause";
    // These reports arrive while the app-open ad is up. They must not fall through to the
    // interstitial's callbacks, which belong to a request that is over.
    ads->InvokeStartFullscreenAds();
    ads->InvokeFinishFullscreenAds();
    p->Finish();
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.finish, 1);
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
}

TEST_F(AdManagerTest, PauseNeverAsksForAnAppOpenAdOnTopOfAFullscreenAd) {
    // Pausing shows an app-open ad only if a purchase controller exists, so without this object
    // the refusal below would prove nothing about the interstitial.
    GameObject::Create("IAP")->AddComponent<Kestro::Monetization::Iap::IAPController>(); // no config: idle
    TestAdProvider* p = Provider("p", 10, AdsType::Interstitial | AdsType::AOA);
    p->finishAfterFrames = TestAdProvider::kNever;
    StartAndWaitForInterstitials();
    p->Finish(); // the game_open ad
    ASSERT_EQ(Count(p, "ShowFullscreenAd", AdsType::AOA), 1);
    ASSERT_TRUE(ads->ShowInterstitialAd("lose_placement", nullptr, nullptr));
    EXPECT_TRUE(ads->IsWatchingFullscreenAds());
    // The interstitial is still on screen, so the pause must leave the count at the single ad from
    // the start.
    Engine::Get().ApplicationPause(true);
    EXPECT_EQ(Count(p, "ShowFullscreenAd", AdsType::AOA), 1);
    p->Finish();
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
    Engine::Get().ApplicationPause(false);
    EXPECT_EQ(Count(p, "ShowFullscreenAd", AdsType::AOA), 1) << "resuming does nothing";
    // The same pause with nothing on screen does show an ad. The total of two is one for
    // "game_open" and one for "game_pause".
    Engine::Get().ApplicationPause(true);
    EXPECT_EQ(Count(p, "ShowFullscreenAd", AdsType::AOA), 2);
    ASSERT_EQ(p->CallsOf("ShowFullscreenAd").back().placement, "game_pause");
}

TEST_F(AdManagerTest, PauseShowsNoAppOpenAdWithoutAPurchaseControllerOrAfterANativeInterstitial) {
    TestAdProvider* native = Provider("native_ads", 100, AdsType::Interstitial);
    TestAdProvider* p = Provider("p", 10, AdsType::AOA);
    StartAndWaitForInterstitials();
    // Start-up may already have shown an app-open ad, so the checks compare with this count and
    // not with zero.
    const int before = Count(p, "ShowFullscreenAd", AdsType::AOA);
    Engine::Get().ApplicationPause(true);
    EXPECT_EQ(Count(p, "ShowFullscreenAd", AdsType::AOA), before);
    // With the controller present, the first reason for refusing is gone. The native interstitial
    // also ends within its call, which leaves isShowNativeFullScreen as the reason the second
    // pause shows nothing.
    GameObject::Create("IAP")->AddComponent<Kestro::Monetization::Iap::IAPController>();
    ASSERT_TRUE(ads->ShowInterstitialAd("win_placement", nullptr, nullptr));
    EXPECT_EQ(Count(native, "ShowFullscreenAd", AdsType::Interstitial), 1);
    EXPECT_TRUE(ads->isShowNativeFullScreen);
    Engine::Get().ApplicationPause(true);
    EXPECT_EQ(Count(p, "ShowFullscreenAd", AdsType::AOA), before);
}

TEST_F(AdManagerTest, MissingConfigRefusesRewardedWithTheErrorLine) {
    TestAdProvider* p = Provider("p", 10, AdsType::Rewarded | AdsType::Interstitial);
    rules->adsConfig.SetKey("");
    StartAndWaitForInterstitials();
    // Capturing starts after the wait, so errors logged during start-up are left out and the two
    // counted below are one for each request.
    LogCapture log;
    Counts c;
    EXPECT_EQ(ads->ShowRewardedAds("buy_item_merge", c.Reward(), c.Start(), c.Finish()),
              RewardAdStatus::NoVideoNoInterstitialReward);
    EXPECT_TRUE(log.Contains(LogLevel::Error, AdRulesController::kMissingConfig));
    EXPECT_EQ(c.start + c.finish + c.reward, 0);
    // The two kinds treat their callers differently here as well: the interstitial runs its finish
    // callback although the config is missing, while the rewarded request above called nothing. A
    // null start callback is accepted.
    EXPECT_FALSE(ads->ShowInterstitialAd("win_placement", nullptr, c.Finish()));
    EXPECT_EQ(c.finish, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(p->CallsOf("ShowFullscreenAd").empty());
}

TEST_F(AdManagerTest, AThrowingProviderIsLoggedAndSkipped) {
    TestAdProvider* bad = Provider("bad", 100, AdsType::Rewarded);
    bad->throwOnShow = true;
    TestAdProvider* good = Provider("good", 10, AdsType::Rewarded);
    ads->StartInitializeProviders();
    LogCapture log;
    Counts c;
    // The exception ends only the first provider's turn. The walk goes on to the next one, and the
    // caller gets that provider's status with each callback run once.
    EXPECT_EQ(ads->ShowRewardedAds("rw_ads_weapon_bonus", c.Reward(), c.Start(), c.Finish()),
              RewardAdStatus::ShowVideoReward);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scripted show failure"));
    EXPECT_EQ(Count(good, "ShowFullscreenAd", AdsType::Rewarded), 1);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.finish, 1);
    EXPECT_EQ(c.reward, 1);
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
}

// A provider that throws before it showed is skipped and what it reports later is ignored; one that throws
// after it showed did serve the ad. Either way the ad is traced "shown" and raised once, by who served it.
TEST_F(AdManagerTest, AnAdIsShownOnceByTheProviderThatTookIt) {
    const AdsType kinds = AdsType::Interstitial | AdsType::Rewarded | AdsType::AOA;
    // Both providers start with nothing ready, so the start-up app-open ad is refused and leaves
    // no calls, traces or open ad behind. Their ads are made ready after the wait.
    TestAdProvider* bad = Provider("bad", 100, AdsType::None);
    TestAdProvider* good = Provider("good", 10, AdsType::None);
    good->finishAfterFrames = TestAdProvider::kNever;
    StartAndWaitForInterstitials();
    bad->ready = good->ready = kinds;
    std::vector<std::string> shown;
    // The hook is static and the listener refers to a local vector, so it must not be raised after
    // this test has ended.
    AdManager::OnAdShown.Add([&](AdsType t, const std::string& placement, const std::string& provider) {
        shown.push_back(std::string(AdsTypeName(t)) + " " + placement + " " + provider);
    });

    struct Case {
        const char* name;
        AdsType kind;
        bool throwsAfterShow;
    };
    const Case cases[] = {
        {"interstitial, throws before", AdsType::Interstitial, false},
        {"interstitial, throws after", AdsType::Interstitial, true},
        {"rewarded, throws before", AdsType::Rewarded, false},
        {"rewarded, throws after", AdsType::Rewarded, true},
        {"app open, throws before", AdsType::AOA, false},
        {"app open, throws after", AdsType::AOA, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bad->throwOnShow = !c.throwsAfterShow;
        bad->throwAfterShow = c.throwsAfterShow;
        bad->ClearCalls();
        good->ClearCalls();
        shown.clear();
        rules->lastInterstitialTime = -9999; // no capping between cases
        const std::string placement = "pl";
        const std::string kind = AdTraceKind(c.kind);
        // A throw before the show passes the ad on to "good". A throw after it comes too late to
        // pass anything on, since the ad is already up.
        const char* servedBy = c.throwsAfterShow ? "bad" : "good";
        Counts counts;
        LogCapture log;
        TraceCapture trace;
        if (c.kind == AdsType::Interstitial) {
            EXPECT_TRUE(ads->ShowInterstitialAd(placement, counts.Start(), counts.Finish()));
        } else if (c.kind == AdsType::Rewarded) {
            EXPECT_EQ(ads->ShowRewardedAds(placement, counts.Reward(), counts.Start(), counts.Finish()),
                      RewardAdStatus::ShowVideoReward);
        } else {
            ads->ShowAOA(placement);
        }
        bad->ReplayLastCallbacks(); // late reports
        // An ad from "bad" ends within its call, while one from "good" waits for Finish. The flag
        // therefore tells who served the ad, and shows that the replayed reports did not close the
        // other provider's.
        EXPECT_EQ(ads->IsWatchingFullscreenAds(), !c.throwsAfterShow) << "the good ad is still on screen";
        good->Finish();

        // For a rewarded ad this gives shown, rewarded, finished; the other kinds have just the
        // first and the last. A second "shown" line would mean that both providers had been
        // credited.
        std::vector<std::string> expected{"ad " + kind + " pl shown"};
        if (c.kind == AdsType::Rewarded) expected.push_back("ad rewarded pl rewarded");
        expected.push_back("ad " + kind + " pl finished");
        EXPECT_EQ(trace.Texts(), expected);
        EXPECT_EQ(shown, (std::vector<std::string>{std::string(AdsTypeName(c.kind)) + " pl " + servedBy}));
        EXPECT_EQ(Count(bad, "ShowFullscreenAd", c.kind), 1);
        // After a throw that followed the show, the walk must stop: asking "good" as well would
        // put a second ad on top of the first.
        EXPECT_EQ(Count(good, "ShowFullscreenAd", c.kind), c.throwsAfterShow ? 0 : 1);
        // ShowAOA takes no callbacks, so app-open ads are checked through the trace and the hook
        // alone.
        if (c.kind != AdsType::AOA) {
            EXPECT_EQ(counts.start, 1);
            EXPECT_EQ(counts.finish, 1);
            EXPECT_EQ(counts.reward, c.kind == AdsType::Rewarded ? 1 : 0);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(ads->IsWatchingFullscreenAds());
    }
}

TEST_F(AdManagerTest, ADestroyedProviderIsSkipped) {
    const AdsType all = AdsType::Interstitial | AdsType::Rewarded | AdsType::Banner | AdsType::AOA;
    // It outranks the other provider and has every kind ready, so it would win each request below
    // if the walk still counted it.
    TestAdProvider* gone = Provider("gone", 100, all);
    TestAdProvider* p = Provider("p", 10, all);
    StartAndWaitForInterstitials();
    ASSERT_TRUE(gone->StickyShown());
    // The object is destroyed behind the facade's back, with its banner on screen. The requests
    // that follow must cope with the dead entry, and the list must be down to one provider at the
    // end.
    DestroyImmediate(gone->gameObject());
    p->ClearCalls();

    EXPECT_TRUE(ads->ShowInterstitialAd("win_placement", nullptr, nullptr));
    EXPECT_EQ(ads->ShowRewardedAds("buy_item_merge", nullptr, nullptr, nullptr), RewardAdStatus::ShowVideoReward);
    ads->ShowAOA("game_pause");
    EXPECT_TRUE(ads->ShowBanner());
    EXPECT_TRUE(p->StickyShown());
    ads->HideBanner();
    EXPECT_FALSE(p->StickyShown());
    EXPECT_EQ(p->CallsOf("ShowFullscreenAd").size(), 3u);
    ASSERT_EQ(ads->adProviders.size(), 1u);
    EXPECT_EQ(ads->adProviders[0].get(), p);
}

// A listener left on the facade's hooks must not reach the next test.
TEST_F(AdManagerTest, TheEngineResetClearsTheHooks) {
    int calls = 0;
    // The listeners refer to a local counter. If the reset left them in place, a later test would
    // write to a variable that no longer exists.
    AdManager::OnAdShown.Add([&calls](AdsType, const std::string&, const std::string&) { ++calls; });
    AdManager::OnAdRewarded.Add([&calls](AdsType, const std::string&) { ++calls; });
    AdRulesController::CurrentLevelHook = [&calls] { return ++calls; };
    Engine::Reset();
    AdManager::OnAdShown.Invoke(AdsType::Interstitial, "pl", "p");
    AdManager::OnAdRewarded.Invoke(AdsType::Rewarded, "pl");
    EXPECT_FALSE(AdRulesController::CurrentLevelHook);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdManagerTest, ThrowingCallerCallbacksDoNotEscape) {
    Provider("p", 10, AdsType::Rewarded);
    ads->StartInitializeProviders();
    LogCapture log;
    auto boom = [] { throw std::runtime_error("caller failed"); };
    // The ad runs its whole course within this call, so all three callbacks throw. Each is caught
    // and logged separately, which gives three errors, and a failing start keeps neither the
    // reward nor the finish from running.
    EXPECT_EQ(ads->ShowRewardedAds("chose_weapon_boss", boom, boom, boom), RewardAdStatus::ShowVideoReward);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
}

TEST_F(AdManagerTest, ConsentGatesTheProviders) {
    struct Case {
        const char* consent;
        const char* line;
    };
    const Case cases[] = {
        {"obtained", "[AdManager] UMP Complete (Success: True). Tiến hành Init Ads Provider..."},
        {"error", "[AdManager] UMP Complete (Success: False). Tiến hành Init Ads Provider..."},
        {"form", "[AdManager] UMP Complete (Success: True). Tiến hành Init Ads Provider..."},
    };
    // Every case gets its own facade, consent controller and provider in place of the fixture's,
    // so that each goes through Init from the beginning.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consent);
        platform::DeviceProfile::Overlay({{"consent", c.consent}});
        GameObject* go = GameObject::Create("Ads");
        auto* m = go->AddComponent<AdManager>();
        auto* consent = go->AddComponent<GoogleMobileAdsConsentController>();
        m->adRulesController = rules;
        m->consentController = consent;
        GameObject* child = GameObject::Create("child");
        child->transform()->SetParent(go->transform());
        auto* p = child->AddComponent<TestAdProvider>();
        LogCapture log;
        m->Init();
        EXPECT_TRUE(log.Contains("[AdManager] Đăng ký luồng xin quyền Google UMP..."));
        // Init only sets the consent flow going. Until that has an outcome no provider may be
        // started.
        EXPECT_FALSE(m->ProvidersStarted());
        EXPECT_TRUE(p->CallsOf("Init").empty());
        // Long enough for the slowest path, which waits for the update and then for the form. The
        // cases without a form are done earlier, and the extra frames also show that Init is not
        // repeated.
        Frames(platform::NetworkSdk::kConsentFrames + platform::NetworkSdk::kFormFrames);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(p->CallsOf("Init").size(), 1u);
        EXPECT_EQ(platform::NetworkSdk::Instance().Network().CallsOf("ConsentUpdate").size(), 1u);
        // A consent error does not hold the ads back, since the providers start all the same. It
        // shows only in the controller's readiness.
        EXPECT_EQ(consent->IsReady(), std::string(c.consent) != "error");
        // Clears the call record, so the next case again expects exactly one ConsentUpdate.
        platform::NetworkSdk::Instance().Reset();
        Engine::Get().DestroyImmediate(go);
    }
}

TEST_F(AdManagerTest, WithoutConsentControllerProvidersStartAtOnceThenBannerAndAppOpenAfterOneSecond) {
    TestAdProvider* p = Provider("p", 10, AdsType::Banner | AdsType::AOA);
    LogCapture log;
    ads->Init();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AdManager] Thiếu GoogleMobileAdsConsentController! Tự động Init Ads luôn."));
    EXPECT_EQ(p->CallsOf("Init").size(), 1u);
    EXPECT_TRUE(PlayerPrefs::HasKey(AdRulesController::PREF_FIRST_OPEN_DATE)) << "Init starts the rules' tracking";
    Time::timeScale = 0; // real time drives the delay
    // At 60 frames a second, 59 frames are about 0.98 s, just short of the delay, and two more
    // make about 1.02 s. Scaled time stands still throughout.
    Frames(59);
    EXPECT_FALSE(p->StickyShown());
    Frames(2);
    EXPECT_TRUE(p->StickyShown());
    ASSERT_EQ(Count(p, "ShowFullscreenAd", AdsType::AOA), 1);
    EXPECT_EQ(p->CallsOf("ShowFullscreenAd")[0].placement, "game_open");
}

TEST_F(AdManagerTest, TraceLines) {
    TestAdProvider* p = Provider("p", 10, AdsType::Interstitial | AdsType::Rewarded | AdsType::Banner);
    // The reward follows the close, which is why the "rewarded" line comes after "finished" in the
    // expected trace.
    p->reward = TestAdProvider::RewardTiming::AfterFinish;
    StartAndWaitForInterstitials();
    // Opened after the wait, so the lines traced by the start-up check are left out.
    TraceCapture trace;
    ads->ShowInterstitialAd("win_placement", nullptr, nullptr);
    // Comes straight after a served interstitial and is refused by the capping.
    ads->ShowInterstitialAd("lose_placement", nullptr, nullptr);
    ads->ShowRewardedAds("rw_ads_revive_boss fight", nullptr, nullptr, nullptr);
    Frames(2);
    ads->ShowBanner();
    // The provider has no app-open ad in its ready set, so this request is refused and traced
    // under its own placement.
    ads->ShowAOA("game_pause");
    platform::DeviceProfile::Overlay({{"network", false}});
    ads->ShowRewardedAds("win_placement", nullptr, nullptr, nullptr);
    EXPECT_EQ(trace.Texts(), (std::vector<std::string>{
                                 "ad interstitial win_placement shown",
                                 "ad interstitial win_placement finished",
                                 "ad interstitial lose_placement refused",
                                 "ad rewarded rw_ads_revive_boss fight shown",
                                 "ad rewarded rw_ads_revive_boss fight finished",
                                 "ad rewarded rw_ads_revive_boss fight rewarded",
                                 "ad banner - shown",
                                 "ad app_open game_pause refused",
                                 "ad rewarded win_placement refused",
                             }));
}

TEST_F(AdManagerTest, AnalyticsHooksHearShownAndRewarded) {
    Provider("p", 10, AdsType::Rewarded);
    ads->StartInitializeProviders();
    std::vector<std::string> heard;
    AdManager::OnAdShown.Add([&](AdsType t, const std::string& placement, const std::string& provider) {
        heard.push_back(std::string(AdsTypeName(t)) + " " + placement + " " + provider);
    });
    AdManager::OnAdRewarded.Add(
        [&](AdsType t, const std::string& placement) { heard.push_back(std::string(AdsTypeName(t)) + " " + placement); });
    ads->ShowRewardedAds("buy_item_merge", nullptr, nullptr, nullptr);
    // Being shown is announced before the reward. Only the first of the two hooks passes on the
    // provider's name.
    EXPECT_EQ(heard, (std::vector<std::string>{"Rewarded buy_item_merge p", "Rewarded buy_item_merge"}));
}

} // namespace
