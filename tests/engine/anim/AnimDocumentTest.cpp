/*
 * Checks that animators, controllers, override controllers and clips read from the documents in
 * tests/content/anim behave as written. The fixture loads that catalog on top of the clean engine.
 * The tests then instantiate the Enemy template, step frames by fixed amounts and compare the
 * transforms with hand-computed values. Clip events come back through a probe that is found by
 * method name, and broken documents are judged by the line they log.
 */
#include "EngineFixture.h"
#include "engine/anim/Animation.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

#include <filesystem>

using namespace engine;

namespace {

// Keeps the argument of each OnSlash call, so a test sees both how often the clip event fired and
// with what text.
class SlashProbe : public Behaviour {
public:
    void OnSlash(const std::string& side) { sides.push_back(side); }
    std::vector<std::string> sides;
};

class AnimDocuments : public EngineTest {
protected:
    // The base set-up comes first because it resets the engine, which the catalog is then loaded
    // into. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "tests/content/anim", &error))
            << error;
    }
};

TEST_F(AnimDocuments, TemplateAnimatorPlaysItsControllerAndAnOverrideDocumentSwapsAClip) {
    GameObject* enemy = Instantiate("Enemy");
    ASSERT_NE(enemy, nullptr);
    auto* animator = enemy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->speed, 2);
    Transform* hitbox = enemy->transform()->Find("Weapon/Hitbox");
    Transform* weapon = enemy->transform()->Find("Weapon");
    EXPECT_EQ(animator->GetInteger("Aggro"), 2);
    animator->Play("Attack");
    Frame(0.25f); // speed 2: half way
    EXPECT_NEAR(hitbox->localPosition().y, 1.5f, 1e-4f);

    auto* overrides = Assets::Load<AnimatorOverrideController>("Enemy Override");
    ASSERT_NE(overrides, nullptr);
    auto* probe = enemy->AddComponent<SlashProbe>();
    animator->SetRuntimeAnimatorController(overrides);
    // Starts the state again from time 0, so the clip times below count from here: 0.125 s at
    // speed 2 is 0.25.
    animator->Play("Attack", 0, 0);
    Frame(0.125f); // clip time 0.25; keys were listed out of order and are sorted on reading
    // With flat tangents the eased share at t = 0.25 is 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625; a
    // linear curve would give 0.25.
    EXPECT_NEAR(hitbox->localPosition().x, 3 * 0.15625f, 1e-4f); // flat tangents ease in
    EXPECT_NEAR(hitbox->localPosition().y, 1, 1e-4f);
    Frame(0.125f); // clip time 0.5: halfway round the quaternion keys
    // Compared by the angle between the rotations, in degrees, because a quaternion and its
    // negation are the same rotation but differ in every component.
    EXPECT_NEAR(Quaternion::Angle(weapon->localRotation(), Quaternion::Euler(0, 45, 0)), 0, 0.05f);
    EXPECT_EQ(probe->sides, (std::vector<std::string>{"left"}));
    EXPECT_FLOAT_EQ(Assets::Load<AnimationClip>("Slash")->length, 1);
}

TEST_F(AnimDocuments, ACopiedAnimatorMovesItsOwnTransforms) {
    GameObject* first = Instantiate("Enemy");
    // Copies the live object, not the template. Were the copy's animator still bound to the first
    // enemy's transforms, the first hitbox would move and the second would stay.
    GameObject* second = Instantiate(first);
    second->GetComponent<Animator>()->Play("Attack");
    Frame(0.25f);
    EXPECT_NEAR(first->transform()->Find("Weapon/Hitbox")->localPosition().y, 1, 1e-4f);
    EXPECT_NEAR(second->transform()->Find("Weapon/Hitbox")->localPosition().y, 1.5f, 1e-4f);
}

TEST_F(AnimDocuments, InvalidDocumentsFailToLoadWithTheReason) {
    struct Case {
        const char* key;
        const char* reason;
    };
    const Case cases[] = {{"Bad Default State", "no default state \"Missing\""},
                          {"Bad Transition", "\"Run\", which is no state"},
                          {"Bad Clip", "must not be negative"}};
    for (const Case& c : cases) {
        // Made anew inside the loop so that the count of one line applies to this document alone.
        LogCapture log;
        EXPECT_EQ(Assets::LoadAsset(c.key), nullptr) << c.key;
        ASSERT_EQ(log.Lines().size(), 1u) << c.key;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
    }
}

} // namespace

// Makes OnSlash callable by the name a clip event carries.
INVOKABLE(SlashProbe, OnSlash);
