// Ads painted into the game world: placement impressions reported in US dollars only, the player camera
// handed over at start and on each lobby arrival, a no-ads purchase switching placements off, immersive
// ads reported with their tag, and placement holders that stay off after a no-ads purchase.
#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "game/foundation/FlowEvents.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/GadsmeAdsHolder.h"
#include "game/sdk/ImmersiveManager.h"
#include "game/sdk/InGameAdsProvider.h"
#include "platform/ads/InGamePlacements.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <string>
#include <vector>

using namespace engine;
using namespace Kestro::Ads;

namespace {

// Placements load after two frames here, so the five frames run by the tests leave time for an ad
// to load and its impression to be reported.
class InGameAdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::DeviceProfile::Overlay({{"ads", {{"ingame", {{"load_latency_frames", 2}}}}}});
    }
    // Picks the impression events out of the recorded analytics calls, so other events do not
    // disturb the counts.
    static std::vector<platform::AnalyticsCall> Impressions() {
        std::vector<platform::AnalyticsCall> out;
        for (const auto& c : platform::AnalyticsService::Local()->Calls())
            if (c.name == "ad_impression") out.push_back(c);
        return out;
    }
};

// Walks one placement through start, impression, camera change and no-ads purchase, once for each
// currency. An impression paid in EUR is dropped with a warning and not converted.
TEST_F(InGameAdsTest, PlacementImpressionsAreReportedInDollarsOnly) {
    const struct {
        const char* currency;
        bool reported;
    } cases[] = {{"USD", true}, {"EUR", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        if (std::string(c.currency) != "USD") {
            // The first row uses the SetUp the framework has already run. The second repeats the
            // pair by hand, so that its expected count of zero is not spoilt by the impression
            // from the USD row.
            TearDown();
            SetUp();
        }
        platform::DeviceProfile::Overlay(
            {{"ads", {{"ingame", {{"paid", {{"value", 0.02}, {"currency", c.currency}}}}}}}});
        GameObject* go = GameObject::Create("InGame");
        auto* manager = go->AddComponent<GadsmeManager>();
        auto* provider = go->AddComponent<InGameAdsProvider>();
        provider->gadsmeManager = manager;
        GameObject* board = GameObject::Create("Board");
        board->AddComponent<platform::InGamePlacement>()->placementId = "lobby_board";
        Camera* first = GameObject::Create("Camera 1")->AddComponent<Camera>();
        Camera* current = first;
        // The function captures current by reference, so assigning another camera below changes
        // what it returns without installing it again.
        GadsmeManager::PlayerCamera = [&current] { return current; };

        EXPECT_FALSE(provider->IsAdReady(AdsType::Banner)) << "not ready before the SDK starts";
        // Finishing the level load starts the SDK and hands over the camera in the same call; the
        // banner is ready without waiting for a frame.
        provider->OnLoadLevelDone();
        EXPECT_EQ(platform::InGamePlacementSdk::GetCamera(), first);
        EXPECT_TRUE(provider->IsAdReady(AdsType::Banner));
        provider->ShowStickyAd(AdsType::Banner);
        LogCapture log;
        Frames(5);
        const auto impressions = Impressions();
        ASSERT_EQ(impressions.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "not reported as US dollars"), !c.reported);
        if (c.reported) {
            EXPECT_EQ(impressions[0].data["ad_source"], "Gadsme");
            EXPECT_EQ(impressions[0].data["placement"], "lobby_board");
            EXPECT_EQ(impressions[0].data["ad_format"], "NativeBanner");
            EXPECT_EQ(impressions[0].data["ad_unit_name"], "");
            EXPECT_DOUBLE_EQ(impressions[0].data["value"].get<double>(), 0.02);
        }

        // Changing the player camera is not enough by itself: the SDK receives the new one when
        // the lobby event makes the manager ask for it again.
        current = GameObject::Create("Camera 2")->AddComponent<Camera>();
        FlowEvents::Raise(FlowEvents::EV_GO_LOBBY_DONE, "EV_GO_LOBBY_DONE");
        EXPECT_EQ(platform::InGamePlacementSdk::GetCamera(), current);

        // The purchase turns off the placement object and the SDK, and readiness then stays false.
        // All three are checked because the board could be activated again on its own.
        provider->OnNoAdsPurchased();
        EXPECT_FALSE(board->activeSelf());
        EXPECT_FALSE(platform::InGamePlacementSdk::IsEnabled());
        EXPECT_FALSE(provider->IsAdReady(AdsType::Banner));
        // The static function refers to a local variable of this loop pass, so it must be cleared
        // before that variable goes out of scope.
        GadsmeManager::PlayerCamera = nullptr;
    }
}

// The tag supplies both the placement and the ad unit name, with a fixed fallback when it is
// empty. The value is reported as 0.
TEST_F(InGameAdsTest, ImmersiveAdsAreReportedWithTheirTagAtNoRevenue) {
    const struct {
        const char* tag;
        const char* placement;
    } cases[] = {{"", "unknown_immersive_placement"}, {"shop_wall", "shop_wall"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        // The engine is not reset between these rows, so the recorded calls are cleared to keep
        // the count at one for each ad.
        platform::AnalyticsService::Local()->ClearCalls();
        GameObject* go = GameObject::Create("Immersive");
        auto* holder = go->AddComponent<platform::NativeAdHolder>();
        holder->adTag = c.tag;
        go->AddComponent<ImmersiveManager>()->nativeAdHolder = holder;
        Frames(5);
        const auto impressions = Impressions();
        ASSERT_EQ(impressions.size(), 1u);
        EXPECT_EQ(impressions[0].data["placement"], c.placement);
        EXPECT_EQ(impressions[0].data["ad_unit_name"], c.placement);
        EXPECT_EQ(impressions[0].data["country_code"], "global");
        EXPECT_EQ(impressions[0].data["ad_source"], "pubscale_immersive");
        EXPECT_EQ(impressions[0].data["ad_format"], "NativeUI");
        EXPECT_DOUBLE_EQ(impressions[0].data["value"].get<double>(), 0);
        // Removes the old holder and runs a frame so that the destruction takes effect before the
        // next row starts counting.
        Destroy(go);
        Frame();
    }
}

// The holder switches its object off in both rows. A later SetActive(true) succeeds while ads are
// allowed, but with no_ads stored the holder turns the object off again, so activeSelf equals
// !noAds.
TEST_F(InGameAdsTest, APlacementHolderStartsOffAndStaysOffAfterNoAds) {
    for (bool noAds : {false, true}) {
        SCOPED_TRACE(noAds ? "no ads" : "ads");
        KestroPlayerPrefs::SetBool("no_ads", noAds);
        GameObject* board = GameObject::Create("Board");
        board->AddComponent<GadsmeAdsHolder>();
        EXPECT_FALSE(board->activeSelf());
        board->SetActive(true);
        EXPECT_EQ(board->activeSelf(), !noAds);
    }
}

} // namespace
