// The dressed screens drawn from the game's own boot: the lobby's top bar, the shop panel and the loading
// overlay are not blank, and their numbers' glyphs are drawn inside their texts' rects, where the
// alignment puts them. Read back from a hidden 540 x 960 window (run under xvfb-run).
#include "../engine/gl/GlUiTestSupport.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIPopupLoading.h"
#include "game/flow/UISplashLoading.h"
#include "game/meta/PlayerData.h"
#include "platform/ads/AdScreens.h"

#include <filesystem>
#include <functional>
#include <set>

using namespace engine;

namespace {

class LookScreens : public uitest::GlUiTest<540, 960> {
protected:
    void SetUp() override {
        GlUiTest<540, 960>::SetUp();
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        lobbyDone = GameManager::EV_GO_LOBBY_DONE.Add([this] { ++lobbyDoneCount; });
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
        ASSERT_TRUE(RunUntil([this] {
            GameManager* game = GameManager::Instance();
            return lobbyDoneCount >= 2 && game && !game->uiSplash->gameObject()->activeInHierarchy();
        })) << "the lobby with its splash gone";
        // The app-open ad over the lobby is closed as a player would.
        Frames(30);
        for (int i = 0; i < 3; ++i) {
            GameObject* ad = GameObject::Find("AdOverlay");
            auto* overlay = ad ? ad->GetComponent<platform::FullscreenAdOverlay>() : nullptr;
            if (!overlay) break;
            overlay->Close();
            Frames(2);
        }
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * 30) {
        for (int i = 0; i < limit && !done(); ++i)
            Frame();
        return done();
    }
    // Distinct colours on the whole screen, in steps of 16 per channel.
    int Colours() const {
        std::set<int> seen;
        for (int y = 0; y < kHeight; y += 3)
            for (int x = 0; x < kWidth; x += 3) {
                const uitest::Rgba p = At(x, y);
                seen.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
            }
        return static_cast<int>(seen.size());
    }
    struct Glyphs {
        int count = 0;
        float meanX = 0; // from the box's left, 0..1
    };
    // Pixels of the text's colour inside its object's box: light, dark or (with `hue`) near a colour.
    Glyphs GlyphsIn(const std::string& path, bool light, const Color* hue = nullptr) const {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        Glyphs g;
        if (!go) return g;
        int x0, y0, x1, y1;
        ScreenBox(go, x0, y0, x1, y1);
        float sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uitest::Rgba p = At(x, y);
                const int lum = (p.r + p.g + p.b) / 3;
                if (hue ? Near(p, *hue, 40) : (light ? lum > 200 : lum < 70)) {
                    ++g.count;
                    sum += static_cast<float>(x - x0) / static_cast<float>(std::max(1, x1 - x0));
                }
            }
        if (g.count) g.meanX = sum / static_cast<float>(g.count);
        return g;
    }

    int lobbyDoneCount = 0;
    EventToken lobbyDone = 0;
};

TEST_F(LookScreens, LobbyTopBarShowsTheCoinCountLeftInItsPill) {
    PlayerData::Instance()->AddItem(EItem::GOLD, 250);
    Frames(60); // the counter counts up
    Draw();
    EXPECT_GT(Colours(), 12) << "a blank screen";
    const Glyphs coins = GlyphsIn("Canvas/Screens/TopBar/CoinHolder/Quantity", true);
    EXPECT_GT(coins.count, 60) << "no white digits on the coin counter";
    EXPECT_LT(coins.meanX, 0.5f) << "the count is left-aligned";
    // The pill around it is dark ink.
    const Glyphs pill = GlyphsIn("Canvas/Screens/TopBar/CoinHolder/Quantity", false);
    EXPECT_GT(pill.count, coins.count);
}

TEST_F(LookScreens, ShopPanelShowsItsPacksAndTheirCoinAmounts) {
    GameObject* dialogs = Find("Canvas/Dialogs");
    ASSERT_NE(dialogs, nullptr);
    ASSERT_NE(Instantiate("UI Shop", dialogs->transform()), nullptr);
    Frames(2);
    Draw();
    EXPECT_GT(Colours(), 20) << "a blank shop";
    const std::string starter = "Canvas/Dialogs/UI Shop(Clone)/Scroll View/Viewport/Content/StarterPack/";
    const Glyphs amount = GlyphsIn(starter + "Coin", false);
    EXPECT_GT(amount.count, 15) << "no ink digits under the starter pack's coin";
    EXPECT_NEAR(amount.meanX, 0.5f, 0.2f) << "the amount is centred";
    const Color title(0.72f, 0.2f, 0.23f); // the kit's dark red
    EXPECT_GT(GlyphsIn(starter + "Name", false, &title).count, 100) << "the pack's name on its cream panel";
}

TEST_F(LookScreens, LoadingOverlayShowsItsPercentageAndBar) {
    GameManager::Instance()->uiLoading->Loading(2, {}, {});
    Frames(60);
    Draw();
    EXPECT_GT(Colours(), 6) << "a blank overlay";
    const std::string overlay = "GameManager/Overlays/UIPopupLoading/";
    const Glyphs text = GlyphsIn(overlay + "Progress", true);
    EXPECT_GT(text.count, 150) << "no \"Loading N%\" glyphs";
    EXPECT_NEAR(text.meanX, 0.5f, 0.15f) << "the percentage is centred";
    // The bar's fill is gold from its left end.
    int x0, y0, x1, y1;
    ScreenBox(Find(overlay + "Bar"), x0, y0, x1, y1);
    EXPECT_TRUE(Near(At(x0 + 12, (y0 + y1) / 2), Color(1.0f, 0.78f, 0.24f), 60))
        << Show(At(x0 + 12, (y0 + y1) / 2));
}

} // namespace
