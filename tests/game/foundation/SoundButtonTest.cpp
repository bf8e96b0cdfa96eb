// A button or toggle with a sound button plays the click through the game manager's sound manager.
#include "../../engine/ui/UiTestSupport.h"
#include "engine/audio/Audio.h"
#include "game/flow/GameManager.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/SoundButton.h"

namespace {

using namespace uitest;

// Builds the chain a click travels through: content for the sound keys, a pooler for the players,
// a sound manager reachable from the game manager, and a canvas to tap on.
class SoundButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
        GameObject* host = GameObject::Create("GameManager");
        auto* sound = host->AddComponent<Manager::SoundManager>();
        sound->objectSound.SetKey("SoundObject");
        sound->SoundButton.SetKey("Sound Click");
        host->AddComponent<GameManager>()->soundManager = sound;
        MakeCanvas();
        // Empties the play log so that Clicks() counts from zero in each test.
        AudioDevice::Clear();
    }
    // The log accumulates over a test, so a count that stays the same after a second tap means
    // that tap was silent.
    static int Clicks() {
        int n = 0;
        for (const auto& p : AudioDevice::Played())
            if (p.clip == "Sound Click") ++n;
        return n;
    }
};

TEST_F(SoundButtonTest, ButtonPressPlaysTheClick) {
    Button* button = MakeButton("Play", UiTest::Find("Canvas")->transform(), Vector2(540, 960));
    button->gameObject()->AddComponent<SoundButton>();
    Tap(button->gameObject());
    Frame();
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(SoundButtonTest, ToggleClicksWhenTurnedOnOnly) {
    RectTransform* rect = MakeRect("Music", UiTest::Find("Canvas")->transform(), Vector2(540, 960));
    rect->gameObject()->AddComponent<Image>();
    auto* toggle = rect->gameObject()->AddComponent<Toggle>();
    // Switched off before the SoundButton is attached, so this change cannot click and the first
    // tap is the one that turns the toggle on.
    toggle->SetIsOn(false);
    rect->gameObject()->AddComponent<SoundButton>();
    Tap(rect->gameObject()); // on
    Frame();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(Clicks(), 1);
    Tap(rect->gameObject()); // off: silent
    Frame();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(SoundButtonTest, DeactivatedButtonDetachesItsListener) {
    Button* button = MakeButton("Play", UiTest::Find("Canvas")->transform(), Vector2(540, 960));
    auto* sb = button->gameObject()->AddComponent<SoundButton>();
    // initCheck follows the listener: true while attached, false after deactivation. If the old
    // listener stayed on, reactivating would add a second and one tap would count 2.
    EXPECT_TRUE(sb->initCheck);
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(sb->initCheck);
    button->gameObject()->SetActive(true);
    Tap(button->gameObject());
    Frame();
    EXPECT_EQ(Clicks(), 1); // attached once again, not twice
}

} // namespace
