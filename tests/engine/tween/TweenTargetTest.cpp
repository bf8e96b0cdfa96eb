/*
 * Checks that tweens end together with the objects they are tied to and can be found again by
 * target, link or id. A component on the test object hands out callbacks that count their calls
 * and notice when the object is already gone or dying. The lifetime tests start a watched tween,
 * destroy or deactivate the object and then compare the counters, as no callback, not even OnKill,
 * may run for a destroyed object. The remaining tests check the counts returned by the group kill
 * and complete calls.
 */
#include "TweenFixture.h"

using namespace engine;

namespace {

// Counts callbacks that ran while its object was gone.
class Witness : public Behaviour {
public:
    // Static, so the counts can still be read and raised after the object itself is destroyed.
    static inline int intoDead = 0;
    static inline int calls = 0;
    // Captures a Ref rather than the bare pointer, so the callback can test whether the object is
    // gone. An object marked for destruction counts as dead too, even though it still exists.
    TweenCallback Probe() {
        Ref<Witness> self(this);
        return [self] {
            ++calls;
            if (!self || self->IsDestroying()) ++intoDead;
        };
    }
};

class TweenTargets : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        // Statics outlive a single test, so the counts of the previous one have to be cleared
        // here.
        Witness::intoDead = Witness::calls = 0;
        go = GameObject::Create("mover");
        witness = go->AddComponent<Witness>();
    }
    // Covers the callbacks of update, step, complete and kill, so whichever one runs raises the
    // counter.
    Tween Watched(Tween t) {
        return t.OnUpdate(witness->Probe())
            .OnStepComplete(witness->Probe())
            .OnComplete(witness->Probe())
            .OnKill(witness->Probe());
    }

    GameObject* go = nullptr;
    Witness* witness = nullptr;
};

TEST_F(TweenTargets, ATransformTweenDiesWithItsObjectAndNoCallbackRunsIntoIt) {
    Tween t = Watched(Tweens::LocalMove(go->transform(), Vector3(10, 0, 0), 1));
    Frame(0.25f);
    // Taken after a normal frame, in which OnUpdate has run. An unchanged count later means that
    // the kill itself was silent as well.
    const int before = Witness::calls;
    Destroy(go);
    Frames(8, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Witness::calls, before);
    EXPECT_EQ(Witness::intoDead, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Destroyed during Update: the object still exists at the tween stage but is dying.
TEST_F(TweenTargets, ATweenStopsOnTheFrameItsTargetIsDestroyed) {
    struct Killer : Behaviour {
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) Destroy(victim);
        }
    };
    Transform* tr = go->transform();
    int writes = 0;
    // The setter only counts its calls, so a write to a dying target would show up even though no
    // property changes. The first argument is what ties the tween to the transform.
    Watched(Tweens::ToTarget<float>(
        tr, [] { return 0.0f; }, [&](float) { ++writes; }, 1, 1));
    Frame(0.25f);
    EXPECT_EQ(writes, 1);
    GameObject::Create("killer")->AddComponent<Killer>()->victim = go;
    Frame(0.25f); // the killer's Update destroys the target before the tween stage
    EXPECT_EQ(writes, 1);
    // The one call is OnUpdate from the first frame; neither another update nor OnKill followed.
    EXPECT_EQ(Witness::calls, 1);
    EXPECT_EQ(Witness::intoDead, 0);
}

// A plain float tween is tied to a component here, and destroying the component's object has to
// end it. It is still in its delay, so the check must not wait for the tween to start, and the
// value stays at 0.
TEST_F(TweenTargets, ATargetOfAValueTweenKillsItToo) {
    Tween t = Watched(ValueTo(10, 1).SetTarget(witness).SetDelay(0.5f));
    Destroy(go);
    Frame(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Witness::calls, 0);
    EXPECT_EQ(value, 0.0f);
}

// One tween is tied by target and the other by link. On a live object Complete and Kill(true)
// would fire callbacks, but here both only drop the tween, and KillAll(true) afterwards finds
// nothing to report either.
TEST_F(TweenTargets, KillAndCompleteOnADeadTargetRunNoCallbacks) {
    Tween a = Watched(ValueTo(10, 1).SetTarget(witness));
    Tween b = Watched(ValueTo(10, 1).SetLink(go));
    Frame(0.25f);
    const int before = Witness::calls;
    Destroy(go); // dying until the end of the next frame
    a.Complete();
    b.Kill(true);
    Tweens::KillAll(true);
    EXPECT_EQ(Witness::calls, before);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTargets, KillOnDisableEndsTheTweenWhenTheLinkIsDeactivated) {
    GameObject* parent = GameObject::Create("parent");
    go->transform()->SetParent(parent->transform());
    Tween onDisable = ValueTo(10, 1).SetLink(go, LinkBehaviour::KillOnDisable).OnKill(Note("disable.kill"));
    Tween onDestroy = Tweens::Float(0, 1, 1, {}).SetLink(go).OnKill(Note("destroy.kill"));
    Frame(0.25f);
    // Only the parent is switched off, so the object is inactive through its hierarchy and not by
    // its own flag. It is still alive, so OnKill does run. The value stays at 2.5 because the
    // tween is killed before it moves again, while a link without KillOnDisable keeps its tween.
    parent->SetActive(false);
    Frame(0.25f);
    EXPECT_FALSE(onDisable.IsActive());
    EXPECT_TRUE(onDestroy.IsActive());
    EXPECT_EQ(Take(), Events{"disable.kill"});
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTargets, KillByTargetCountsAndSparesOthers) {
    GameObject* other = GameObject::Create("other");
    Tweens::LocalMove(go->transform(), Vector3(1, 0, 0), 1);
    Tweens::Scale(go->transform(), 2.0f, 1);
    ValueTo(10, 1).SetLink(go);
    Tween spared = Tweens::LocalMove(other->transform(), Vector3(1, 0, 0), 1);
    EXPECT_TRUE(Tweens::IsTweening(go->transform()));
    // Transform and game object are separate keys. The move and the scale belong to the transform,
    // giving 2, while the linked value tween answers only to the object, giving 1. A null key
    // matches nothing and returns 0.
    EXPECT_EQ(Tweens::Kill(go->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(go->transform()));
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Kill(go), 1);
    EXPECT_TRUE(spared.IsActive());
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTargets, KillByTargetWithCompleteAndCompleteByTargetReachTheEnd) {
    Transform* tr = go->transform();
    Tweens::LocalMove(tr, Vector3(4, 0, 0), 1).OnComplete(Note("move"));
    Tweens::Scale(tr, 3.0f, 1).OnComplete(Note("scale")).SetAutoKill(false);
    Frame(0.25f);
    EXPECT_EQ(Tweens::Complete(tr), 2);
    EXPECT_EQ(tr->localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(tr->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(Take(), (Events{"move", "scale"}));
    EXPECT_EQ(Tweens::Complete(tr), 0); // the kept one is complete already
    EXPECT_FALSE(Tweens::IsTweening(tr));

    Tweens::LocalMove(tr, Vector3(8, 0, 0), 1).OnComplete(Note("again"));
    // Counts the new move and the scale tween kept by SetAutoKill(false). The kept one is already
    // complete, so its OnComplete must not fire a second time and only the new entry is logged.
    EXPECT_EQ(Tweens::Kill(tr, true), 2);
    EXPECT_EQ(tr->localPosition(), Vector3(8, 0, 0));
    EXPECT_EQ(Take(), Events{"again"});
}

TEST_F(TweenTargets, KillByIdAndKillAll) {
    ValueTo(10, 1).SetId("ui");
    Tweens::Float(0, 1, 1, {}).SetId("ui");
    Tweens::DelayedCall(1, {});
    EXPECT_EQ(Tweens::KillById("ui"), 2);
    EXPECT_EQ(Tweens::KillById("ui"), 0);
    // The delayed call has no id, so KillById passed it over and it is the only one left here.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

} // namespace
