// The scripted ad provider, the consent stand-in and network reachability.
#include "EngineFixture.h"
#include "platform/ads/TestAdProvider.h"
#include "platform/ads/NetworkSdk.h"
#include "platform/network/Reachability.h"
#include "platform/profile/DeviceProfile.h"

#include <stdexcept>
#include <string>

using engine::GameObject;
using platform::TestAdProvider;

namespace {

class TestAdProviderTest : public EngineTest {
protected:
    // Adds the provider to a new object on every call, so a case in a loop gets its own component
    // and not one that is still showing an ad.
    TestAdProvider* Make() { return GameObject::Create("p")->AddComponent<TestAdProvider>(); }
};

TEST_F(TestAdProviderTest, ScriptedFullscreenOutcomes) {
    using R = TestAdProvider::RewardTiming;
    struct Case {
        const char* name;
        AdsType type;
        // Frames until the ad finishes by itself; kNever leaves it open.
        int finishAfter;
        R reward;
        bool fail;
        // the order of callbacks seen after 5 frames
        std::string expected;
    };
    const Case cases[] = {
        {"at once, reward first", AdsType::Rewarded, 0, R::BeforeFinish, false, "SRF"},
        {"after 2 frames, reward after", AdsType::Rewarded, 2, R::AfterFinish, false, "SFR"},
        {"no reward", AdsType::Rewarded, 0, R::None, false, "SF"},
        {"interstitial never rewards", AdsType::Interstitial, 0, R::BeforeFinish, false, "SF"},
        {"failed show finishes only", AdsType::Rewarded, 0, R::BeforeFinish, true, "F"},
        {"never finishes by itself", AdsType::Rewarded, TestAdProvider::kNever, R::BeforeFinish, false, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAdProvider* p = Make();
        p->finishAfterFrames = c.finishAfter;
        p->reward = c.reward;
        p->failShow = c.fail;
        std::string seen;
        // Each callback appends one letter, so the string keeps order as well as count: finishing
        // after 2 frames with the reward after the finish gives S, F, R, hence "SFR".
        p->ShowFullscreenAd(c.type, "x", [&] { seen += 'S'; }, [&] { seen += 'F'; }, [&] { seen += 'R'; });
        // The callbacks refer to seen, which dies with this iteration, so the frames stepped must
        // outlast the longest finite delay in the table, which is 2.
        Frames(5);
        EXPECT_EQ(seen, c.expected);
        // Only the kNever case may still be showing; a failed show has to count as closed too.
        EXPECT_EQ(p->IsShowing(), c.finishAfter == TestAdProvider::kNever);
    }
}

TEST_F(TestAdProviderTest, RecordsEveryCallAndAnswersReadinessPerKind) {
    TestAdProvider* p = Make();
    // Readiness is a mask of kinds, so two can be ready together while Rewarded, left out of it,
    // is not.
    p->ready = AdsType::Banner | AdsType::AOA;
    p->Init();
    EXPECT_TRUE(p->IsAdReady(AdsType::Banner));
    EXPECT_FALSE(p->IsAdReady(AdsType::Rewarded));
    p->ShowStickyAd(AdsType::Banner);
    EXPECT_TRUE(p->StickyShown());
    p->HideStickyAd(AdsType::Banner);
    p->ShowFullscreenAd(AdsType::AOA, "game_open", nullptr, nullptr, nullptr);
    using C = TestAdProvider::AdCall;
    // The comparison is exact and ordered: readiness queries count as calls, StickyShown leaves no
    // entry, and Init carries AdsType::None because it concerns no kind.
    EXPECT_EQ(p->Calls(), (std::vector<C>{{"Init", AdsType::None, ""},
                                          {"IsAdReady", AdsType::Banner, ""},
                                          {"IsAdReady", AdsType::Rewarded, ""},
                                          {"ShowStickyAd", AdsType::Banner, ""},
                                          {"HideStickyAd", AdsType::Banner, ""},
                                          {"ShowFullscreenAd", AdsType::AOA, "game_open"}}));
    p->throwOnShow = true;
    EXPECT_THROW(p->ShowFullscreenAd(AdsType::AOA, "game_pause", nullptr, nullptr, nullptr), std::runtime_error);
    // One call came from above and one from the show that threw, so a call has to be recorded
    // before the exception leaves it.
    EXPECT_EQ(p->CallsOf("ShowFullscreenAd").size(), 2u);
}

TEST_F(TestAdProviderTest, ConsentAnswersOnALaterFrameByProfile) {
    using platform::NetworkSdk;
    struct Case {
        const char* consent;
        bool updateError, form, formError;
    };
    const Case cases[] = {{"obtained", false, false, false},
                          {"error", true, false, false},
                          {"form", false, true, false},
                          {"form_error", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consent);
        NetworkSdk& sdk = NetworkSdk::Instance();
        // All cases share one SDK instance, so the consent reached by the previous case must be
        // cleared before the next profile is tried.
        sdk.Reset();
        platform::DeviceProfile::Overlay({{"consent", c.consent}});
        int updates = 0;
        bool updateFailed = false;
        // A null error means success, in this callback and in the form's.
        sdk.RequestConsentInfoUpdate({false}, [&](const platform::NetworkAdError* e) {
            ++updates;
            updateFailed = e != nullptr;
        });
        // The answer must not arrive inside the request itself, only once frames are stepped.
        EXPECT_EQ(updates, 0);
        Frames(NetworkSdk::kConsentFrames);
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(updateFailed, c.updateError);
        EXPECT_EQ(sdk.IsConsentFormAvailable(), c.form);
        // With no form to show, the update alone decides: "obtained" allows ad requests and
        // "error" does not.
        if (!c.form) {
            EXPECT_EQ(sdk.CanRequestAds(), !c.updateError);
            continue;
        }
        int dismissed = 0;
        bool formFailed = false;
        sdk.LoadAndShowConsentFormIfRequired([&](const platform::NetworkAdError* e) {
            ++dismissed;
            formFailed = e != nullptr;
        });
        // Pins the dismissal to one frame: none after kFormFrames - 1, exactly one after the next.
        Frames(NetworkSdk::kFormFrames - 1);
        EXPECT_EQ(dismissed, 0);
        Frames(1);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(formFailed, c.formError);
        EXPECT_EQ(sdk.CanRequestAds(), !c.formError);
    }
}

TEST_F(TestAdProviderTest, ReachabilityFollowsTheProfile) {
    EXPECT_TRUE(platform::Reachability::IsReachable());
    platform::DeviceProfile::Overlay({{"network", false}});
    // The answer changes with no reset in between, so it has to follow the profile as it stands at
    // the call.
    EXPECT_FALSE(platform::Reachability::IsReachable());
}

} // namespace
