// The lobby panel: the level row's slots, level 1's play at the lobby, and the first tap that starts the
// level.
#include "EngineFixture.h"
#include "engine/core/Trace.h"
#include "engine/input/InputScript.h"
#include "game/combat/HomeUI.h"
#include "game/combat/LevelCombatManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/LevelProgressBar.h"
#include "game/combat/UnitController.h"
#include "game/flow/GameManager.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

class LobbyPanel : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game = GameObject::Create("Game")->AddComponent<GameManager>();
        GameObject* go = GameObject::Create("HomeUI");
        // The panel is wired while inactive, so it wakes with its button, title and row in place.
        go->SetActive(false);
        home = go->AddComponent<Game::HomeUI>();
        home->playBtn = GameObject::Create("Play")->AddComponent<Button>();
        home->levelTxt = GameObject::Create("Title")->AddComponent<Text>();
        // A marker text: a later check can tell whether the panel has written over it.
        home->levelTxt->SetText("title");
        home->ingame = GameObject::Create("InGame");
        home->ingame->SetActive(false);
        bar = GameObject::Create("Row")->AddComponent<LevelProgressBar>();
        home->levelProgressBar = bar;
        go->SetActive(true);
        GameObject* level = GameObject::Create("Level");
        level->AddComponent<LevelCombatManager>();
        level->AddComponent<LevelController>()->levelCombatManager =
            level->GetComponent<LevelCombatManager>();
        // One frame lets the panel and the level start before a test raises events.
        Frame();
    }
    // Adds to the row without emptying it; a caller that wants an exact number of slots clears the
    // list first.
    void AddSlots(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Slot");
            auto* slot = go->AddComponent<LevelSlot>();
            slot->levelText = go->AddComponent<Text>();
            slot->backgroundImage = GameObject::Create("Background")->AddComponent<Image>();
            bar->slots.emplace_back(slot);
        }
    }
    // Counts whole texts, so a report for level 1 is not mixed up with one for level 10.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& t : trace.Texts())
            n += t == text ? 1 : 0;
        return n;
    }

    TraceCapture trace;
    GameManager* game = nullptr;
    Game::HomeUI* home = nullptr;
    LevelProgressBar* bar = nullptr;
};

TEST_F(LobbyPanel, TheRowShowsTheCurrentLevelsGroup) {
    struct Case {
        int level;
        int slots;
        std::vector<std::string> want; // number and status (C complete, * current, - locked)
    };
    // A row of five holds one group, whose first number is (level - 1) / 5 * 5 + 1 in whole
    // numbers: level 7 gives 6, level 5 gives 1, and level 6 opens the next group.
    const Case cases[] = {
        {7, 5, {"6C", "7*", "8-", "9-", "10-"}},
        {5, 5, {"1C", "2C", "3C", "4C", "5*"}},
        {6, 5, {"6*", "7-", "8-", "9-", "10-"}},
        {1, 5, {"1*", "2-", "3-", "4-", "5-"}},
        {3, 7, {"1C", "2C", "3*", "4-", "5-", "6-", "7-"}}, // past the row's end: numbering goes on, locked
    };
    // The three looks as three sprite keys, told apart by name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        bar->slots.clear();
        AddSlots(c.slots);
        for (auto& slot : bar->slots) {
            slot->completedSprite = AssetRef<Sprite>("done");
            slot->currentSprite = AssetRef<Sprite>("current");
            slot->lockedSprite = AssetRef<Sprite>("locked");
        }
        bar->UpdateProgress(c.level);
        std::vector<std::string> got;
        for (auto& slot : bar->slots) {
            const std::string& look = slot->backgroundImage->spriteAsset().key();
            // A key other than the first two is read as locked, so the wanted strings cover number
            // and look in one comparison.
            got.push_back(slot->levelText->text() + (look == "done" ? "C" : look == "current" ? "*" : "-"));
        }
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(LobbyPanel, LevelOnePlaysAtTheLobbyAndTheFirstTapStartsTheLevel) {
    // At level 1 the arrival goes straight to Gameplay with the play button hidden, yet the level
    // itself waits for a tap.
    GameManager::EV_GO_LOBBY_DONE.Invoke();
    EXPECT_EQ(game->currentState, GameState::Gameplay);
    EXPECT_TRUE(home->isWaitingInput);
    EXPECT_TRUE(home->ingame->activeSelf());
    EXPECT_FALSE(home->playBtn->gameObject()->activeSelf());
    EXPECT_EQ(home->levelTxt->text(), "title") << "level 1 keeps its title";
    GameManager::EV_GO_LOBBY_DONE.Invoke(); // the same arrival's second event
    EXPECT_EQ(Count("state Gameplay"), 1);
    Frames(5);
    EXPECT_EQ(Count("level start 1"), 0) << "nothing starts before the tap";
    InputScript(InputScript::Source::Touch).Tap({300, 300}).Play();
    Frame();
    EXPECT_EQ(Count("level start 1"), 1);
    EXPECT_FALSE(home->isWaitingInput);
    Frames(5);
    // The first tap has ended the waiting, so this one finds nothing to start and the count stays
    // at 1.
    InputScript(InputScript::Source::Touch).Tap({300, 300}).Play();
    Frames(3);
    EXPECT_EQ(Count("level start 1"), 1) << "later taps start nothing";
}

TEST_F(LobbyPanel, LaterLevelsShowTheLobbyOnEveryEventAndCancelAPendingTap) {
    // Level 2 takes the other road: the event leaves the game in Lobby, writes the title and waits
    // for the play button.
    game->levelPlayer.SetLevel(2);
    AddSlots(5);
    GameManager::EV_GO_LOBBY_DONE.Invoke();
    EXPECT_EQ(home->levelTxt->text(), "Level 2");
    EXPECT_EQ(game->currentState, GameState::Lobby);
    EXPECT_EQ(bar->slots[1]->levelText->text(), "2");
    home->playBtn->onClick.Invoke();
    EXPECT_TRUE(home->isWaitingInput);
    EXPECT_FALSE(home->playBtn->gameObject()->activeSelf());
    // A new arrival while a tap is awaited puts the lobby back: the wait is dropped and the play
    // button returns, which the tap below confirms by starting nothing.
    GameManager::EV_GO_LOBBY_DONE.Invoke();
    EXPECT_FALSE(home->isWaitingInput);
    EXPECT_TRUE(home->playBtn->gameObject()->activeSelf());
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    InputScript(InputScript::Source::Touch).Tap({300, 300}).Play();
    Frames(3);
    EXPECT_EQ(Count("level start 2"), 0);
}

} // namespace
