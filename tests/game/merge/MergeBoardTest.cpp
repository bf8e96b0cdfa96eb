// The merge board in the real lobby scenes, driven by scripted pointer input: drops, taps and holds,
// equip order, placement, the ad item, the saved grid, the buy button, selling, the tutorial, the new
// weapon popup, drags that end without a drop, and a restart.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/merge/GridManager.h"
#include "game/merge/InputManager.h"
#include "game/merge/MergeWeaponManager.h"
#include "game/merge/MergeWeaponUI.h"
#include "game/merge/NewItemMergeUI.h"
#include "game/merge/ShopManager.h"
#include "game/merge/TrashManager.h"
#include "game/merge/TutorialController.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/ads/TestAdProvider.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace Merge3D;
using platform::TestAdProvider;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MergeBoardTest : public EngineTest {
public: // the case tables' steps drive it too
    // Runs before each test and again from Restart, so a new run gets its content and its lobby
    // listener anew. The content has to be loaded before Boot opens a scene.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        GameManager::EV_GO_LOBBY_DONE.Add([this] { ++lobbyDone; });
    }

    // Boots the game to the lobby with whatever the data folder holds.
    void Boot() {
        // Counted from zero, since the lobby is taken as ready only after its event has fired
        // twice. The loop gives up after 30 s of frames, and the assertion then fails instead of
        // hanging. Whatever the board is to read at its start has to be in PlayerPrefs before this
        // call.
        lobbyDone = 0;
        SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
        for (int i = 0; i < 60 * 30 && lobbyDone < 2; ++i) Frame();
        ASSERT_GE(lobbyDone, 2);
        Frames(30);
        GameObject* root = MergeWeaponManager::Instance()->gameObject();
        // The search includes inactive children, because parts such as the tutorial may be hidden
        // at this point. The pointers belong to this run, so after a Restart they mean nothing
        // until Boot has run again.
        grid = root->GetComponentInChildren<GridManager>(true);
        input = root->GetComponentInChildren<InputManager>(true);
        shop = root->GetComponentInChildren<ShopManager>(true);
        buy = root->GetComponentInChildren<MergeWeaponUI>(true);
        trash = root->GetComponentInChildren<TrashManager>(true);
        tutorial = root->GetComponentInChildren<TutorialController>(true);
        ASSERT_TRUE(grid && input && shop && buy && trash && tutorial);
    }
    // A new run on the same data folder (wipe: on an empty one).
    void Restart(bool wipe) {
        // The files are deleted between TearDown and SetUp, while no engine is running that could
        // still hold the old values or write them back. Ending with SetUp leaves a live fixture
        // for the test framework's own final TearDown.
        EngineTest::TearDown();
        if (wipe)
            for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
                std::filesystem::remove_all(entry.path());
        SetUp();
    }
    // Writes the raw text, so damaged records can be stored as well as good ones.
    void Save(const std::string& gridJson) { PlayerPrefs::SetString("GridDataSave", gridJson); }
    // Builds the very text the board writes, so it serves both as a starting record and as an
    // expected one. x is the column and y the row: {{1, 0, "2"}} gives
    // {"savedItems":[{"x":1,"y":0,"itemID":"2"}]}. The order of the entries is kept, so an
    // expected record has to list them column by column.
    static std::string Items(std::initializer_list<std::tuple<int, int, const char*>> items) {
        std::string out = R"({"savedItems":[)";
        bool first = true;
        for (const auto& [x, y, id] : items) {
            out += std::string(first ? "" : ",") + R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
                   R"(,"itemID":")" + id + "\"}";
            first = false;
        }
        return out + "]}";
    }
    // The id has to match the item saved in that cell for the choice to hold;
    // AutoEquipTakesTheFirstHighestInColumnOrder shows what happens when it doesn't.
    void Equip(int x, int y, const char* id) {
        PlayerPrefs::SetInt("equipped_x", x);
        PlayerPrefs::SetInt("equipped_y", y);
        PlayerPrefs::SetString("current_weapon_id", id);
    }

    // The board row by row ("." empty, "*" after an ad item's id), rows split by "|".
    std::string Board() const {
        // On the board of 3 columns and 5 rows, one weapon in the corner reads
        // "1,.,.|.,.,.|.,.,.|.,.,.|.,.,.".
        std::string out;
        for (int r = 0; r < grid->rows; ++r) {
            if (r) out += "|";
            for (int c = 0; c < grid->columns; ++c) {
                const GridCell* cell = grid->CellAt(c, r);
                if (c) out += ",";
                out += cell->isOccupied ? cell->currentItemData->itemID + (cell->isAds ? "*" : "") : ".";
            }
        }
        return out;
    }
    // The first rows of Board().
    std::string Rows(int n) const {
        const std::string b = Board();
        std::size_t end = 0;
        // The first search starts at 0 and later ones one past the bar just found, or they would
        // find the same bar again. For "1,1,.|3*,.,.|..." and n = 2 the bars are at 5 and 12, so
        // the first 12 characters are returned. When n reaches the number of rows no bar is left,
        // and the whole text comes back.
        for (int i = 0; i < n && end != std::string::npos; ++i) end = b.find('|', end + (i ? 1 : 0));
        return b.substr(0, end);
    }
    GridCell* Cell(int c, int r) const { return grid->CellAt(c, r); }
    // Column first, then row. With nothing equipped the result is (-1, -1).
    std::pair<int, int> Equipped() const { return grid->GetCellCoordinates(grid->currentEquippedCell.get()); }

    Vector2 ScreenOf(const GridCell* cell) const {
        // Cells stand in the 3D world, so their spot goes through the board's own camera to become
        // a pointer position.
        Vector3 p = input->mainCamera->WorldToScreenPoint(cell->DisplayPos()->position());
        return Vector2(p.x, p.y);
    }
    // For UI elements: corners 0 and 2 lie opposite each other, so their average is the centre.
    // The corners are used as pixels directly, which holds for a canvas drawn as a screen overlay.
    // The transform has to be a RectTransform, since the cast is not checked.
    static Vector2 ScreenOf(const Transform* t) {
        Vector3 c[4];
        static_cast<const RectTransform*>(t)->GetWorldCorners(c);
        return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    }
    // A press held for `seconds` (counting the press frame) and released where it began.
    void Hold(Vector2 at, float seconds) {
        InputEvents::PointerDown(1, at);
        // The added half rounds to the nearest frame. Without it, a product such as 0.15 * 60
        // could land just under 9 and lose a frame.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        Frames(frames);
        InputEvents::PointerUp(1, at);
        // Gives the release time to be handled before the test looks at the result.
        Frames(2);
    }
    // Presses at `from`, holds past the drag threshold, slides to `to` and, unless told, lets go there.
    void Drag(Vector2 from, Vector2 to, bool release = true) {
        InputEvents::PointerDown(1, from);
        // 18 frames are 0.3 s, a length that ShortPressesEquipAndLongOnesDrag shows to be a drag
        // and not a tap.
        Frames(18);
        for (int i = 1; i <= 6; ++i) {
            // Six steps with a frame after each, so the board sees the pointer travel and can
            // update what it hovers over, such as the trash.
            InputEvents::PointerMove(1, from + (to - from) * (i / 6.0f));
            Frame();
        }
        // The pointer stays down here, and the caller has to end the press.
        if (!release) return;
        InputEvents::PointerUp(1, to);
        Frames(2);
    }
    void Drag(const GridCell* from, const GridCell* to) { Drag(ScreenOf(from), ScreenOf(to)); }
    void DragToTrash(const GridCell* from) { Drag(ScreenOf(from), ScreenOf(trash->trashIconRect.get())); }
    void TapBuy() { Hold(ScreenOf(buy->buyBtn->transform()), 0.05f); }

    // Needs a booted game, since the ads manager is looked up here, and has to be called again
    // after each Restart. The provider goes to the front of the list with a high priority, so that
    // it gets the request. With 0 the ad is rewarded at once; with kNever it stays open until the
    // test calls Finish.
    TestAdProvider* AdProvider(int finishAfterFrames = 0) {
        auto* ads = Kestro::SDK::KestroSDKManager::Instance()->AdsManager();
        GameObject* go = GameObject::Create("Test Ads");
        auto* p = go->AddComponent<TestAdProvider>();
        p->priority = 1000;
        p->ready = AdsType::Rewarded;
        p->finishAfterFrames = finishAfterFrames;
        ads->adProviders.insert(ads->adProviders.begin(), p);
        return p;
    }
    static void SetGold(std::int64_t gold) {
        PlayerData* player = PlayerData::Instance();
        // Adds the difference, which may be negative: going from 250 to 100 adds -150.
        player->AddItem(EItem::GOLD, gold - player->gold());
    }
    static void SetLevel(int level) { GameManager::Instance()->levelPlayer.SetLevel(level); }
    // The lobby's hide and show around a level.
    void ReturnToLobby() {
        GameObject* root = MergeWeaponManager::Instance()->gameObject();
        // The board does its work for each visit when it is shown again, such as removing or
        // placing the ad item. The objects stay the same, so the pointers from Boot remain good.
        root->SetActive(false);
        Frame();
        root->SetActive(true);
        Frame();
    }
    bool PopupShown() const {
        auto* ui = UIGamePlayManager::Instance();
        // The null checks make this false, not a crash, when the popup's owner isn't there.
        return ui && ui->newItemMergeUI && ui->newItemMergeUI->gameObject()->activeSelf();
    }

    int lobbyDone = 0;
    // These parts of the current run's board are filled in by Boot and not owned by the fixture.
    GridManager* grid = nullptr;
    InputManager* input = nullptr;
    ShopManager* shop = nullptr;
    MergeWeaponUI* buy = nullptr;
    TrashManager* trash = nullptr;
    TutorialController* tutorial = nullptr;
};

TEST_F(MergeBoardTest, FirstRunShowsTheFirstWeaponEquippedAndWritesItsRecord) {
    Boot();
    EXPECT_EQ(Board(), "1,.,.|.,.,.|.,.,.|.,.,.|.,.,.");
    EXPECT_EQ(PlayerPrefs::GetString("GridDataSave"), R"({"savedItems":[{"x":0,"y":0,"itemID":"1"}]})");
    // The starting weapon is marked as seen, which is why no popup greets the player below.
    EXPECT_EQ(PlayerPrefs::GetString("new_item_merge_1"), "1");
    // The default of -9 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("equipped_x", -9), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("equipped_y", -9), 0);
    EXPECT_EQ(PlayerPrefs::GetString("current_weapon_id"), "1");
    EXPECT_TRUE(Cell(0, 0)->isEquip);
    EXPECT_TRUE(Cell(0, 0)->hightLight->activeSelf());
    EXPECT_FALSE(PopupShown());
    // The item stands on its cell's spot.
    EXPECT_LT(Vector3::Distance(Cell(0, 0)->currentItemObj->transform()->position(),
                                Cell(0, 0)->DisplayPos()->position()),
              1e-4f);
}

TEST_F(MergeBoardTest, DropOutcomes) {
    // board holds the first two rows after the drop, and goldGained is the change against the gold
    // at boot. A sale pays 33 here: with no purchases made the next price is 100, and 100 / 3 is
    // cut to 33.
    struct Case {
        const char* name;
        std::string saved;
        int fromC, fromR;
        int toC, toR; // -1: the trash
        std::string board;
        std::int64_t goldGained;
    };
    // (0, 0) holds the equipped weapon in every case.
    const Case cases[] = {
        {"same id merges", Items({{0, 0, "5"}, {1, 0, "2"}, {2, 0, "2"}}), 1, 0, 2, 0, "5,.,3|.,.,.", 0},
        {"other id snaps back", Items({{0, 0, "5"}, {1, 0, "2"}, {2, 0, "3"}}), 1, 0, 2, 0, "5,2,3|.,.,.", 0},
        {"end of the chain snaps back", Items({{0, 0, "5"}, {1, 0, "12"}, {2, 0, "12"}}), 1, 0, 2, 0,
         "5,12,12|.,.,.", 0},
        {"empty cell moves", Items({{0, 0, "5"}, {1, 0, "2"}}), 1, 0, 1, 1, "5,.,.|.,2,.", 0},
        {"own cell snaps back", Items({{0, 0, "5"}, {1, 0, "2"}}), 1, 0, 1, 0, "5,2,.|.,.,.", 0},
        {"trash sells", Items({{0, 0, "5"}, {1, 0, "2"}}), 1, 0, -1, 0, "5,.,.|.,.,.", 33},
        {"trash refuses the equipped weapon", Items({{0, 0, "5"}, {1, 0, "2"}}), 0, 0, -1, 0, "5,2,.|.,.,.", 0},
        {"trash refuses the last weapon", Items({{1, 0, "2"}}), 1, 0, -1, 0, ".,2,.|.,.,.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wiped folder gives each case a price of 100 and no record left by the case before.
        Restart(true);
        Save(c.saved);
        Equip(0, 0, "5");
        // This case has a single item, at (1, 0), so the equipped cell has to point there.
        if (c.name == std::string("trash refuses the last weapon")) Equip(1, 0, "2");
        Boot();
        const std::int64_t gold = PlayerData::Instance()->gold();
        // Taken before the drag, because a successful drop empties the cell it came from.
        GameObject* dragged = Cell(c.fromC, c.fromR)->currentItemObj.get();
        if (c.toC < 0)
            DragToTrash(Cell(c.fromC, c.fromR));
        else
            Drag(Cell(c.fromC, c.fromR), Cell(c.toC, c.toR));
        EXPECT_EQ(Rows(2), c.board);
        EXPECT_EQ(PlayerData::Instance()->gold() - gold, c.goldGained);
        // However the drop ended, the dragged object is drawn in order again and nothing is held.
        EXPECT_FALSE(dragged->GetComponent<GridCellContent>()->IsPicked());
        EXPECT_FALSE(input->selectedObject);
        EXPECT_FALSE(input->isDragging);
        EXPECT_FALSE(input->isHoveringTrashUI);
        // A snap-back puts the item on its spot and saves nothing.
        for (int col = 0; col < grid->columns; ++col)
            for (int row = 0; row < grid->rows; ++row)
                if (GameObject* obj = Cell(col, row)->currentItemObj.get())
                    EXPECT_LT(Vector3::Distance(obj->transform()->position(), Cell(col, row)->DisplayPos()->position()),
                              1e-3f);
    }
}

TEST_F(MergeBoardTest, SnapBacksAndRefusalsSaveNothingWhileMovesFollowTheEquippedCell) {
    Save(Items({{0, 0, "3"}, {1, 0, "2"}}));
    Equip(0, 0, "3");
    Boot();
    // Read after Boot, so that the comparison covers the drags alone and not what the start may
    // have written.
    const std::string saved = PlayerPrefs::GetString("GridDataSave");
    DragToTrash(Cell(0, 0)); // the equipped weapon is never sold
    // Level 2 on level 3: different ids, so the item snaps back.
    Drag(Cell(1, 0), Cell(0, 0));
    EXPECT_EQ(PlayerPrefs::GetString("GridDataSave"), saved);

    Drag(Cell(0, 0), Cell(2, 3)); // the equipped weapon moves and stays equipped
    EXPECT_EQ(Equipped(), std::make_pair(2, 3));
    EXPECT_EQ(PlayerPrefs::GetInt("equipped_x"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("equipped_y"), 3);
    // The untouched item comes first because column 1 is written before column 2.
    EXPECT_EQ(PlayerPrefs::GetString("GridDataSave"), Items({{1, 0, "2"}, {2, 3, "3"}}));
}

TEST_F(MergeBoardTest, ShortPressesEquipAndLongOnesDrag) {
    struct Case {
        float seconds;
        bool equips;
    };
    // The limit between a tap and a drag lies somewhere between 0.15 and 0.3 s, and the lengths
    // stay clear of it.
    for (const Case c : {Case{0.05f, true}, Case{0.15f, true}, Case{0.3f, false}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.seconds);
        Restart(true);
        Save(Items({{0, 0, "1"}, {1, 0, "2"}}));
        Equip(0, 0, "1");
        Boot();
        Hold(ScreenOf(Cell(1, 0)), c.seconds);
        // Both items stay where they are in all cases, so the equipped cell is what tells a tap
        // from a drag.
        EXPECT_EQ(Equipped(), c.equips ? std::make_pair(1, 0) : std::make_pair(0, 0));
        EXPECT_EQ(PlayerPrefs::GetString("current_weapon_id"), c.equips ? "2" : "1");
        EXPECT_EQ(Rows(1), "1,2,."); // a drag released on its own cell goes back
    }
}

TEST_F(MergeBoardTest, EquipReachesTheLevelsWeaponAfterTheGridStoredIt) {
    struct Case {
        const char* name;
        std::string saved;
        std::function<void(MergeBoardTest&)> act;
        std::pair<int, int> equipped;
        const char* id;
    };
    // A merge result is equipped when its level beats the equipped one: 3 + 3 gives a 4, which
    // beats 3, while 1 + 1 gives a 2, which doesn't. Merging the equipped weapon itself carries
    // the mark to the cell where the result stands.
    const Case cases[] = {
        {"tap", Items({{0, 0, "3"}, {1, 0, "1"}}),
         [](MergeBoardTest& t) { t.Hold(t.ScreenOf(t.Cell(1, 0)), 0.1f); }, {1, 0}, "1"},
        {"a merge above the equipped level equips the result", Items({{0, 0, "3"}, {1, 0, "3"}, {2, 0, "3"}}),
         [](MergeBoardTest& t) { t.Drag(t.Cell(1, 0), t.Cell(2, 0)); }, {2, 0}, "4"},
        {"a merge below it keeps the equipped weapon", Items({{0, 0, "3"}, {1, 0, "1"}, {2, 0, "1"}}),
         [](MergeBoardTest& t) { t.Drag(t.Cell(1, 0), t.Cell(2, 0)); }, {0, 0}, "3"},
        {"merging the equipped weapon keeps the result equipped", Items({{0, 0, "3"}, {1, 0, "3"}}),
         [](MergeBoardTest& t) { t.Drag(t.Cell(0, 0), t.Cell(1, 0)); }, {1, 0}, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        Save(c.saved);
        Equip(0, 0, "3");
        Boot();
        // The level's weapon subscribes after the board, as the arm does, and reads the stored id.
        std::vector<std::string> heard;
        // Added after Boot, so the equip done at the start is not heard. The entry is the id found
        // in PlayerPrefs while the event runs, with "!" added when the cell is null or not yet
        // marked as equipped. A clean id therefore shows that both were in place before listeners
        // were told.
        InputManager::OnEquipWeapon.Add([&heard, this](GridCell* cell) {
            heard.push_back(PlayerPrefs::GetString("current_weapon_id", "-") + (cell && cell->isEquip ? "" : "!"));
        });
        c.act(*this);
        EXPECT_EQ(Equipped(), c.equipped);
        EXPECT_EQ(PlayerPrefs::GetString("current_weapon_id"), c.id);
        // Comparing the whole list also requires exactly one event. A weapon that stays equipped
        // must cause none.
        if (c.equipped != std::make_pair(0, 0)) EXPECT_EQ(heard, std::vector<std::string>{c.id});
        else EXPECT_TRUE(heard.empty());
    }
}

TEST_F(MergeBoardTest, EmptyBoardEquipsNothingAndDeletesTheWeaponId) {
    // An empty list is a valid record and differs from having no record: the first run gets a
    // starting weapon, this board stays empty.
    Save(R"({"savedItems":[]})");
    Equip(0, 0, "1");
    Boot();
    EXPECT_EQ(Equipped(), std::make_pair(-1, -1));
    EXPECT_FALSE(PlayerPrefs::HasKey("current_weapon_id"));
    // The saved position is overwritten too, or the next start would look at cell (0, 0) again.
    EXPECT_EQ(PlayerPrefs::GetInt("equipped_x"), -1);
}

TEST_F(MergeBoardTest, AutoEquipTakesTheFirstHighestInColumnOrder) {
    // Two items share the highest level. Going down the columns reaches (0, 3) first, while a
    // search by rows, or in the order of this list, would pick (2, 0).
    Save(Items({{2, 0, "4"}, {0, 3, "4"}, {1, 1, "2"}}));
    Equip(1, 1, "9"); // the saved cell holds another weapon
    Boot();
    EXPECT_EQ(Equipped(), std::make_pair(0, 3));
}

TEST_F(MergeBoardTest, BoughtItemsFillRowsAndTheAdItemColumnsAndLivesOneLobbyVisit) {
    Boot();
    SetGold(100);
    TapBuy();
    // The second weapon lands at (1, 0), beside the first. A fill by columns would have put it at
    // (0, 1).
    EXPECT_EQ(Rows(2), "1,1,.|.,.,."); // row-major
    EXPECT_EQ(PlayerData::Instance()->gold(), 0);

    struct Visit {
        int level;
        std::int64_t gold;
        std::string board;
    };
    // The ad item is one level below the highest weapon reached, so 4 makes it a 3.
    PlayerPrefs::SetInt("max_level_weapon_merge", 4);
    // The visits run in this order on one board, and each builds on the last: the fourth is empty
    // because it clears what the third placed, and the fifth is free to place one again.
    const Visit visits[] = {
        {1, 0, "1,1,.|.,.,."},    // level 1: none
        {3, 1000, "1,1,.|.,.,."}, // gold for the price: none
        {3, 0, "1,1,.|3*,.,."},   // column-major, the level below the highest
        {3, 0, "1,1,.|.,.,."},    // the next visit removes it and places none
        {3, 0, "1,1,.|3*,.,."},
    };
    for (const Visit& v : visits) {
        // Level and gold have to be set before the visit, since the board decides about the ad
        // item when it is shown.
        SetLevel(v.level);
        SetGold(v.gold);
        ReturnToLobby();
        EXPECT_EQ(Rows(2), v.board) << "level " << v.level << " gold " << v.gold;
    }
    // Never saved: a restart drops it.
    EXPECT_EQ(PlayerPrefs::GetString("GridDataSave"), Items({{0, 0, "1"}, {1, 0, "1"}}));
    Restart(false);
    Boot();
    EXPECT_EQ(Rows(2), "1,1,.|.,.,.");
}

TEST_F(MergeBoardTest, AnAdItemNeverDragsAndItsRewardMakesItANormalItem) {
    Boot();
    // The ad stays open until Finish, so the board can be checked while the reward is still
    // pending.
    TestAdProvider* ads = AdProvider(TestAdProvider::kNever);
    PlayerPrefs::SetInt("max_level_weapon_merge", 4);
    SetLevel(3);
    SetGold(0);
    ReturnToLobby();
    ASSERT_EQ(Rows(2), "1,.,.|3*,.,.");

    // 0.6 s would pick up a normal item. Here the press has to open the ad all the same, and
    // exactly once.
    Hold(ScreenOf(Cell(0, 1)), 0.6f); // held long: still a tap, the item stays
    ASSERT_EQ(ads->CallsOf("ShowFullscreenAd").size(), 1u);
    EXPECT_EQ(ads->CallsOf("ShowFullscreenAd")[0].placement, "rw_ads_weapon_bonus");
    EXPECT_LT(Vector3::Distance(Cell(0, 1)->currentItemObj->transform()->position(), Cell(0, 1)->DisplayPos()->position()),
              1e-4f);
    Drag(Cell(0, 0), Cell(0, 1)); // no merge target either
    EXPECT_EQ(Rows(2), "1,.,.|3*,.,.");

    ads->Finish(); // rewarded
    Frame();
    // The star is gone, so the item now counts as a normal one. From here on it is saved, its
    // level is marked as seen and the popup for a new weapon opens.
    EXPECT_EQ(Rows(2), "1,.,.|3,.,.");
    EXPECT_FALSE(Cell(0, 1)->currentItemObj->GetComponent<GridCellContent>()->adsObj->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetString("GridDataSave"), Items({{0, 0, "1"}, {0, 1, "3"}}));
    EXPECT_TRUE(PlayerPrefs::HasKey("new_item_merge_3"));
    EXPECT_TRUE(PopupShown());
}

TEST_F(MergeBoardTest, AnAdRewardForAnAdItemThatWentAwayGrantsNothing) {
    Boot();
    TestAdProvider* ads = AdProvider(TestAdProvider::kNever);
    PlayerPrefs::SetInt("max_level_weapon_merge", 4);
    SetLevel(3);
    SetGold(0);
    ReturnToLobby();
    // Opens the ad and leaves it pending while the board changes underneath.
    Hold(ScreenOf(Cell(0, 1)), 0.1f);
    ASSERT_TRUE(ads->IsShowing());
    ReturnToLobby(); // the visit removes the ad item
    SetGold(1000);   // and places none
    ReturnToLobby();
    SetGold(0);
    ASSERT_EQ(Rows(2), "1,.,.|.,.,.");
    // Starts here so that the warning found below can come only from the ad's end.
    LogCapture log;
    // The reward arrives with no item to give it to. It has to be dropped with a warning and must
    // not fill the empty cell.
    ads->Finish();
    Frame();
    EXPECT_EQ(Rows(2), "1,.,.|.,.,.");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing granted"));
}

TEST_F(MergeBoardTest, SavedGridIsWrittenColumnByColumnAndReadDefensively) {
    // One record with four kinds of trouble: entries out of order, a cell named twice, a column
    // off the board and an unknown id. The first entry for a cell wins, so (0, 1) holds 2 and not
    // 7.
    Save(Items({{2, 0, "3"}, {0, 1, "2"}, {0, 0, "1"}, {0, 1, "7"}, {5, 0, "2"}, {1, 1, "nope"}}));
    LogCapture log;
    Boot();
    // The second entry for (0, 1) is dropped; unknown ids and cells off the board are skipped.
    EXPECT_EQ(Rows(2), "1,.,3|2,.,.");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a second saved item for cell (0, 1)"));
    // Six entries less the repeated one make 5. The count still includes the two that were
    // skipped, although three items stand on the board.
    EXPECT_EQ(grid->AmountWeapon(), 5);
    // Saving writes what is on the board, so the skipped entries disappear and the order becomes
    // column by column.
    grid->SaveCurrentGrid();
    EXPECT_EQ(PlayerPrefs::GetString("GridDataSave"), Items({{0, 0, "1"}, {0, 1, "2"}, {2, 0, "3"}}));

    // Three ways to be damaged: text that isn't JSON, a list where an object is expected, and an
    // object whose savedItems is a string. In each case the old text is kept under a second key
    // and the game starts as on a first run, whose record replaces it.
    for (const char* bad : {"{not json", "[1,2]", R"({"savedItems":"x"})"}) {
        SCOPED_TRACE(bad);
        Restart(true);
        Save(bad);
        LogCapture damaged;
        Boot();
        EXPECT_EQ(PlayerPrefs::GetString("GridDataSave.corrupt"), bad);
        EXPECT_TRUE(damaged.Contains(LogLevel::Error, "kept under GridDataSave.corrupt"));
        EXPECT_EQ(Rows(1), "1,.,.");
        EXPECT_EQ(PlayerPrefs::GetString("GridDataSave"), Items({{0, 0, "1"}}));
    }
}

TEST_F(MergeBoardTest, BuyButtonPriceLookAndFullBoard) {
    const std::string full = Items({{0, 0, "1"}, {1, 0, "1"}, {2, 0, "1"}, {0, 1, "1"}, {1, 1, "1"},
                                    {2, 1, "1"}, {0, 2, "1"}, {1, 2, "1"}, {2, 2, "1"}, {0, 3, "1"},
                                    {1, 3, "1"}, {2, 3, "1"}, {0, 4, "1"}, {1, 4, "1"}, {2, 4, "1"}});
    // coinLook is the button's look before the tap; goldAfter, purchasesAfter, adsOffered and
    // notice describe the state after it.
    struct Case {
        const char* name;
        int purchases;
        std::int64_t gold;
        bool fullBoard;
        bool coinLook;
        const char* price;
        std::int64_t goldAfter;
        int purchasesAfter;
        int adsOffered;
        const char* notice;
    };
    // After three purchases the price is 300, so 299 is one short and turns the button to its ad
    // look. The last row shows that space is checked before the ad: with a full board none is
    // offered, and the notice appears instead.
    const Case cases[] = {
        {"enough gold buys", 3, 300, false, true, "300", 0, 4, 0, ""},
        {"short gold offers an ad", 3, 299, false, false, "100", 299, 3, 1, ""},
        {"full board, enough gold", 3, 300, true, true, "300", 300, 3, 0, "Not enought sapce!!!"},
        {"full board, short gold", 3, 10, true, false, "100", 10, 3, 0, "Not enought sapce!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        if (c.fullBoard) Save(full);
        // Set before Boot, so that the shop starts with this count.
        PlayerPrefs::SetInt("purchase_count_weapon_merge", c.purchases);
        Boot();
        TestAdProvider* ads = AdProvider();
        SetGold(c.gold);
        // Checked straight after SetGold with no frame between, so the button has to react to the
        // gold change itself.
        EXPECT_EQ(buy->coinObj->activeSelf(), c.coinLook);
        EXPECT_EQ(buy->adsObj->activeSelf(), !c.coinLook);
        EXPECT_EQ(buy->buyTxt->text(), c.price); // the ad look leaves the price as it was
        EXPECT_EQ(buy->buttonImg->sprite(), (c.coinLook ? buy->normalSpr : buy->adsSpr).get());
        EXPECT_EQ(buy->levelItem->text(), "Lv 1");
        TapBuy();
        EXPECT_EQ(PlayerData::Instance()->gold(), c.goldAfter);
        // Even the purchase paid with an ad leaves the count alone, so it doesn't raise the price.
        EXPECT_EQ(PlayerPrefs::GetInt("purchase_count_weapon_merge"), c.purchasesAfter);
        ASSERT_EQ(static_cast<int>(ads->CallsOf("ShowFullscreenAd").size()), c.adsOffered);
        if (c.adsOffered) EXPECT_EQ(ads->CallsOf("ShowFullscreenAd")[0].placement, "buy_item_merge");
        EXPECT_EQ(UIGamePlayManager::Instance()->notiTxt->text(), c.notice);
    }
}

TEST_F(MergeBoardTest, AnAdPurchaseKeepsThePriceAndAFullBoardSpendsNothing) {
    Boot();
    AdProvider();
    SetGold(0);
    TapBuy(); // rewarded at once
    EXPECT_EQ(Rows(1), "1,1,.");
    // The ad brought a weapon and the price is still 100; the gold purchase below is what lifts it
    // to 150.
    EXPECT_EQ(shop->GetCurrentPrice(), 100);
    SetGold(100);
    TapBuy();
    EXPECT_EQ(shop->GetCurrentPrice(), 150);
    EXPECT_EQ(Rows(1), "1,1,1");

    while (!grid->IsGridFull()) grid->AddItemToGrid(shop->GetCurrentItemCoin());
    SetGold(1000);
    // Called directly, without the button, to show that the shop itself refuses when there is no
    // free cell and takes no gold.
    EXPECT_FALSE(shop->BuyItemBuyGold());
    EXPECT_EQ(PlayerData::Instance()->gold(), 1000);
}

TEST_F(MergeBoardTest, SellingPaysAThirdOfTheNextPriceWhateverTheLevel) {
    struct Case {
        int purchases;
        const char* weapon;
        std::int64_t paid;
    };
    // The payment is the next price divided by three and rounded down: 100 gives 33 and 150 gives
    // 50. The level 9 weapon is there to show that its level adds nothing.
    for (const Case c : {Case{0, "1", 33}, Case{1, "9", 50}, Case{5, "2", 183}}) {
        SCOPED_TRACE(c.purchases);
        Restart(true);
        Save(Items({{0, 0, "1"}, {1, 0, c.weapon}}));
        // The sold item must not be the equipped one, which the trash refuses.
        Equip(0, 0, "1");
        PlayerPrefs::SetInt("purchase_count_weapon_merge", c.purchases);
        Boot();
        SetGold(0);
        DragToTrash(Cell(1, 0));
        EXPECT_EQ(PlayerData::Instance()->gold(), c.paid);
        EXPECT_EQ(PlayerPrefs::GetString("GridDataSave"), Items({{0, 0, "1"}}));
    }
}

TEST_F(MergeBoardTest, TutorialRunsOnlyAtLevelTwoUntilTheFirstMerge) {
    struct Case {
        int level;
        bool shown;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.level);
        Restart(true);
        Boot();
        SetLevel(c.level);
        tutorial->Init();
        // handUI belongs to the buy step and hand to the merge step, so at most one of them shows
        // at a time.
        EXPECT_EQ(tutorial->handUI->activeSelf(), c.shown);
        EXPECT_FALSE(tutorial->hand->activeSelf());
        if (!c.shown) continue;

        AdProvider();
        SetGold(0);
        // The second level 1 weapon makes a pair, which moves the tutorial on to its merge step.
        TapBuy(); // bought for an ad
        EXPECT_FALSE(tutorial->handUI->activeSelf());
        EXPECT_TRUE(tutorial->hand->activeSelf());
        EXPECT_EQ(tutorial->startLoc.get(), Cell(0, 0)->currentItemObj->transform());
        EXPECT_EQ(tutorial->endLoc.get(), Cell(1, 0)->currentItemObj->transform());
        // The hand jumps to the first item, waits 0.5 s, slides to the second in 1 s, and again.
        Frames(30 + 56);
        EXPECT_LT(Vector3::Distance(tutorial->hand->transform()->position(), Cell(1, 0)->currentItemObj->transform()->position()),
                  0.05f);
        Frames(4);
        EXPECT_LT(Vector3::Distance(tutorial->hand->transform()->position(), Cell(0, 0)->currentItemObj->transform()->position()),
                  0.05f);

        ReturnToLobby(); // leaving during the merge step goes back to the buy step
        tutorial->Init();
        EXPECT_TRUE(tutorial->handUI->activeSelf());
        TapBuy();
        // The purchase before this added another weapon, but merging the first pair is enough to
        // finish the tutorial.
        Drag(Cell(1, 0), Cell(0, 0));
        EXPECT_EQ(PlayerPrefs::GetInt("tutorial_merge"), 1);
        EXPECT_FALSE(tutorial->hand->activeSelf());
        // Still level 2, so it is the stored flag that keeps the tutorial hidden now.
        tutorial->Init();
        EXPECT_FALSE(tutorial->handUI->activeSelf());
    }
}

TEST_F(MergeBoardTest, NewWeaponPopupPopsItsPartsInTurnAndThenCanClose) {
    Boot();
    auto* popup = dynamic_cast<NewItemMergeUI*>(UIGamePlayManager::Instance()->newItemMergeUI.get());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->transforms.size(), 3u);
    // Enough for both purchases, so neither tap goes through an ad.
    SetGold(1000);
    PlayerPrefs::SetInt("max_level_weapon_merge", 5); // the shop sells level 3 now
    TapBuy();
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(popup->itemImg->sprite(), shop->GetCurrentItemCoin()->icon.get());
    EXPECT_FALSE(popup->closeBtn->interactable());
    // Parts start at 0, 0.2 and 0.4 s and take 0.45 s each; closing opens at 0.85 s.
    Frames(12 - 2); // 0.2 s after the open (two frames went to the tap's release)
    EXPECT_GT(popup->transforms[0]->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(popup->transforms[1]->localScale().x, 0.0f);
    // Frame 48, or 0.8 s, is still before the 0.85 s at which closing opens. Eight more make about
    // 0.93 s, which is past it.
    Frames(36);
    EXPECT_FALSE(popup->closeBtn->interactable());
    Frames(8);
    EXPECT_TRUE(popup->closeBtn->interactable());
    EXPECT_NEAR(popup->bgImg->color().a, 0.95f, 1e-4f);
    Hold(ScreenOf(popup->closeBtn->transform()), 0.05f);
    EXPECT_FALSE(PopupShown());
    // Seen once: buying the same weapon again opens nothing.
    TapBuy();
    EXPECT_FALSE(PopupShown());
}

TEST_F(MergeBoardTest, ADragThatEndsWithoutADropPutsTheItemBack) {
    struct Case {
        const char* name;
        std::function<void(MergeBoardTest&)> end;
    };
    // Three ways for a drag to stop without a release. None may count as a drop, even though the
    // item hangs over the trash at that moment.
    const Case cases[] = {
        {"pointer cancelled", [](MergeBoardTest&) { InputEvents::PointerCancel(1); }},
        {"app paused", [](MergeBoardTest&) { Engine::Get().ApplicationPause(true); }},
        {"board hidden", [](MergeBoardTest&) { MergeWeaponManager::Instance()->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        Save(Items({{0, 0, "1"}, {1, 0, "2"}}));
        Equip(0, 0, "1");
        Boot();
        GameObject* item = Cell(1, 0)->currentItemObj.get();
        // Left pressed over the trash, the place where a mistaken drop would do the most harm: the
        // item would be sold.
        Drag(ScreenOf(Cell(1, 0)), ScreenOf(trash->trashIconRect.get()), false);
        ASSERT_TRUE(input->isDragging);
        ASSERT_TRUE(input->isHoveringTrashUI);
        ASSERT_TRUE(item->GetComponent<GridCellContent>()->IsPicked());
        c.end(*this);
        Frames(2);
        // Undoes the hidden case so that all three can be checked alike; for the other two the
        // board is already shown.
        MergeWeaponManager::Instance()->gameObject()->SetActive(true);
        // The finger still lifts later. This late release must find nothing held and sell nothing.
        InputEvents::PointerUp(1, ScreenOf(trash->trashIconRect.get()));
        Frames(2);
        EXPECT_EQ(Rows(1), "1,2,.");
        EXPECT_EQ(Cell(1, 0)->currentItemObj.get(), item);
        EXPECT_LT(Vector3::Distance(item->transform()->position(), Cell(1, 0)->DisplayPos()->position()), 1e-4f);
        // The scale has to return to the cell's sample as well as the position, or the item would
        // keep any size it had while picked.
        EXPECT_EQ(item->transform()->localScale(), Cell(1, 0)->sample->localScale());
        EXPECT_FALSE(item->GetComponent<GridCellContent>()->IsPicked());
        EXPECT_FALSE(input->selectedObject);
        EXPECT_FALSE(input->isDragging);
        EXPECT_FALSE(input->isHoveringTrashUI);
    }
}

TEST_F(MergeBoardTest, ARestartKeepsTheBoardExactly) {
    Boot();
    AdProvider();
    // Exactly the first three prices, so each tap buys with gold and the price has risen three
    // times by the restart.
    SetGold(100 + 150 + 200);
    for (int i = 0; i < 3; ++i) TapBuy();
    Drag(Cell(1, 0), Cell(2, 0));
    Drag(Cell(0, 1), Cell(1, 2));
    Hold(ScreenOf(Cell(0, 0)), 0.1f);
    // Whatever state the actions above led to is recorded here, and the new run has to reproduce
    // it from the data folder alone.
    const std::string board = Board();
    const auto equipped = Equipped();
    const int maxLevel = grid->GetMaxLevelWeapon();
    const int price = shop->GetCurrentPrice();
    Restart(false);
    Boot();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Equipped(), equipped);
    EXPECT_EQ(grid->GetMaxLevelWeapon(), maxLevel);
    EXPECT_EQ(shop->GetCurrentPrice(), price);
}

// Buy, merge and equip with the pointer, then play: the level starts with the merged weapon saved.
TEST_F(MergeBoardTest, BuyMergeEquipThroughTheLobbyScenes) {
    Boot();
    // Pays for the first two weapons, 100 and 150, with nothing left over.
    SetGold(250);
    TapBuy();
    TapBuy();
    EXPECT_EQ(Rows(1), "1,1,1");
    Drag(Cell(2, 0), Cell(1, 0));
    EXPECT_EQ(Rows(1), "1,2,.");
    EXPECT_EQ(PlayerPrefs::GetString("current_weapon_id"), "2"); // stronger than the equipped one
    ASSERT_TRUE(PopupShown()); // a first level 2: the popup covers the board until closed
    // This press lands on the popup and not on the cell beneath it, so the equipped weapon must
    // not change.
    Hold(ScreenOf(Cell(0, 0)), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("current_weapon_id"), "2");
    // The close button takes presses only after 0.85 s, so a full second is waited.
    Frames(60);
    Hold(ScreenOf(UIGamePlayManager::Instance()->newItemMergeUI->GetComponent<NewItemMergeUI>()->closeBtn->transform()),
         0.05f);
    ASSERT_FALSE(PopupShown());
    Hold(ScreenOf(Cell(0, 0)), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("current_weapon_id"), "1");
    // Equips the merged weapon again, so that the level below starts with it.
    Hold(ScreenOf(Cell(1, 0)), 0.1f);

    GameManager::Instance()->ClickGamePlayLevel();
    Frames(5);
    // Starting a level hides the board, and the choice has to outlast that.
    EXPECT_FALSE(MergeWeaponManager::Instance()->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetString("current_weapon_id"), "2");
    // Asks the weapon database what the level would use, so the stored id is followed through to a
    // real weapon of level 2.
    EXPECT_EQ(Assets::Load<WeaponDatabase>(WeaponDatabase::kKey)->GetCurrentWeaponData()->level, 2);
}

} // namespace
