// The joystick controller: the stick walks the unit along world x and z, and at rest the unit stops
// while it keeps attacking whatever is in range.
#include "UnitTestSupport.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"
#include "engine/ui/Ui.h"
#include "game/combat/PlayerController.h"
#include "game/combat/units/PlayerController.h"
#include "game/tycoon/Player/PlayerController.h"

namespace combattest {
namespace {

constexpr int kEnemyLayer = 9;

class JoystickControllerTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        // The size fixes where the stick lies: its centre is at half of each side, (540, 960),
        // which the presses below use as their origin.
        Screen::SetSize(1080, 1920);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* base = CreateUIObject("Stick", canvas->transform());
        // The base reaches 100 to each side, so a press 100 to the right pushes the stick to its
        // edge and one of 50 pushes it halfway.
        GetRectTransform(base)->SetSizeDelta(Vector2(200, 200));
        base->AddComponent<Image>();
        stick = base->AddComponent<Joystick>();

        player = MakeUnit("Player");
        player->gameObject()->SetTag("Player");
        // The mask has just the bit of layer 9 set. The enemy's hurt box is put on that layer
        // below, and without the match the player would find no target.
        player->enemyLayer = LayerMask(1 << kEnemyLayer);
        enemy = MakeUnit("Enemy", Vector3(0, 0, 4));
        enemy->HurtBox()->gameObject()->SetLayer(kEnemyLayer);
        // The unqualified name is the global joystick controller, not the one in the Units
        // namespace.
        controller = player->gameObject()->AddComponent<PlayerController>();
        controller->unit = player;
        controller->joystick = stick;
    }
    // During a transition the animator still reports the state it is leaving as the current one,
    // so the state being entered is asked for instead.
    static bool NextStateIs(UnitController* u, const char* state) {
        Animator* a = u->UnitAnim()->animator;
        return a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0).IsName(state)
                                    : a->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    const Vector2 centre = Vector2(540, 960);
    Joystick* stick = nullptr;
    UnitController* player = nullptr;
    UnitController* enemy = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(JoystickControllerTest, TheStickWalksTheUnitAlongWorldXAndZ) {
    InputScript().Press(centre + Vector2(100, 0)).Play();
    // One frame for the press to arrive and 30 of walking: 5 units a second for half a second is
    // 2.5 units. The tolerance is slightly more than one frame's step of 0.083.
    Frames(31);
    const Vector3 p = player->transform()->position();
    EXPECT_NEAR(p.x, 5.0f * 30 / 60, 0.1f); // the stats' 5 units a second, one frame of input lag
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_TRUE(NextStateIs(player, "Moving"));
}

TEST_F(JoystickControllerTest, AtRestTheUnitStopsAndStillAttacks) {
    InputScript().Press(centre + Vector2(0, 50)).Play();
    Frames(20);
    InputScript().Release().Play();
    Frame();
    // Makes sure the unit really walked first; otherwise standing still afterwards would prove
    // nothing.
    ASSERT_GT(player->transform()->position().z, 0.1f);
    const Vector3 stopped = player->transform()->position();
    EXPECT_FLOAT_EQ(player->lastAttackTime,
                    0); // nothing attacked yet: the first swing waits the attack delay
    Frames(90);         // past the attack delay of 1.2 s
    // Compared exactly, so even a slight drift during the 1.5 s at rest fails.
    EXPECT_EQ(player->transform()->position(), stopped);
    EXPECT_TRUE(NextStateIs(player, "PreHit"));
    EXPECT_GT(player->lastAttackTime, 1.19f);
    EXPECT_EQ(player->currentTarget.get(), enemy->HurtBox());
}

TEST_F(JoystickControllerTest, WithoutAJoystickTheUnitStandsAndAttacks) {
    // A missing stick counts as a stick at rest: no movement, but the attacks go on.
    controller->joystick = nullptr;
    Frames(90);
    EXPECT_EQ(player->transform()->position(), Vector3::zero);
    EXPECT_EQ(player->currentTarget.get(), enemy->HurtBox());
}

// Three classes share the name PlayerController. The registry looks components up by string, so
// the namespace prefix has to be part of the registered name to keep them apart.
TEST(UnitPlayerController, IsItsOwnComponentBesideTheJoystickOne) {
    EXPECT_STREQ(Units::PlayerController::kTypeName, "Units::PlayerController");
    EXPECT_STREQ(::PlayerController::kTypeName, "PlayerController");
    EXPECT_TRUE(engine::ComponentRegistry::Has("Units::PlayerController"));
    EXPECT_TRUE(engine::ComponentRegistry::Has("PlayerController"));
    EXPECT_TRUE(engine::ComponentRegistry::Has("Player::PlayerController"));
}

} // namespace
} // namespace combattest
