// The developer scene loaded over a running game, as the cheat popup loads it: its ad buttons reach the
// facade and its purchase buttons the store.
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "engine/ui/UiTestSupport.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/IAPController.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/profile/DeviceProfile.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

class MobileToolTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        platform::DeviceProfile::Overlay({{"store", {{"latency_frames", 2}}}});
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
        Frames(120); // the lobby is up
        SceneManager::LoadSceneAsync("MobileTool", LoadSceneMode::Single);
        Frames(3);
        ASSERT_NE(SceneManager::GetSceneByName("MobileTool"), nullptr);
        ASSERT_NE(Kestro::SDK::KestroSDKManager::Instance(), nullptr);
        // An app-open ad may be up over the buttons; the tool is tapped once it has closed.
        ASSERT_TRUE(WaitForAdsClosed());
    }
    // Steps until no full-screen ad covers the screen.
    bool WaitForAdsClosed() {
        auto* ads = Kestro::SDK::KestroSDKManager::Instance()->AdsManager();
        for (int i = 0; i < 1800 && ads && ads->IsWatchingFullscreenAds(); ++i) Frames(1);
        return !(ads && ads->IsWatchingFullscreenAds());
    }
    static bool HasLineStarting(const TraceCapture& trace, const std::string& prefix) {
        const std::vector<std::string> texts = trace.Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    }
};

TEST_F(MobileToolTest, AdButtonsReachTheFacade) {
    const struct {
        const char* button;
        const char* line;
    } cases[] = {
        {"Canvas/Ads Demo/ButtonInterstitial", "ad interstitial DemoPlacement "},
        {"Canvas/Ads Demo/ButtonRewarded", "ad rewarded DemoPlacement "},
        {"Canvas/Ads Demo/ButtonShowBanner", "ad banner - "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TraceCapture trace;
        Tap(c.button);
        EXPECT_TRUE(HasLineStarting(trace, c.line));
        EXPECT_TRUE(WaitForAdsClosed());
    }
}

TEST_F(MobileToolTest, BuyingNoAdsHidesItsButtonAndRestoreShowsItAgain) {
    GameObject* noAds = Find("Canvas/Purchase Demo/ButtonBuyNoAds");
    ASSERT_NE(noAds, nullptr);
    TraceCapture trace;
    Tap(noAds);
    Frames(5);
    EXPECT_TRUE(HasLineStarting(trace, "purchase no_ads success"));
    EXPECT_FALSE(noAds->activeSelf());
    Tap("Canvas/Purchase Demo/ButtonRestore");
    EXPECT_TRUE(noAds->activeSelf());

    Tap("Canvas/Purchase Demo/ButtonRefreshPrices");
    auto* iap = Kestro::Monetization::Iap::IAPController::Instance();
    EXPECT_EQ(Find<Text>("Canvas/Purchase Demo/PriceNoAds")->text(), iap->GetLocalizedPrice("no_ads"));
}

} // namespace
