// The tycoon map: buying an area by standing in it with enough money, the areas a purchase opens, and
// the map restored from the saved ids on the next start.
#include "EngineFixture.h"
#include "engine/input/InputScript.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/tycoon/Area/UnlockableArea.h"
#include "game/tycoon/Manager/CurrencyManager.h"
#include "game/tycoon/Manager/TycoonManager.h"
#include "game/tycoon/Player/PlayerMovement.h"

#include <map>
#include <string>

using namespace engine;
using Area::AreaState;
using Area::UnlockableArea;
using Manager::CurrencyManager;
using Manager::TycoonManager;

namespace {

constexpr const char* kSaveKey = "Tycoon_Unlocked_IDs";
const Vector3 kOutside(100, 0, 100);

// Start S opens A1 and B1; A1 opens A2. Areas are 4 x 4, 10 apart along x.
class TycoonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BuildMap();
    }

    void BuildMap() {
        areas.clear();
        for (const char* id : {"S", "A1", "A2", "B1"})
            MakeArea(id, Vector3(10.0f * areas.size(), 0, 0));
        Link("S", {"A1", "B1"});
        Link("A1", {"A2"});
        money = GameObject::Create("Money")->AddComponent<CurrencyManager>();
        manager = GameObject::Create("Manager")->AddComponent<TycoonManager>();
        manager->startingAreas = {areas["S"]};
        for (const char* id : {"S", "A1", "A2", "B1"})
            manager->allAreas.emplace_back(areas[id]);
        player = GameObject::Create("Player");
        player->SetTag("Player");
        player->transform()->SetPosition(kOutside);
        player->AddComponent<CharacterController>();
        Frame(); // every Start
    }
    void MakeArea(const std::string& id, Vector3 at) {
        GameObject* go = GameObject::Create("Area " + id);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(Vector3(4, 2, 4));
        box->SetCenter(Vector3(0, 1, 0));
        auto* area = go->AddComponent<UnlockableArea>();
        area->areaID = id;
        area->lockedVisual = GameObject::Create("Locked " + id);
        area->buyableVisual = GameObject::Create("Buyable " + id);
        area->unlockedVisual = GameObject::Create("Unlocked " + id);
        areas[id] = area;
    }
    void Link(const std::string& from, std::initializer_list<const char*> to) {
        for (const char* id : to)
            areas[from]->nextAreas.emplace_back(areas[id]);
    }
    void StandIn(const std::string& id, float seconds) {
        player->transform()->SetPosition(areas[id]->transform()->position() + Vector3(0, 0.2f, 0));
        Frames(static_cast<int>(seconds * 60 + 0.5f));
    }
    void Leave(float seconds = 0.1f) {
        player->transform()->SetPosition(kOutside);
        Frames(static_cast<int>(seconds * 60 + 0.5f));
    }
    void Buy(const std::string& id) {
        money->CurrentMoney += areas[id]->cost;
        StandIn(id, 2.1f);
        Leave();
        ASSERT_EQ(areas[id]->currentState, AreaState::Unlocked) << id;
    }
    // The states of S, A1, A2, B1 as one text: L, B or U each.
    std::string States() {
        std::string out;
        for (const char* id : {"S", "A1", "A2", "B1"})
            out += "LBU"[static_cast<int>(areas[id]->currentState)];
        return out;
    }
    // A quit (which saves the plain store) and a fresh start on the same data folder.
    void Restart() {
        PlayerPrefs::OnQuit();
        Engine::Reset();
        Runtime::UseDataFolder(dataDir.Path());
        BuildMap();
    }

    std::map<std::string, UnlockableArea*> areas;
    CurrencyManager* money = nullptr;
    TycoonManager* manager = nullptr;
    GameObject* player = nullptr;
};

TEST_F(TycoonTest, AFreshMapOffersOnlyTheStartAndShowsEachStateAndCost) {
    EXPECT_EQ(States(), "BLLL");
    // One look a state: locked, buyable, unlocked.
    auto shown = [&](const char* id) {
        std::string out;
        for (const Ref<GameObject>& v :
             {areas[id]->lockedVisual, areas[id]->buyableVisual, areas[id]->unlockedVisual})
            out += v->activeSelf() ? "1" : "0";
        return out;
    };
    EXPECT_EQ(shown("S"), "010");
    EXPECT_EQ(shown("A1"), "100");
    Buy("S");
    EXPECT_EQ(shown("S"), "001");
    EXPECT_EQ(shown("A1"), "010");
    EXPECT_EQ(areas["S"]->costTxt.get(), nullptr); // no cost text here: the looks still change
}

struct BuyCase {
    const char* name;
    int money;
    float seconds;
    bool bought;
};

class Buying : public TycoonTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, StandingInABuyableAreaBuysItOnlyWithEnoughMoneyAndTime) {
    const BuyCase& c = GetParam();
    money->CurrentMoney = c.money;
    StandIn("S", c.seconds);
    EXPECT_EQ(areas["S"]->currentState, c.bought ? AreaState::Unlocked : AreaState::Buyable);
    EXPECT_EQ(money->CurrentMoney, c.bought ? c.money - 500 : c.money);
    EXPECT_EQ(States(), c.bought ? "UBLB" : "BLLL"); // a purchase opens its next areas only
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), c.bought ? "S" : "");
    if (!c.bought && c.money < 500) {
        EXPECT_FLOAT_EQ(areas["S"]->timer, 0); // short of money: no time counts
    }
}

INSTANTIATE_TEST_SUITE_P(Tycoon, Buying,
                         ::testing::Values(BuyCase{"NotEnoughMoney", 400, 3.0f, false},
                                           BuyCase{"NotYetTwoSeconds", 500, 1.9f, false},
                                           BuyCase{"ExactlyTheCost", 500, 2.1f, true},
                                           BuyCase{"MoreThanTheCost", 800, 2.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TycoonTest, LeavingEarlyStartsTheTimeAgain) {
    money->CurrentMoney = 500;
    StandIn("S", 1.5f);
    Leave();
    EXPECT_FLOAT_EQ(areas["S"]->timer, 0);
    StandIn("S", 1.5f);
    EXPECT_EQ(areas["S"]->currentState, AreaState::Buyable);
    StandIn("S", 0.6f);
    EXPECT_EQ(areas["S"]->currentState, AreaState::Unlocked);
}

TEST_F(TycoonTest, FollowUpAreasTurnBuyableAlongTheBranch) {
    Buy("S");
    EXPECT_EQ(States(), "UBLB");
    Buy("A1");
    EXPECT_EQ(States(), "UUBB");
    Buy("A2");
    EXPECT_EQ(States(), "UUUB");
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), "S,A1,A2");
    // A locked area is never bought, whatever the money and time.
    money->CurrentMoney = 10000;
    areas["B1"]->SetState(AreaState::Locked);
    StandIn("B1", 3);
    EXPECT_EQ(areas["B1"]->currentState, AreaState::Locked);
}

TEST_F(TycoonTest, TheMapIsRestoredAfterARestart) {
    Buy("S");
    Buy("B1");
    Restart();
    EXPECT_EQ(States(), "UBLU");
    EXPECT_EQ(manager->UnlockedIDs(), (std::vector<std::string>{"S", "B1"}));
    Buy("A1");
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), "S,B1,A1");
}

struct SavedCase {
    const char* name;
    const char* saved;
    const char* states;
    const char* afterBuyingA1; // the saved text once A1 is bought too; null when A1 is not buyable
};

class SavedText : public TycoonTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedText, RestoresTheAreasItNamesAndKeepsTheRest) {
    const SavedCase& c = GetParam();
    PlayerPrefs::SetString(kSaveKey, c.saved);
    Restart();
    EXPECT_EQ(States(), c.states);
    if (!c.afterBuyingA1) return;
    Buy("A1");
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), c.afterBuyingA1);
}

// Ids the map lacks, and the empty piece of ",,", stay in the saved text as they were.
INSTANTIATE_TEST_SUITE_P(Tycoon, SavedText,
                         ::testing::Values(SavedCase{"Nothing", "", "BLLL", nullptr},
                                           SavedCase{"EmptyPieceBetween", "S,,B1", "UBLU", "S,,B1,A1"},
                                           SavedCase{"UnknownIdKept", "S,Z9", "UBLB", "S,Z9,A1"},
                                           SavedCase{"RepeatedIdOnce", "S,S", "UBLB", "S,A1"},
                                           SavedCase{"ABranchWithoutItsStart", "A1", "BUBL", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TycoonTest, BuyingAnAreaAlreadySavedLeavesTheTextAlone) {
    PlayerPrefs::SetString(kSaveKey, "A1,S");
    Restart();
    areas["B1"]->SetState(AreaState::Buyable);
    areas["B1"]->areaID = "A1"; // a second area under a saved id
    Buy("B1");
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), "A1,S");
}

TEST_F(TycoonTest, TheSpaceKeyAddsAHundred) {
    InputScript().KeyPress(KeyCode::Space).Wait().KeyPress(KeyCode::Space).Play();
    Frames(5);
    EXPECT_EQ(money->CurrentMoney, 200);
}

} // namespace

namespace {

// Knock-backs on a character standing on a floor.
class KnockbackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
        GameObject* go = GameObject::Create("Player");
        cc = go->AddComponent<CharacterController>();
        cc->SetCenter(Vector3(0, 1, 0));
        movement = go->AddComponent<Player::PlayerMovement>();
        movement->characterController = cc;
        Frame();
    }
    Vector3 Position() const { return cc->transform()->position(); }

    CharacterController* cc = nullptr;
    Player::PlayerMovement* movement = nullptr;
};

TEST_F(KnockbackTest, APushFadesOutOverItsDurationAndNeverPushesDown) {
    movement->AddKnockback(Vector3(3, -4, 0), 5, 0.5f); // (0.6, -0.8, 0): the vertical part goes up
    Frames(15);
    EXPECT_TRUE(movement->IsKnockedBack());
    EXPECT_GT(Position().x, 0.3f);
    EXPECT_GT(Position().y, 0.2f);
    EXPECT_FLOAT_EQ(Position().z, 0);
    Frames(16);
    EXPECT_FALSE(movement->IsKnockedBack());
    const Vector3 end = Position();
    // Out-quad from 3 units a second to rest over 0.5 s covers a third of 3 x 0.5.
    EXPECT_NEAR(end.x, 0.5f, 0.06f);
    Frames(10);
    EXPECT_EQ(Position().x, end.x);
}

TEST_F(KnockbackTest, ASecondPushReplacesTheFirst) {
    movement->AddKnockback(Vector3::right, 5, 0.5f);
    Frames(15);
    movement->AddKnockback(Vector3::left, 5, 0.5f);
    Frames(20);
    EXPECT_TRUE(movement->IsKnockedBack()); // the second push runs its own half second
    Frames(11);
    EXPECT_FALSE(movement->IsKnockedBack());
    EXPECT_LT(Position().x, 0.1f); // the left push undid the right one, and went past it
}

} // namespace
