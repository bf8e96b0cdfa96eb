// The shipped tycoon scene: the joystick walks the character onto the start area, which it buys, and the
// developer scene's button opens the tycoon.
#include "engine/content/Catalog.h"
#include "engine/ui/UiTestSupport.h"
#include "game/tycoon/Area/UnlockableArea.h"
#include "game/tycoon/Manager/CurrencyManager.h"

#include <filesystem>

using namespace engine;

namespace {

class TycoonSceneTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ClearCanvases();
        DestroyImmediate(events->gameObject()); // the scene brings its own
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
    void Load(const char* key) {
        SceneManager::LoadSceneAsync(key, LoadSceneMode::Single);
        Frames(3);
        ASSERT_NE(SceneManager::GetSceneByName(key), nullptr) << key;
    }
};

TEST_F(TycoonSceneTest, TheJoystickWalksTheCharacterOntoTheStartWhichItBuys) {
    Load("Tycoon");
    auto* start = Find<Area::UnlockableArea>("Map/Area Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->currentState, Area::AreaState::Buyable);
    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    const Vector3 from = player->transform()->position();
    GameObject* joystick = Find("Canvas/Joystick");
    ASSERT_NE(joystick, nullptr);
    const Vector2 stick = CentreOf(joystick);
    // Right, then down for a second (about five units: onto the start), then rest there past the buying time.
    InputScript()
        .Press(stick)
        .Wait()
        .MoveTo(stick + Vector2(150, 0))
        .Wait(2)
        .MoveTo(stick + Vector2(0, -150))
        .Wait(60)
        .MoveTo(stick)
        .Wait(150)
        .Release()
        .Play();
    auto* animator = player->GetComponent<Animator>();
    Frames(4);
    EXPECT_TRUE(animator->GetBool("Moving"));
    Frames(30);
    // Turned toward -z at 720 degrees a second at most: a quarter turn takes an eighth of a second.
    EXPECT_NEAR(player->transform()->eulerAngles().y, 180, 0.01f);
    Frames(185);
    EXPECT_FALSE(animator->GetBool("Moving"));
    const Vector3 to = player->transform()->position();
    EXPECT_GT(from.z - to.z, 3.5f) << to.x << " " << to.y << " " << to.z;
    EXPECT_NEAR(to.x, from.x, 0.3f); // two frames to the right
    EXPECT_EQ(start->currentState, Area::AreaState::Unlocked);
    EXPECT_EQ(Manager::CurrencyManager::Instance()->CurrentMoney, 1000 - start->cost);
    EXPECT_EQ(PlayerPrefs::GetString("Tycoon_Unlocked_IDs"), "Start");
    EXPECT_EQ(Find<Area::UnlockableArea>("Map/Area A1")->currentState, Area::AreaState::Buyable);
}

TEST_F(TycoonSceneTest, TheDeveloperSceneOpensTheTycoon) {
    Load("MobileTool");
    Tap("Canvas/ButtonTycoon");
    Frames(3);
    EXPECT_NE(SceneManager::GetSceneByName("Tycoon"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("MobileTool"), nullptr);
}

} // namespace
