// The scripted ad provider, the consent stand-in and network reachability.
#include "EngineFixture.h"
#include "platform/ads/TestAdProvider.h"
#include "platform/consent/ConsentController.h"
#include "platform/network/Reachability.h"
#include "platform/profile/DeviceProfile.h"

#include <stdexcept>
#include <string>

using engine::GameObject;
using platform::TestAdProvider;

namespace {

class TestAdProviderTest : public EngineTest {
protected:
    // Every call creates a new object, so a case in a loop starts with a provider that has no
    // settings or calls left from the one before.
    TestAdProvider* Make() { return GameObject::Create("p")->AddComponent<TestAdProvider>(); }
};

TEST_F(TestAdProviderTest, ScriptedFullscreenOutcomes) {
    using R = TestAdProvider::RewardTiming;
    // One scripted show. In expected, S, F and R stand for the first, second and third callback
    // given to ShowFullscreenAd.
    struct Case {
        const char* name;
        AdsType type;
        int finishAfter;
        R reward;
        bool fail;
        // the order of callbacks seen after 5 frames
        std::string expected;
    };
    // With a delay of 2 and AfterFinish the order is S at the show, then F, then R. A failed show
    // skips S and R but still calls F, so code waiting for the finish is not left hanging.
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
        p->ShowFullscreenAd(c.type, "x", [&] { seen += 'S'; }, [&] { seen += 'F'; }, [&] { seen += 'R'; });
        // Five frames exceed the longest finite delay, 2, so whatever is missing from seen by now
        // was not going to come.
        Frames(5);
        EXPECT_EQ(seen, c.expected);
        // Only the kNever case is still showing; a failed show does not count as showing.
        EXPECT_EQ(p->IsShowing(), c.finishAfter == TestAdProvider::kNever);
    }
}

TEST_F(TestAdProviderTest, RecordsEveryCallAndAnswersReadinessPerKind) {
    TestAdProvider* p = Make();
    // ready is a bit mask over ad kinds, so Rewarded, which is not in it, is answered with false.
    p->ready = AdsType::Banner | AdsType::AOA;
    p->Init();
    EXPECT_TRUE(p->IsAdReady(AdsType::Banner));
    EXPECT_FALSE(p->IsAdReady(AdsType::Rewarded));
    p->ShowStickyAd(AdsType::Banner);
    EXPECT_TRUE(p->StickyShown());
    p->HideStickyAd(AdsType::Banner);
    // Callbacks may be null; the provider has to check them before calling.
    p->ShowFullscreenAd(AdsType::AOA, "game_open", nullptr, nullptr, nullptr);
    using C = TestAdProvider::AdCall;
    // Readiness queries are recorded among the shows and hides, so an extra IsAdReady call would
    // break this comparison too.
    EXPECT_EQ(p->Calls(), (std::vector<C>{{"Init", AdsType::None, ""},
                                          {"IsAdReady", AdsType::Banner, ""},
                                          {"IsAdReady", AdsType::Rewarded, ""},
                                          {"ShowStickyAd", AdsType::Banner, ""},
                                          {"HideStickyAd", AdsType::Banner, ""},
                                          {"ShowFullscreenAd", AdsType::AOA, "game_open"}}));
    p->throwOnShow = true;
    EXPECT_THROW(p->ShowFullscreenAd(AdsType::AOA, "game_pause", nullptr, nullptr, nullptr), std::runtime_error);
    // The throwing show is counted as well: the call is recorded before the exception leaves,
    // giving 2 with the earlier one.
    EXPECT_EQ(p->CallsOf("ShowFullscreenAd").size(), 2u);
}

TEST_F(TestAdProviderTest, ConsentAnswersOnALaterFrameByProfile) {
    struct Case {
        const char* consent;
        bool success;
        int frames;
    };
    // An error takes as long as a plain consent; only the form case waits for its own number of
    // frames.
    const Case cases[] = {{"obtained", true, platform::ConsentController::kAnswerFrames},
                          {"error", false, platform::ConsentController::kAnswerFrames},
                          {"form", true, platform::ConsentController::kFormFrames}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consent);
        // The outcome has to be in the profile before gathering starts.
        platform::DeviceProfile::Overlay({{"consent", c.consent}});
        auto* consent = GameObject::Create("consent")->AddComponent<platform::ConsentController>();
        int answers = 0;
        // Starts as the opposite of the expected answer, so a callback that passes the wrong value
        // cannot go unnoticed.
        bool result = !c.success;
        consent->OnConsentGatheringComplete.Add([&](bool ok) {
            ++answers;
            result = ok;
        });
        consent->GatherConsent();
        consent->GatherConsent(); // ignored while gathering
        // The answer must not come from inside GatherConsent; callers can finish their own set-up
        // first.
        EXPECT_EQ(answers, 0);
        // For a wait of n frames nothing may arrive through frame n - 1, and the answer must be
        // there by frame n + 1. The exact frame is left open by one.
        Frames(c.frames - 1);
        EXPECT_EQ(answers, 0);
        Frames(2);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(result, c.success);
        EXPECT_EQ(consent->CanRequestAds(), c.success);
        // The second GatherConsent neither restarts the wait nor counts.
        EXPECT_EQ(consent->GatherCount(), 1);
    }
}

TEST_F(TestAdProviderTest, ReachabilityFollowsTheProfile) {
    EXPECT_TRUE(platform::Reachability::IsReachable());
    // The change is seen by the next query with no reset between, so the network state must not be
    // cached from the first one.
    platform::DeviceProfile::Overlay({{"network", false}});
    EXPECT_FALSE(platform::Reachability::IsReachable());
}

} // namespace
