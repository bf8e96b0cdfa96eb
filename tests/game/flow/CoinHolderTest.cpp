// The coin holder (counting to a new balance, its subscription, the plus button) and the in-game top bar.
#include "game/flow/CoinHolder.h"
#include "engine/ui/UiTestSupport.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/meta/PlayerData.h"
#include "game/flow/ClickBinding.h"
#include "game/flow/UITopInGame.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class CoinHolderTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Granted before the holder exists, so 250 is a starting balance to load rather than a
        // change to count up to.
        PlayerData::Instance()->AddItem(EItem::GOLD, 250);
        GameObject* go = CreateUIObject("Coins", MakeCanvas()->transform());
        holder = go->AddComponent<CoinHolder>();
        // Must be set before the first frame, when the holder's start step loads and writes to it.
        holder->txtQuantityCoin = go->AddComponent<Text>();
    }
    std::string Shown() const { return holder->txtQuantityCoin->text(); }
    CoinHolder* holder = nullptr;
};

TEST_F(CoinHolderTest, CountsFromTheShownNumberToTheNewBalance) {
    Frame(); // its start step loads it
    EXPECT_EQ(Shown(), "250");
    PlayerData::Instance()->AddItem(EItem::GOLD, 100);
    // Unchanged right after the grant: the number moves only as frames pass. 15 frames land part
    // way and 31 finish the count from 250 to 350.
    EXPECT_EQ(Shown(), "250");
    Frames(15);
    const int midway = std::stoi(Shown());
    EXPECT_GT(midway, 250);
    EXPECT_LT(midway, 350);
    Frames(16);
    EXPECT_EQ(Shown(), "350");

    // A second change while counting: the last count to end writes the balance.
    PlayerData::Instance()->AddItem(EItem::GOLD, 50);
    Frames(10);
    // The first count is still heading for 400 when the balance drops to 400 - 300 = 100. Both
    // must be over within 40 frames, and 400 must not be what remains.
    PlayerData::Instance()->ConsumeItem(EItem::GOLD, 300);
    Frames(40);
    EXPECT_EQ(Shown(), "100");
}

TEST_F(CoinHolderTest, FollowsGoldOnlyWhileLoadedOnAnActiveObject) {
    struct Case {
        const char* name;
        bool offBeforeLoad; // LoadData on a switched-off holder
        bool cycled;        // switched off and on again after loading
        bool follows;
    };
    // The loaded case has to come first: its frames use up the holder's start step, which would
    // otherwise load the holder in the case switched off at load and make it follow.
    const Case cases[] = {
        {"loaded", false, false, true},
        {"switched off at load", true, false, false},
        {"switched off and on again", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker that no balance can equal, so an untouched text shows that LoadData wrote
        // nothing.
        holder->txtQuantityCoin->SetText("-");
        if (c.offBeforeLoad) holder->gameObject()->SetActive(false);
        holder->LoadData();
        EXPECT_EQ(holder->initEvent, !c.offBeforeLoad);
        EXPECT_EQ(Shown(), c.offBeforeLoad ? "-" : std::to_string(PlayerData::Instance()->gold()));
        holder->gameObject()->SetActive(true);
        // Switching off unsubscribes, and switching on again doesn't subscribe by itself.
        if (c.cycled) {
            holder->gameObject()->SetActive(false);
            holder->gameObject()->SetActive(true);
        }
        const std::string before = Shown();
        PlayerData::Instance()->AddItem(EItem::GOLD, 10);
        Frames(40);
        EXPECT_EQ(Shown() != before, c.follows);
        holder->gameObject()->SetActive(false); // unsubscribes for the next case
        holder->gameObject()->SetActive(true);
    }
}

TEST_F(CoinHolderTest, ThePlusButtonOpensTheShopForGoldOnly) {
    Canvas* canvas = MakeCanvas("Game");
    auto* manager = canvas->gameObject()->AddComponent<UIGamePlayManager>();
    manager->canvasDialog = canvas->transform();
    manager->LoadData();
    Button* plus = MakeButton("Plus", holder->transform());
    auto* binding = plus->gameObject()->AddComponent<ClickBinding>();
    binding->target = holder;
    binding->method = "ClickToAdd";
    // Tickets go first, so no shop opened for gold is in the way of that tap.
    for (EItem type : {EItem::TICKET, EItem::GOLD}) {
        SCOPED_TRACE(static_cast<int>(type));
        holder->typeCurrency = type;
        // Made anew for each type, so one tap's asset loads can't count for the other. The shop's
        // opening is recognised by the traced request for its template.
        TraceCapture trace;
        LogCapture log; // the shop inside finds no shop data here
        Tap(plus->gameObject());
        const auto texts = trace.Texts();
        const bool asked = std::find(texts.begin(), texts.end(), "asset load UI Popup Shop Ingame") != texts.end();
        EXPECT_EQ(asked, type == EItem::GOLD);
    }
}

} // namespace

namespace {

class TopInGameTest : public uitest::UiTest {};

TEST_F(TopInGameTest, LoadDataShowsTheLevelAndTheCheatButtonForTestersOnly) {
    GameObject* go = CreateUIObject("Top", MakeCanvas()->transform());
    auto* bar = go->AddComponent<UITopInGame>();
    bar->txtLevel = CreateUIObject("Level", go->transform())->AddComponent<Text>();
    bar->iconHard = CreateUIObject("Hard", go->transform());
    bar->btnCheat = CreateUIObject("Cheat", go->transform());
    // Switched off first, so finding it on proves that LoadData did it.
    bar->iconHard->SetActive(false);
    for (bool tester : {true, false}) {
        SCOPED_TRACE(tester);
        GameManager::setTester(tester);
        bar->LoadData();
        EXPECT_EQ(bar->txtLevel->text(), "Level 1");
        EXPECT_TRUE(bar->iconHard->activeSelf());
        EXPECT_EQ(bar->btnCheat->activeSelf(), tester);
        EXPECT_TRUE(bar->isInit);
    }
    // isInit must fall as soon as the bar is switched off, without a frame passing.
    go->SetActive(false);
    EXPECT_FALSE(bar->isInit);
}

} // namespace
