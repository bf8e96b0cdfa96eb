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
    // Up for a second (about five units: onto the start), then rest there past the buying time.
    Play(InputScript()
             .Press(stick)
             .Wait()
             .MoveTo(stick + Vector2(0, 150))
             .Wait(60)
             .MoveTo(stick)
             .Wait(150)
             .Release());
    const Vector3 to = player->transform()->position();
    EXPECT_GT(to.z - from.z, 3.5f) << to.x << " " << to.y << " " << to.z;
    EXPECT_NEAR(to.x, from.x, 0.05f);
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
