// The "Home" scene run by itself: its pager's slide rules through the tab bar, OpenShop hiding the open
// popups, and the remove-ads offers it opens from its panel, shown by the no-ads flags.
#include "engine/ui/UiTestSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/ButtonBottom.h"
#include "game/flow/UIHomeManager.h"
#include "game/flow/UINotice.h"
#include "game/flow/UIPopupCheat.h"
#include "game/flow/UIPopupRemoveAds.h"
#include "game/flow/UIPopupSetting.h"
#include "game/meta/UIShop.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/profile/DeviceProfile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace engine;
using Kestro::SDK::KestroSDKManager;

// Runs the "Home" scene on the full game content, without booting the rest of the game. LoadHome
// has to come before X, TapTab or `home`, which is null until the scene's manager is up. Positions
// are expected in page widths, so the checks hold at whatever width the canvas has.
class HomeScreenTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        DestroyImmediate(events->gameObject()); // the scene brings its own event system
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        // No full-screen ad over the screen while the tabs are pressed.
        const nlohmann::json none = {{"fill_rate", 0}};
        platform::DeviceProfile::Overlay({{"ads", {{"max", none}, {"admob", none}, {"pangle", none}}}});
    }
    void LoadHome() {
        SceneManager::LoadSceneAsync("Home", LoadSceneMode::Single);
        Frames(3);
        home = UIHomeManager::Instance();
        ASSERT_NE(home, nullptr);
        w = home->widthScreen;
        // With a width of zero, the expected page positions would all be zero and the slide checks
        // would prove nothing.
        ASSERT_GT(w, 0);
    }
    float X(int page) const { return home->panelSence[page]->anchoredPosition().x; }
    void TapTab(int page) { Tap("Canvas/Screens/TabBar/Tab" + std::string(kTabs[page])); }

    // The order is that of the page index used by panelSence, buttonBottoms and senceSelect, so
    // TapTab(2) presses TabSettings.
    static constexpr const char* kTabs[] = {"Shop", "Home", "Settings"};
    UIHomeManager* home = nullptr;
    float w = 0;
};

TEST_F(HomeScreenTest, StartsOnTheHomePanelWithTheOtherPagesBesideIt) {
    LoadHome();
    EXPECT_EQ(home->senceSelect, 1);
    EXPECT_FLOAT_EQ(X(0), -w);
    EXPECT_FLOAT_EQ(X(1), 0);
    EXPECT_FLOAT_EQ(X(2), w);
    // The pages are in place at once; the tabs are looked at after half a second, when any
    // animation of theirs has to be over.
    Frames(30);
    for (int i = 0; i < 3; ++i) {
        ButtonBottom* tab = home->buttonBottoms[i].get();
        EXPECT_EQ(tab->label->gameObject()->activeSelf(), i == 1) << i;
        EXPECT_FLOAT_EQ(tab->icon->localScale().x, i == 1 ? 1.0f : 0.75f) << i;
    }
    EXPECT_FLOAT_EQ(home->transformDown->localPosition().x, home->buttonBottoms[1]->transform()->localPosition().x);
}

TEST_F(HomeScreenTest, TabsSlideThePagesAndTheHomePanelJumpsWhenPassedOver) {
    struct Case {
        int from, to;
        // From 2 to 0, page 1 has to go from -w to +w. A slide would carry it across the visible
        // area, so it is put at its end at once.
        bool homeJumps;         // page 1 is at its end the frame after the click
        float end0, end1, end2; // in page widths
    };
    // Pages left of the shown one wait at -w and those right of it at +w, so they may lie on top
    // of each other: with page 0 shown, pages 1 and 2 are both at +w.
    const Case cases[] = {
        {1, 0, false, 0, 1, 1},  {2, 0, true, 0, 1, 1},    {0, 1, false, -1, 0, 1},
        {2, 1, false, -1, 0, 1}, {0, 2, true, -1, -1, 0},  {1, 2, false, -1, -1, 0},
    };
    LoadHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        // Selects the start page directly and waits out its slide, so the case starts from rest
        // whatever page the last one ended on.
        home->OnClickButtonDown(c.from);
        Frames(40);
        ASSERT_EQ(home->senceSelect, c.from);
        TapTab(c.to); // pressed on one frame, released (the click) on the next
        EXPECT_EQ(home->senceSelect, c.to);
        if (c.homeJumps)
            EXPECT_FLOAT_EQ(X(1), c.end1 * w);
        else
            EXPECT_NE(X(1), c.end1 * w) << "page 1 should still be sliding";
        // At 60 frames a second the slide takes 24 frames, which leaves six to spare.
        Frames(30); // the 0.4 s slide
        EXPECT_FLOAT_EQ(X(0), c.end0 * w);
        EXPECT_FLOAT_EQ(X(1), c.end1 * w);
        EXPECT_FLOAT_EQ(X(2), c.end2 * w);
    }
}

TEST_F(HomeScreenTest, TheShownTabSlidesNoPage) {
    LoadHome();
    Frames(30);
    TapTab(1);
    // Looks for tweens, not just positions: a slide to the place a page already holds would leave
    // the positions unchanged.
    EXPECT_FALSE(Tweens::IsTweening(home->panelSence[0].get()));
    EXPECT_FALSE(Tweens::IsTweening(home->panelSence[1].get()));
    EXPECT_FLOAT_EQ(X(0), -w);
}

TEST_F(HomeScreenTest, OpenShopHidesTheOpenPopupsButThoseKeptInTheScene) {
    LoadHome();
    Task<UIPopupSetting*> setting = home->OpenUIPopupSetting();
    Task<UINotice*> notice = home->OpenPopupNotice("NOTICE", "kept", {}, {});
    Frames(3);
    ASSERT_TRUE(setting.IsDone() && setting.Result());
    ASSERT_TRUE(notice.IsDone() && notice.Result());
    // A Ref turns false when its object is destroyed, so it can still be asked after the hide,
    // where a plain pointer would dangle.
    Ref<UIPopupSetting> settingRef = setting.Result();
    Ref<UINotice> kept = notice.Result();
    // This flag is what makes OpenShop pass over the notice while it hides the settings popup.
    kept->KeepInScene = true;
    ASSERT_EQ(home->lstUI.size(), 2u);

    home->OpenShop(ETypeArea::coin);
    EXPECT_EQ(home->senceSelect, 0);
    Frames(20); // the settings popup's hide animation, on unscaled time
    EXPECT_FALSE(settingRef);
    EXPECT_EQ(Time::timeScale, 1); // its hide gave the time back
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->gameObject()->activeSelf());
    ASSERT_EQ(home->lstUI.size(), 1u);
    EXPECT_EQ(home->lstUI[0].get(), kept.get());
    // Time runs again by now, so forty more frames outlast the 0.4 s page slide.
    Frames(40);
    EXPECT_FLOAT_EQ(X(0), 0);
}

// No heart is spent here, so the button finds some left. With none, the same button opens the
// refill popup, as the hearts test in PopupsTest.cpp shows.
TEST_F(HomeScreenTest, TheHeartsButtonWithHeartsLeftShowsTheShopPage) {
    LoadHome();
    Frames(30);
    Tap("Canvas/Screens/TopBar/Hearts");
    EXPECT_EQ(home->senceSelect, 0);
    EXPECT_TRUE(home->lstUI.empty()); // the shop page, not the refill
}

TEST_F(HomeScreenTest, ThePanelOpensTheRemoveAdsOffersShownByTheNoAdsFlags) {
    struct Case {
        const char* name;
        const char* flag; // set before the scene starts
        bool pack, banner, vip, open;
    };
    // Each flag takes away the offers it makes pointless: no_ads_inter the first pack, no_ads also
    // the banner pack, no_ads_vip all three. With nothing left to sell the popup does not open, so
    // the last row's offer columns are not read.
    const Case cases[] = {
        {"none", nullptr, true, true, true, true},
        {"no interstitials", "no_ads_inter", false, true, true, true},
        {"no ads", "no_ads", false, false, true, true},
        {"VIP", "no_ads_vip", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.flag) PlayerPrefs::SetInt(c.flag, 1);
        LoadHome();
        Tap("Canvas/Screens/Pages/PageHome/ButtonRemoveAds");
        Frames(2);
        GameObject* popup = Find("Canvas/Dialogs/UI Popup Remove Ads Pack(Clone)");
        ASSERT_EQ(popup != nullptr, c.open);
        if (popup) {
            auto* offers = popup->GetComponent<UIPopupRemoveAds>();
            EXPECT_EQ(offers->objPackNoAds->activeSelf(), c.pack);
            EXPECT_EQ(offers->objPackNoAdsBanner->activeSelf(), c.banner);
            EXPECT_EQ(offers->objPackNoAdsVIP->activeSelf(), c.vip);
        }
        // Ends and starts the fixture by hand, so a case does not run on the scene of the one
        // before. The last SetUp is paired with the TearDown that the test framework calls itself.
        TearDown();
        SetUp();
    }
}

TEST_F(HomeScreenTest, TheCheatPopupShowsTheHomeCheatButtonAndTopBar) {
    LoadHome();
    // Both are hidden first, so the checks below can pass only if UpdateUI has shown them again.
    home->ObjCheat()->SetActive(false);
    home->top->SetAlpha(0);
    GameObject* go = GameObject::Create("Cheat");
    go->AddComponent<UIPopupCheat>()->UpdateUI();
    EXPECT_TRUE(home->ObjCheat()->activeSelf());
    EXPECT_EQ(home->top->alpha(), 1.0f); // no game manager: the screens count as shown
}

} // namespace
