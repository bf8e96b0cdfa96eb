// The shop panel: its packs laid out from the shop asset, the remove-ads pack following the no-ads flag,
// scrolling to a section, and listening only while enabled.
#include "../../engine/ui/UiTestSupport.h"
#include "engine/content/Catalog.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/KestroEventManager.h"
#include "game/meta/DataSystem.h"
#include "game/meta/PlayerData.h"
#include "game/meta/UIShop.h"
#include "game/sdk/KestroSDKManager.h"

#include <filesystem>
#include <string>

using namespace engine;

namespace {

using Kestro::SDK::KestroEventManager;
using Kestro::SDK::KestroSDKManager;

// Runs the real shop panel prefab on a test canvas and compares what it shows with the shop asset
// it was filled from. SetUp loads the content, then the data system, then the panel, because the
// panel's LoadData reads the data the other two provide; each test calls LoadData itself when it
// needs the packs. No purchase store is booted, so purchases are imitated by setting the saved
// flags and emitting the event. The scroll tests compare edges in screen space, where y grows
// upward, so "below the view's top" means a smaller y.
class ShopScreenTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use data and shop without checking them for null.
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        PlayerData::Instance()->Init();
        auto* system = GameObject::Create("Data")->AddComponent<DataSystem>();
        // The keys must be set before LoadData, which uses them to find the assets.
        system->dataShop.SetKey(DataConfigShop::kKey);
        system->dataCurrency.SetKey(DataCurrencyInfoRewards::kKey);
        system->LoadData();
        data = system->dataShop.get();
        ASSERT_NE(data, nullptr);
        canvas = MakeCanvas();
        GameObject* panel = Instantiate("UI Shop", canvas->transform());
        ASSERT_NE(panel, nullptr);
        shop = panel->GetComponent<UIShop>();
        ASSERT_NE(shop, nullptr);
    }

    // A label that is not bound gives a text that no pack carries, so the comparison fails with a
    // readable message instead of a null access.
    static std::string TextOf(const Ref<Text>& text) { return text ? text->text() : "<none>"; }

    // A section's top edge and the view's top edge, in screen pixels.
    static float TopOf(const Transform* t) {
        Vector3 c[4];
        // The cast is unchecked, so the transform must be a RectTransform. Corners run from bottom
        // left clockwise, which makes c[1] the top left one.
        static_cast<const RectTransform*>(t)->GetWorldCorners(c);
        return c[1].y;
    }
    float ViewTop() const { return TopOf(shop->scrollRect->transform()); }

    const DataConfigShop* data = nullptr;
    Canvas* canvas = nullptr;
    UIShop* shop = nullptr;
};

TEST_F(ShopScreenTest, PacksAreLaidOutFromTheShopAsset) {
    shop->LoadData();

    ASSERT_TRUE(shop->objectNoAdsPack);
    EXPECT_TRUE(shop->objectNoAdsPack->activeSelf());

    ASSERT_TRUE(shop->starterPack);
    EXPECT_EQ(shop->starterPack->productID, data->PackStarterPack.InfoPack.ProductID);
    EXPECT_EQ(TextOf(shop->starterPack->namePack), data->PackStarterPack.InfoPack.NamePack);
    EXPECT_TRUE(shop->starterPack->gameObject()->activeSelf());

    ASSERT_EQ(shop->packCombo.size(), data->packsCombo.size());
    // Each view is checked against the asset entry for its own key, so two combos swapped in the
    // panel would fail even though the sizes match.
    for (const auto& [kind, view] : shop->packCombo) {
        ASSERT_TRUE(view) << static_cast<int>(kind);
        EXPECT_EQ(view->ePack, kind);
        EXPECT_EQ(view->productID, data->GetPackComboAt(kind).InfoPack.ProductID);
        EXPECT_EQ(TextOf(view->namePack), data->GetPackComboAt(kind).InfoPack.NamePack);
    }

    ASSERT_EQ(shop->packCoinInShops.size(), data->PackCoinInShop.size());
    for (std::size_t i = 0; i < shop->packCoinInShops.size(); ++i) {
        const PackCoinInShop* view = shop->packCoinInShops[i].get();
        ASSERT_NE(view, nullptr) << i;
        const PackInappInShop& entry = data->PackCoinInShop[i];
        EXPECT_EQ(view->indexPack, static_cast<int>(i));
        EXPECT_EQ(view->productID, entry.InfoPack.ProductID) << i;
        EXPECT_EQ(TextOf(view->txtQuantityRewardCoin),
                  std::to_string(entry.GetPackRewardsCurrency()[0].quantity));
        // The marks depend on position alone: the fourth pack is the popular one, the sixth the
        // best value, and the others must have both switched off.
        EXPECT_EQ(view->objPopular->activeSelf(), i == 3) << i;
        EXPECT_EQ(view->objBestValue->activeSelf(), i == 5) << i;
    }

    StarterPackController::SetBoughtPack(true);
    // Loading the same panel again must hide a pack that the first load had shown.
    shop->LoadData();
    EXPECT_FALSE(shop->starterPack->gameObject()->activeSelf());
}

// No purchase controller here: the pack reports that it cannot buy, which shows the click reached it.
TEST_F(ShopScreenTest, BuyButtonReachesItsPack) {
    shop->LoadData();
    Frame();
    // Capturing starts after LoadData, so a product id logged while loading cannot pass for the
    // click.
    LogCapture log;
    Tap("Canvas/UI Shop(Clone)/Scroll View/Viewport/Content/StarterPack/ButtonBuy");
    bool reached = false;
    for (const LogLine& line : log.Lines()) {
        // A button whose bound handler cannot be found logs this text, so its absence shows that
        // the prefab's binding resolves.
        EXPECT_EQ(line.text.find("is not a method"), std::string::npos) << line.text;
        reached = reached || line.text.find(data->PackStarterPack.InfoPack.ProductID) != std::string::npos;
    }
    EXPECT_TRUE(reached);
}

TEST_F(ShopScreenTest, RemoveAdsPackHidesOnceBought) {
    PlayerPrefs::SetInt(KestroSDKManager::KEY_SAVE_ADS_VIP, 1);
    shop->LoadData();
    EXPECT_FALSE(shop->objectNoAdsPack->activeSelf());

    // Bought while the shop is open: the event alone hides it.
    PlayerPrefs::SetInt(KestroSDKManager::KEY_SAVE_ADS_VIP, 0);
    shop->LoadData();
    // The pack has to be visible again at this point, or the last check would pass without the
    // event doing anything.
    ASSERT_TRUE(shop->objectNoAdsPack->activeSelf());
    PlayerPrefs::SetInt(KestroSDKManager::KEY_SAVE_ADS_VIP, 1);
    KestroEventManager::EmitEvent(KestroSDKManager::EV_PURCHASED_NOADS);
    EXPECT_FALSE(shop->objectNoAdsPack->activeSelf());
}

TEST_F(ShopScreenTest, ListensOnlyWhileEnabled) {
    shop->LoadData();
    ASSERT_TRUE(shop->IsListeningNoAds());

    shop->gameObject()->SetActive(false);
    EXPECT_FALSE(shop->IsListeningNoAds());
    PlayerPrefs::SetInt(KestroSDKManager::KEY_SAVE_ADS_VIP, 1);
    KestroEventManager::EmitEvent(KestroSDKManager::EV_PURCHASED_NOADS);
    // activeSelf is the pack's own switch and ignores the inactive panel above it, so it stays
    // true unless a listener turned it off.
    EXPECT_TRUE(shop->objectNoAdsPack->activeSelf());

    // Opened again: listening again, and a destroyed panel hears nothing more.
    PlayerPrefs::SetInt(KestroSDKManager::KEY_SAVE_ADS_VIP, 0);
    shop->gameObject()->SetActive(true);
    shop->LoadData();
    EXPECT_TRUE(shop->IsListeningNoAds());
    // The reference is taken before the panel goes, since shop must not be used after
    // DestroyImmediate. It turns empty when the pack is destroyed along with its parent.
    Ref<GameObject> pack = shop->objectNoAdsPack;
    DestroyImmediate(shop->gameObject());
    // A listener left behind would run here on a destroyed panel.
    KestroEventManager::EmitEvent(KestroSDKManager::EV_PURCHASED_NOADS);
    EXPECT_FALSE(pack);
}

// Each section ends with its top a quarter of the screen height below the view's top, instantly or
// after the half-second slide (which runs on unscaled time, so a paused game does not stop it).
TEST_F(ShopScreenTest, ScrollsToEachSection) {
    shop->LoadData();
    Frame();
    struct Case {
        ETypeArea type;
        const Ref<RectTransform>& target;
    };
    // Hearts have no section of their own and scroll to the booster one.
    const Case cases[] = {{ETypeArea::coin, shop->CoinArea},
                          {ETypeArea::booster, shop->BoosterArea},
                          {ETypeArea::heart, shop->BoosterArea}};
    // On a screen 1080 pixels high this would be 270, so a section's top would come to rest 270
    // pixels under the view's top.
    const float below = 0.25f * static_cast<float>(Screen::height);
    for (bool animated : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(animated ? "animated " : "instant ") + EnumToString(c.type));
            // Start from the top each time, so every snap really moves.
            shop->contentPanel->SetAnchoredPosition(Vector2(0, 0));
            Frame();
            // With scaled time stopped, a slide that ran on it would never move, and the check
            // after the slide would fail.
            Time::timeScale = 0;
            shop->ScrollToArea(c.type, animated);
            if (animated) {
                Frames(10);
                // Sections rise into place from below, so after 10 frames the top must still be
                // more than a pixel short of its goal.
                EXPECT_LT(TopOf(c.target.get()), ViewTop() - below - 1) << "the slide takes its time";
                // 10 + 25 = 35 frames must outlast the half second while the first 10 must not,
                // which holds for frame steps from about 15 ms to just under 50 ms.
                Frames(25);
            }
            // Time runs again before the 30 frames below, so the scroll view's own movement gets
            // its chance to disturb the position.
            Time::timeScale = 1;
            EXPECT_NEAR(TopOf(c.target.get()), ViewTop() - below, 0.5f);
            Frames(30); // the scroll view leaves it there
            EXPECT_NEAR(TopOf(c.target.get()), ViewTop() - below, 0.5f);
        }
    }
}

TEST_F(ShopScreenTest, ASnapReplacesASlideUnderWay) {
    shop->LoadData();
    Frame();
    shop->ScrollToAreaCoin(true);
    Frames(5);
    shop->ScrollToAreaBooster(false);
    // Long enough for the coin slide to have finished if it were still running; it would then have
    // pulled the content away from the booster section.
    Frames(40);
    EXPECT_NEAR(TopOf(shop->BoosterArea.get()), ViewTop() - 0.25f * static_cast<float>(Screen::height), 0.5f);
}

TEST_F(ShopScreenTest, SnapWithoutATargetChangesNothing) {
    // The start is away from zero, so a snap that reset the position would be noticed as well as
    // one that moved it.
    shop->contentPanel->SetAnchoredPosition(Vector2(0, 120));
    shop->SnapTo(nullptr, false);
    EXPECT_EQ(shop->contentPanel->anchoredPosition().y, 120);
}

} // namespace
