// The SDK root as the first scene holds it: the start-up order through the recorded stand-ins, the
// remote tables started by the analytics service's ready event, a second root, and the no-ads flags.
#include "game/sdk/KestroSDKManager.h"
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/KestroEventManager.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/sdk/RemoteConfigCacheController.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/FirebaseManager.h"
#include "platform/ads/TestAdProvider.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/Attribution.h"
#include "platform/ads/NetworkSdk.h"
#include "platform/profile/DeviceProfile.h"

#include <filesystem>

using Kestro::SDK::KestroSDKManager;
using platform::AnalyticsCall;
using platform::AttributionCall;

namespace {

class KestroSDKManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // The delay keeps the analytics service from being ready within the single frame of
        // LoadBoot, which lets the first test look at the state before and after the ready event.
        platform::DeviceProfile::Overlay({{"analytics", {{"latency_frames", 2}}}});
    }
    void LoadBoot() {
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
        Frame();
        ASSERT_NE(KestroSDKManager::Instance(), nullptr);
    }
    platform::LocalAnalyticsService& Analytics() { return *platform::AnalyticsService::Local(); }
    // Counts the sends of one property, so a test can tell "sent once" from "sent again" as well
    // as from "not sent".
    int UserPropertyCount(const std::string& name) {
        int n = 0;
        for (const auto& c : Analytics().Calls())
            if (c.kind == AnalyticsCall::Kind::SetUserProperty && c.name == name) ++n;
        return n;
    }
};

TEST_F(KestroSDKManagerTest, BootSceneStartsTheServicesInOrderAndTheTablesOnceTheServiceIsReady) {
    LoadBoot();
    KestroSDKManager* sdk = KestroSDKManager::Instance();
    EXPECT_TRUE(sdk->isInitSDK);
    EXPECT_FALSE(sdk->IsNoAds());

    // The creation step ran every service's start.
    EXPECT_TRUE(std::filesystem::exists(DataFolder::Path() / "Inventory_Manager_Data.json"));
    std::vector<AttributionCall::Kind> attribution;
    for (const auto& c : platform::Attribution::Local()->Calls()) attribution.push_back(c.kind);
    // std::find returns end() for a missing kind. The checks against end() matter for StartSdk
    // above all: if it were missing, init < start alone would still hold.
    auto init = std::find(attribution.begin(), attribution.end(), AttributionCall::Kind::InitSdk);
    auto start = std::find(attribution.begin(), attribution.end(), AttributionCall::Kind::StartSdk);
    EXPECT_TRUE(init != attribution.end() && start != attribution.end() && init < start);
    EXPECT_EQ(Analytics().Count(AnalyticsCall::Kind::CheckDependencies), 1);
    ASSERT_NE(sdk->AdsManager(), nullptr);
    ASSERT_NE(sdk->AdsManager()->consentController.get(), nullptr);
    EXPECT_EQ(platform::NetworkSdk::Instance().Network().CallsOf("ConsentUpdate").size(), 1u);

    // Nothing of the remote tables before the service is up; their user properties once, after.
    EXPECT_EQ(UserPropertyCount("days_playing"), 0);
    EXPECT_FALSE(sdk->firebaseManager()->FirebaseInitialized());
    // 180 frames are far more than the two-frame latency needs, so the dependency check, the fetch
    // and the remote tables have all had their turn.
    Frames(60 * 3);
    EXPECT_TRUE(sdk->firebaseManager()->FirebaseInitialized());
    // Exact counts, not just presence: a second run of the ready handler would show up here as 2.
    EXPECT_EQ(Analytics().Count(AnalyticsCall::Kind::Fetch), 1);
    EXPECT_EQ(UserPropertyCount("days_playing"), 1);
    EXPECT_EQ(UserPropertyCount("install_version"), 1);
    EXPECT_TRUE(std::filesystem::exists(platform::LocalAnalyticsService::LogFile()));
}

TEST_F(KestroSDKManagerTest, ASecondRootDestroysItselfAndStartsNothing) {
    LoadBoot();
    KestroSDKManager* first = KestroSDKManager::Instance();
    Frames(60 * 3);
    // Taken once the first root has settled. An unchanged count later means that the second root
    // did not start the analytics service again.
    int checks = Analytics().Count(AnalyticsCall::Kind::CheckDependencies);

    // Additive keeps the first scene loaded beside the new one, so two roots really meet; a Single
    // load would replace the first scene.
    Task<Scene*> second = SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Additive);
    Frames(2);
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(KestroSDKManager::Instance(), first);
    EXPECT_EQ(Analytics().Count(AnalyticsCall::Kind::CheckDependencies), checks);
    // Looks only at the second scene's own roots, where the duplicate would still be listed if it
    // had not been destroyed.
    for (GameObject* go : second.Result()->GetRootGameObjects()) EXPECT_NE(go->name(), "KestroSDK");
}

TEST_F(KestroSDKManagerTest, NoAdsFlagsUseTheirOwnKeysAndNotify) {
    LoadBoot();
    KestroSDKManager* s = KestroSDKManager::Instance();
    auto* ads = s->AdsManager();
    auto* provider = GameObject::Create("Provider")->AddComponent<platform::TestAdProvider>();
    // The provider is added after start-up, so it is parented and pushed into the facade's list by
    // hand; otherwise it would get no HideStickyAd call to check.
    provider->transform()->SetParent(ads->transform());
    ads->adProviders.push_back(provider); // the facade collected its providers at start-up
    int notices = 0;
    Action onNoAds([&] { ++notices; });
    Kestro::SDK::KestroEventManager::StartListening(KestroSDKManager::EV_PURCHASED_NOADS, onNoAds);

    s->SetNoAdsInter(true);
    // The interstitial flag stands alone: setting it leaves the general no-ads flag off.
    EXPECT_TRUE(KestroSDKManager::IsNoAdsInter());
    EXPECT_FALSE(KestroSDKManager::_isNoAds());

    s->SetNoAdsVip(true);
    // Two getters differ only in the case of their last letters. IsNoAdsVIP follows SetNoAdsVip,
    // while IsNoAdsVip reads KEY_SAVE_ADS_VIP and turns true only after the direct write below.
    EXPECT_TRUE(KestroSDKManager::IsNoAdsVIP());
    EXPECT_FALSE(KestroSDKManager::IsNoAdsVip()); // "key_save_ads_vip" is apart
    KestroPlayerPrefs::SetBool(KestroSDKManager::KEY_SAVE_ADS_VIP, true);
    EXPECT_TRUE(KestroSDKManager::IsNoAdsVip());

    s->SetNoAds(true);
    EXPECT_TRUE(s->IsNoAds());
    // The entitlement is on disk at once, not at the next periodic save.
    engine::PlainPrefsStore onDisk(DataFolder::Path());
    // A second store opened on the folder sees only what has been written to disk, not values
    // still held in memory by the running one.
    EXPECT_EQ(onDisk.GetInt("no_ads"), 1);
    EXPECT_EQ(onDisk.GetInt("no_ads_vip"), 1);
    EXPECT_TRUE(KestroSDKManager::_isNoAds());
    // Turning no-ads on must also take down a banner that is already showing.
    EXPECT_FALSE(provider->CallsOf("HideStickyAd").empty());
    s->SetNoAds(false);
    EXPECT_FALSE(s->IsNoAds());
    // Four setter calls were made: inter, VIP, no-ads on and no-ads off. Clearing a flag notifies
    // too, while the direct preference write adds nothing.
    EXPECT_EQ(notices, 4);
}

} // namespace
