// The game's screens as the player sees them: the shop panel, a notice, a toast and the level's HUD,
// opened through the game's own openers and drawn by the GL driver into a hidden 540 x 960 window.
#include "ScreenManagerSupport.h"
#include "engine/content/Catalog.h"
#include "engine/gl/GlUiTestSupport.h"
#include "engine/input/InputEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/ToastManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UINotice.h"
#include "game/meta/DataSystem.h"
#include "game/meta/PlayerData.h"
#include "game/meta/UIShop.h"

#include <filesystem>
#include <functional>

using namespace engine;

namespace {

// Each test draws the scene without the screen under test, copies the pixels, opens the screen,
// lets frames pass for its animation and draws again. ChangedShare compares the new pixels with
// the copy inside one object's rect, and Shades counts grey levels there to tell text from a flat
// panel. Both read the fixture's pixel buffer, so they describe the last Draw, and the copy has to
// be taken before the screen opens. The game's own content folder is the catalogue, loaded after
// the GL setup and unloaded before the base teardown.
class ScreensDrawnTest : public uitest::GlUiTest<540, 960> {
protected:
    void SetUp() override {
        GlUiTest<540, 960>::SetUp();
        // A skip in the base setup only marks the test, so without this return the catalogue would
        // be loaded for a body that does not run.
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
    void TearDown() override {
        // These frames run while the catalogue is still loaded, so work that ends in them can
        // still find its content.
        Frames(2);
        Catalog::Unload();
        GlUiTest<540, 960>::TearDown();
    }
    // A root canvas scaled from the game's 1080 x 1920 layout, as its scenes' canvases are.
    Canvas* GameCanvas() {
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = Vector2(1080, 1920);
        // The window is half the layout on both axes, 540 / 1080 = 960 / 1920 = 0.5, so any blend
        // of width and height gives the same scale of 0.5.
        scaler->matchWidthOrHeight = 0.5f;
        return canvas;
    }
    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more at the end, so success on the last allowed frame still counts. A caller that can live
    // with a timeout may ignore the result.
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * 30) {
        for (int i = 0; i < limit && !done(); ++i)
            Frame();
        return done();
    }
    // Pixels of the object's rect that the last draw changed from `before`, as a share of the rect.
    double ChangedShare(const GameObject* go, const std::vector<std::uint8_t>& before) const {
        int x0, y0, x1, y1;
        ScreenBox(go, x0, y0, x1, y1);
        // The share is taken of the part inside the window. A box wholly outside ends up with x1
        // <= x0 or y1 <= y0 and gives 0 below, which also keeps the division away from a zero
        // area.
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, kWidth), y1 = std::min(y1, kHeight);
        if (x1 <= x0 || y1 <= y0) return 0;
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Screen y counts up from the bottom, while the buffer starts with the top row and
                // has four bytes to a pixel: (0, 0) is in row 959, so i = 959 * 540 * 4 = 2071440.
                const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                int d = 0;
                // The largest difference among the three colour channels decides; the fourth byte
                // is left out.
                for (int k = 0; k < 3; ++k)
                    d = std::max(d,
                                 std::abs(static_cast<int>(pixels[i + k]) - static_cast<int>(before[i + k])));
                // Adds 1 when some channel moved by more than 24 steps: a difference of 24 is not
                // a change, 25 is.
                changed += d > 24;
            }
        return static_cast<double>(changed) / ((x1 - x0) * (y1 - y0));
    }
    // Distinct grey levels inside the object's rect: a plain panel has one or two, text adds its edges.
    int Shades(const GameObject* go) const {
        int x0, y0, x1, y1;
        ScreenBox(go, x0, y0, x1, y1);
        std::vector<bool> seen(256);
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) {
                const uitest::Rgba p = At(x, y);
                // The mean of three bytes is at most (255 * 3) / 3 = 255, so it always fits the
                // 256 flags.
                const int grey = (p.r + p.g + p.b) / 3;
                // The comma puts both the flag and the count under the if, so a level is counted
                // the first time it is met and not again.
                if (!seen[static_cast<std::size_t>(grey)]) seen[static_cast<std::size_t>(grey)] = true, ++n;
            }
        return n;
    }
};

TEST_F(ScreensDrawnTest, ANoticeOpenedByTheScreenManagerIsDrawnWithItsText) {
    UIGamePlayManager* manager = flowtest::AddScreenManager(GameCanvas());
    Draw();
    const std::vector<std::uint8_t> before = pixels;

    Task<UINotice*> task = manager->OpenPopupNotice("THÔNG BÁO", "Không có video nào.", [] {}, {});
    // The popup arrives through a task, and five frames are all it gets; a slower opening fails
    // here, before Result is read.
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 5));
    UINotice* notice = task.Result();
    ASSERT_NE(notice, nullptr);
    Frames(30); // its opening animation
    Draw();
    // The notice's root stands in when it has no Panel child.
    GameObject* panel = notice->transform()->Find("Panel") ? notice->transform()->Find("Panel")->gameObject()
                                                           : notice->gameObject();
    EXPECT_GT(ChangedShare(panel, before), 0.5);
    ASSERT_TRUE(notice->txtMessage);
    // Glyphs fill little of their rect, so the text has to change 5% of it, where the panel has to
    // change half.
    EXPECT_GT(ChangedShare(notice->txtMessage->gameObject(), before), 0.05);
    EXPECT_GT(Shades(notice->txtMessage->gameObject()), 6);
}

TEST_F(ScreensDrawnTest, TheShopPanelIsDrawnWithItsPacks) {
    // No Boot scene runs here, so the test sets up the player and shop data itself: the keys
    // first, then the load, and all of it before the shop panel's own LoadData.
    PlayerData::Instance()->Init();
    auto* system = GameObject::Create("Data")->AddComponent<DataSystem>();
    system->dataShop.SetKey(DataConfigShop::kKey);
    system->dataCurrency.SetKey(DataCurrencyInfoRewards::kKey);
    system->LoadData();
    Canvas* canvas = GameCanvas();
    Draw();
    const std::vector<std::uint8_t> before = pixels;

    GameObject* panel = Instantiate("UI Shop", canvas->transform());
    ASSERT_NE(panel, nullptr);
    UIShop* shop = panel->GetComponent<UIShop>();
    ASSERT_NE(shop, nullptr);
    shop->LoadData();
    Frames(2);
    Draw();
    EXPECT_GT(ChangedShare(panel, before), 0.5);
    ASSERT_TRUE(shop->starterPack && shop->starterPack->namePack);
    const GameObject* name = shop->starterPack->namePack->gameObject();
    EXPECT_GT(Shades(name), 6) << "the starter pack's name";
    // The scroll view's viewport clips the packs below it.
    ASSERT_TRUE(shop->scrollRect && shop->scrollRect->viewport());
    int x0, y0, x1, y1;
    ScreenBox(shop->scrollRect->viewport()->gameObject(), x0, y0, x1, y1);
    ASSERT_TRUE(shop->packCoinInShops.size() > 0 && shop->packCoinInShops.back());
    Vector3 c[4];
    // Corner 2 is the top right one. When even the top edge is below the viewport's bottom, y0,
    // the whole pack is out of view.
    GetRectTransform(shop->packCoinInShops.back()->gameObject())->GetWorldCorners(c);
    EXPECT_LT(c[2].y, static_cast<float>(y0)) << "the last coin pack starts out of view";
}

TEST_F(ScreensDrawnTest, AToastShownByTheToastManagerIsDrawn) {
    SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
    ASSERT_TRUE(RunUntil([] { return ToastManager::Instance() != nullptr; }));
    Frames(5);
    Draw();
    const std::vector<std::uint8_t> before = pixels;

    ToastManager::Instance()->ShowMessage("Đã lưu!");
    Frames(30); // faded in and slid into place
    Draw();
    ASSERT_FALSE(ToastManager::Instance()->lstToastElement.empty());
    ToastElement* toast = ToastManager::Instance()->lstToastElement.back().get();
    ASSERT_NE(toast, nullptr);
    EXPECT_GT(ChangedShare(toast->gameObject(), before), 0.5);
    ASSERT_TRUE(toast->txtContent);
    EXPECT_GT(Shades(toast->txtContent->gameObject()), 6);
}

TEST_F(ScreensDrawnTest, TheLevelHudsTopBarAndBoosterBarAreDrawnOverTheLobby) {
    int lobbyDone = 0;
    GameManager::EV_GO_LOBBY_DONE.Add([&lobbyDone] { ++lobbyDone; });
    SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
    ASSERT_TRUE(RunUntil([&] { return lobbyDone >= 2; }));
    // The app-open ad over the game stays until its close button is pressed while a window is open.
    RunUntil([] { return GameObject::Find("AdOverlay") != nullptr; }, 60 * 2);
    // The wait above may run out without an ad, so the press is made only if the close button is
    // there.
    if (GameObject* close = Find("AdOverlay/Close")) {
        int x0, y0, x1, y1;
        ScreenBox(close, x0, y0, x1, y1);
        const Vector2 at((x0 + x1) / 2.0f, (y0 + y1) / 2.0f);
        InputEvents::PointerDown(1, at);
        // The press gets a frame of its own, so the button sees the pointer go down before it is
        // released.
        Frame();
        InputEvents::PointerUp(1, at);
        ASSERT_TRUE(RunUntil([] { return GameObject::Find("AdOverlay") == nullptr; }, 10));
    }
    // Level 1 may already be playing with its HUD and the home screen up: compare against the scene
    // with no screen shown.
    GameObject* hud = Find("Canvas/Screens/InGame");
    ASSERT_NE(hud, nullptr);
    Transform* screens = hud->transform()->parent();
    // Hides every sibling, the HUD included, so that turning the HUD back on is the one screen
    // change between the two draws.
    for (int i = 0; i < screens->childCount(); ++i)
        screens->GetChild(i)->gameObject()->SetActive(false);
    Frames(30);
    Draw();
    const std::vector<std::uint8_t> before = pixels;

    hud->SetActive(true);
    Frames(2);
    Draw();
    for (const char* path : {"Canvas/Screens/InGame/Level", "Canvas/Screens/InGame/ButtonSetting",
                             "Canvas/Screens/InGame/Booster1", "Canvas/Screens/InGame/Booster2",
                             "Canvas/Screens/InGame/Booster3"}) {
        SCOPED_TRACE(path);
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr);
        // The level's title is a text and needs 5% of its rect changed; the button and the
        // boosters need more than half.
        EXPECT_GT(ChangedShare(go, before), go->GetComponent<Text>() ? 0.05 : 0.5);
    }
    EXPECT_GT(Shades(Find("Canvas/Screens/InGame/Level")), 6) << "the level's title";
}

} // namespace
