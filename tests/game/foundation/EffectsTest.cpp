// Pooled effects: they start on activation and return to the pool when their particles stop or their
// animation state has run its length; looping ones stay. The effect manager's ready-made effects.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/foundation/Effects.h"
#include "game/foundation/HelperTool.h"
#include "game/foundation/ObjectPooler.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class EffectsTest : public EngineTest {
protected:
    // The catalog has to be loaded before Spawn can find a template by key, and InPool and
    // Despawns both read the pooler. A failed ASSERT leaves only this function; gtest then skips
    // the test body, so no test runs with a null pooler.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "tests/content/sound", &error))
            << error;
        pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
    }
    // Resolves the key to a prototype and lets the pool supply the instance. An unknown key gives
    // null, so callers check the result before using it. After a return the same object comes out
    // again, which several tests rely on when they compare pointers.
    AnimationEffect* Spawn(const std::string& key, Transform* parent = nullptr) {
        GameObject* prototype = Templates::Prototype(key);
        if (!prototype) return nullptr;
        return HelperTool::Spawn<AnimationEffect>(prototype->transform(), Vector3::zero, Quaternion::identity,
                                                  parent);
    }
    // Both conditions are needed: an effect can be switched off by hand without having been
    // returned, so being inactive alone proves nothing.
    bool InPool(const Component* c) const {
        return !c->gameObject()->activeSelf() && c->transform()->parent() == pooler->transform();
    }
    // Needs an object that came from the pool, as at() expects an existing entry for its instance
    // id.
    int Despawns(const Component* c) const { return pooler->Map().at(c->gameObject()->GetInstanceID())->Despawns; }
    // Advances by game time, not real time. Dividing the step by the time scale keeps each frame
    // worth 0.02 s of game time: at a scale of 0.5 the frame is given 0.04 s. The scale must not
    // be zero.
    void GameSeconds(float seconds, float step = 0.02f) {
        const double end = Time::timeAsDouble + seconds;
        while (Time::timeAsDouble + 1e-4 < end) // float steps: stop within a step of the end
            Frame(step / Time::timeScale);
    }

    ObjectPooler* pooler = nullptr;
};

TEST_F(EffectsTest, AParticleEffectReturnsWhenItsParticlesStop) {
    AnimationEffect* fx = Spawn("Fx Particles");
    ASSERT_NE(fx, nullptr);
    ParticleSystem* ps = fx->particles.get();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->main.playOnAwake); // only PlayFx starts it
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->main.stopAction, ParticleSystemStopAction::Callback);

    // Stopped early with its particles cleared: back at once, no timer involved.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(InPool(fx));
    EXPECT_EQ(Despawns(fx), 1);

    // Left to run: 0.3 s of emission and 0.2 s of particle life.
    AnimationEffect* again = Spawn("Fx Particles");
    // The pool hands back the same object, so ps still points at the running particle system and
    // the count goes on from 1 to 2.
    ASSERT_EQ(again, fx);
    EXPECT_TRUE(ps->isPlaying());
    // Emission and particle life add up to 0.5 s. At 0.44 s the effect must still be out; at 0.54
    // s it must be back.
    GameSeconds(0.44f);
    EXPECT_FALSE(InPool(fx));
    GameSeconds(0.1f);
    EXPECT_TRUE(InPool(fx));
    EXPECT_EQ(Despawns(fx), 2);
}

TEST_F(EffectsTest, AnAnimatorEffectReturnsAfterItsStatesLength) {
    AnimationEffect* fx = Spawn("Fx Anim");
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->animator.get(), nullptr);
    // The waits below bracket this length: 0.48 s falls just short of it and 0.52 s just past it.
    EXPECT_FLOAT_EQ(fx->animator->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    fx->Play(Vector3(1, 2, 3)); // a second PlayFx: the first return stops the second wait
    EXPECT_EQ(fx->transform()->position(), Vector3(1, 2, 3));
    GameSeconds(0.48f);
    EXPECT_FALSE(InPool(fx));
    GameSeconds(0.04f);
    EXPECT_TRUE(InPool(fx));
    // Leaves the second Play's wait ample time to fire. Had it outlived the first return, the
    // count would be 2.
    GameSeconds(1.0f);
    EXPECT_EQ(Despawns(fx), 1);
}

TEST_F(EffectsTest, AnAnimatorEffectWithoutAnAnimatorReturnsAtOnce) {
    AnimationEffect* fx = Spawn("Fx Anim Bare");
    ASSERT_NE(fx, nullptr);
    // Still out right after the spawn: the return comes with the next frame, not inside Spawn, so
    // the caller gets an active object to work with.
    EXPECT_FALSE(InPool(fx));
    Frame();
    EXPECT_TRUE(InPool(fx));
}

TEST_F(EffectsTest, ALoopingEffectStaysUntilItsUserReturnsIt) {
    AnimationEffect* fx = Spawn("Fx Particles Looping");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->particles->isPlaying());
    GameSeconds(3.0f); // its particles ended long ago
    // No particle is left, yet the effect stays active: for a looping effect the end of its
    // particles is not the signal to return, so its user has to call Despawn.
    EXPECT_FALSE(fx->particles->IsAlive());
    EXPECT_TRUE(fx->gameObject()->activeSelf());

    fx->Despawn();
    EXPECT_TRUE(InPool(fx));
}

TEST_F(EffectsTest, AnEffectSwitchedOffEarlyStopsCleanly) {
    AnimationEffect* fx = Spawn("Fx Anim");
    ASSERT_NE(fx, nullptr);
    // A 2 s tween is still under way when the effect is switched off at 0.2 s. Switching off has
    // to end it where it stands; completing it would put x at 5.
    Tweens::Move(fx->transform(), Vector3(5, 0, 0), 2.0f);
    GameSeconds(0.2f);
    fx->gameObject()->SetActive(false);
    EXPECT_FALSE(Tweens::IsTweening(fx->transform()));
    const Vector3 stoppedAt = fx->transform()->position();
    EXPECT_LT(stoppedAt.x, 5.0f); // not completed

    // Reused: only the new run's wait counts.
    AnimationEffect* again = Spawn("Fx Anim");
    ASSERT_EQ(again, fx);
    // The first run's wait was 0.2 s old when it was cut off. Had it survived, it would end 0.3 s
    // into this run and show up here at 0.4 s. The new wait ends at 0.5 s, between this check and
    // the one at 0.52 s.
    GameSeconds(0.4f);
    EXPECT_FALSE(InPool(fx));
    GameSeconds(0.12f);
    EXPECT_TRUE(InPool(fx));
    // Switching off by hand did not count as a return, so this one is the first.
    EXPECT_EQ(Despawns(fx), 1);
}

TEST_F(EffectsTest, PlaceAtPositionIsWorldWithoutAParentAndLocalUnderOne) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition(Vector3(10, 0, 0));
    AnimationEffect* loose = Spawn("Fx Still");
    AnimationEffect* held = Spawn("Fx Still", holder->transform());
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(held, nullptr);
    // The qualified name calls the base version directly, bypassing what AnimationEffect does in
    // its own Play.
    loose->BaseEffect::Play(Vector3(1, 2, 3));
    held->BaseEffect::Play(Vector3(1, 2, 3));
    EXPECT_EQ(loose->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(held->transform()->localPosition(), Vector3(1, 2, 3));
    // The holder stands at x = 10, so local x = 1 is world x = 11.
    EXPECT_EQ(held->transform()->position(), Vector3(11, 2, 3));

    AnimationEffect* sparks = Spawn("Fx Particles");
    sparks->SortingLayer(7);
    EXPECT_EQ(sparks->sortingGroup->sortingOrder, 7);
}

// Builds on the catalog and pool of EffectsTest and adds a manager. Smoke and blink share one
// template, so their clones have the same name and a test that starts both has to count them.
class EffectManagerTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        manager = GameObject::Create("Effects")->AddComponent<EffectManager>();
        manager->prefSmoke.SetKey("Fx Still");
        manager->prefBlink.SetKey("Fx Still");
        manager->prefObjectShuffle.SetKey("Fx Shuffle");
    }
    // Looks among active objects only, so null means the effect has not appeared or is already
    // back in the pool. Names are matched whole, including the (Clone) ending.
    static GameObject* Shown(const std::string& name) {
        for (auto& go : Engine::Get().Objects())
            if (go->name() == name && go->activeInHierarchy()) return go.get();
        return nullptr;
    }
    EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, SmokeShowsForOneSecond) {
    manager->ShowEffectSmoke(Vector2(2, 3));
    GameObject* smoke = Shown("Fx Still(Clone)");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->transform()->position(), Vector3(2, 3, 0));
    EXPECT_EQ(smoke->transform()->parent(), nullptr);
    // Checks at 0.98 s and 1.02 s, one 0.02 s step on either side of the full second.
    GameSeconds(0.98f);
    EXPECT_TRUE(smoke->activeSelf());
    GameSeconds(0.04f);
    EXPECT_FALSE(smoke->activeSelf());
}

TEST_F(EffectManagerTest, BlinkWaitsHalfASecondThenShowsTurnedForHalfASecond) {
    manager->ShowBlinkEffect(Vector2(-1, 4));
    GameSeconds(0.48f);
    EXPECT_EQ(Shown("Fx Still(Clone)"), nullptr);
    GameSeconds(0.04f);
    GameObject* blink = Shown("Fx Still(Clone)");
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->transform()->position(), Vector3(-1, 4, 0));
    EXPECT_LT(Quaternion::Angle(blink->transform()->localRotation(), Quaternion::Euler(-90, 0, 0)), 0.01f);
    // The blink came at about 0.5 s and the clock now stands at 0.52 s. Another 0.44 s gives 0.96
    // s, still inside its half second; the last 0.04 s reaches 1.0 s, where it ends.
    GameSeconds(0.44f);
    EXPECT_TRUE(blink->activeSelf());
    GameSeconds(0.04f);
    EXPECT_FALSE(blink->activeSelf());
}

TEST_F(EffectManagerTest, ShuffleAppearsAtTheParentAndIsLeftAtTheRoot) {
    GameObject* cell = GameObject::Create("Cell");
    cell->transform()->SetPosition(Vector3(4, 5, 6));
    manager->ShowFxShuffle(cell->transform());
    GameObject* fx = Shown("Fx Shuffle(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->position(), Vector3(4, 5, 6));
    // Only the position is taken from the cell. With no parent, the effect does not follow the
    // cell if that moves later.
    EXPECT_EQ(fx->transform()->parent(), nullptr);
    // Unlike smoke and blink, nothing returns this effect after a fixed time.
    GameSeconds(5.0f);
    EXPECT_TRUE(fx->activeSelf());
}

TEST_F(EffectManagerTest, JumpShowsNothingAndCallsNothing) {
    int started = 0, finished = 0;
    const std::size_t before = Engine::Get().Objects().size();
    // Null arguments are accepted and neither callback runs, so a caller must not wait for them to
    // go on.
    manager->ShowEffectJump(nullptr, Vector3::zero, nullptr, 5, [&] { ++started; }, [&] { ++finished; });
    GameSeconds(1.0f);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Engine::Get().Objects().size(), before);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(EffectManagerTest, ADisabledManagerStopsItsRoutines) {
    manager->ShowEffectSmoke(Vector2(0, 0));
    manager->ShowBlinkEffect(Vector2(0, 0));
    GameObject* smoke = Shown("Fx Still(Clone)");
    ASSERT_NE(smoke, nullptr);
    // Ends both pending waits. The smoke is already on screen and loses the routine that would
    // have returned it; the blink is still in its first half second and has not been spawned.
    manager->gameObject()->SetActive(false);
    GameSeconds(2.0f);
    EXPECT_TRUE(smoke->activeSelf()); // never returned
    int shown = 0;
    for (auto& go : Engine::Get().Objects())
        if (go->name() == "Fx Still(Clone)" && go->activeInHierarchy()) ++shown;
    EXPECT_EQ(shown, 1); // the blink never came
}

TEST_F(EffectManagerTest, MissingTemplatesAreLoggedAndSkipped) {
    LogCapture log;
    manager->prefSmoke = AssetRef<AnimationEffect>();
    manager->prefObjectShuffle = AssetRef<GameObject>();
    manager->ShowEffectSmoke(Vector2(0, 0));
    manager->ShowFxShuffle(manager->transform());
    manager->ShowFxShuffle(nullptr);
    // Longer than the smoke's one second, so a routine started in spite of the empty reference
    // would have shown itself by now.
    GameSeconds(1.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    // A skipped effect leaves no trace in the pool: its map has no entry at all.
    EXPECT_EQ(pooler->Map().size(), 0u);
}

} // namespace
