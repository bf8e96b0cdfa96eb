// The playable-graph animation: locomotion blend, an attack blended in and back out by a named invoke.
#include "game/combat/UnitAnimationPlayable.h"
#include "UnitTestSupport.h"

namespace combattest {
namespace {

class PlayableTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        GameObject* go = GameObject::Create("Grunt");
        // The object stays inactive until the animator and the clips are assigned, so the
        // component wakes with them in place. Activating it earlier would let it build its graph
        // without them.
        go->SetActive(false);
        Child(Child(go, "Weapon", Vector3::zero), "Hitbox", Vector3(0, 1, 0));
        anim = go->AddComponent<UnitAnimationPlayable>();
        anim->animator = go->AddComponent<Animator>();
        anim->idleClip = AssetRef<AnimationClip>("Idle A");
        anim->moveClip = AssetRef<AnimationClip>("Idle B");
        anim->hurtClip = AssetRef<AnimationClip>("Hurt");
        anim->attackClips = {AssetRef<AnimationClip>("Swing")};
        go->SetActive(true);
        Frame();
    }
    UnitAnimationPlayable* anim = nullptr;
};

TEST_F(PlayableTest, BuildsItsGraphAndBlendsLocomotionBySpeed) {
    ASSERT_TRUE(anim->graph.IsValid());
    EXPECT_EQ(anim->graph.GetEditorName(), "Grunt_AnimGraph");
    EXPECT_TRUE(anim->graph.IsPlaying());
    EXPECT_TRUE(anim->animator->hasBoundPlayables());
    anim->UpdateMove(true);
    // Half the weight after 0.1 s means a blend of about 0.2 s, so the further 0.2 s below runs
    // safely past its end.
    Seconds(0.1f);
    EXPECT_NEAR(anim->locomotionMixer.GetInputWeight(1), 0.5f, 0.02f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(anim->locomotionMixer.GetInputWeight(1), 1);
    EXPECT_FLOAT_EQ(anim->locomotionMixer.GetInputWeight(0), 0);
}

TEST_F(PlayableTest, AttackBlendsInAndReturnsToLocomotionBeforeTheClipEnds) {
    anim->PlayRandomAttack();
    EXPECT_TRUE(anim->IsAttacking());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(anim->rootMixer.GetInputWeight(1), 1);
    // 0.25 + 0.6 puts the clock at 0.85 s, just after the return has fired. The next 0.25 s leaves
    // time for the blend back.
    Seconds(0.6f); // the return is invoked 0.8 s in
    EXPECT_FALSE(anim->IsAttacking());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(anim->rootMixer.GetInputWeight(0), 1);
    EXPECT_FLOAT_EQ(anim->rootMixer.GetInputWeight(1), 0);
}

TEST_F(PlayableTest, DeathStopsTheGraphAndDestroyingTheUnitDestroysIt) {
    anim->ToggleAnimator(false);
    EXPECT_FALSE(anim->graph.IsPlaying());
    // Switching the animator on again must not restart a graph that death has stopped.
    anim->ToggleAnimator(true);
    EXPECT_FALSE(anim->graph.IsPlaying());
    // The handle is copied because the component is destroyed below; the copy can still be asked
    // whether its graph exists.
    PlayableGraph graph = anim->graph;
    Destroy(anim->gameObject());
    Frame();
    EXPECT_FALSE(graph.IsValid());
}

} // namespace
} // namespace combattest
