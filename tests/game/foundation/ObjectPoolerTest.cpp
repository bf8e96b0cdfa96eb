// The object pool: growth, reuse, foreign and destroyed objects, holders, the registered instance.
#include "EngineFixture.h"
#include "game/foundation/ObjectPooler.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Probe component on the template, so each copy made from it has its own counters, and the pooler
// reaches the hooks through IPoolable. A count read from one copy therefore tells nothing about
// the others.
class PoolProbe : public Behaviour, public IPoolable {
public:
    COMPONENT_TYPE(PoolProbe)
    int spawned = 0;
    int despawned = 0;
    bool activeAtDespawn = false;
    void Spawn() override { ++spawned; }
    void Despawn() override {
        ++despawned;
        activeAtDespawn = gameObject()->activeSelf();
    }
};

// Counts its calls outside itself, so a call that reaches a removed one shows.
class CountedHook : public Behaviour, public IPoolable {
public:
    COMPONENT_TYPE(CountedHook)
    static inline int spawns = 0;
    static inline int despawns = 0;
    void Spawn() override { ++spawns; }
    void Despawn() override { ++despawns; }
};

} // namespace

REGISTER_COMPONENT(PoolProbe);
REGISTER_COMPONENT(CountedHook);

namespace {

// Each test starts with one pooler and one template but no pool. The first Spawn of the template
// adds its pool, unless a test pushes entries into Pools by hand.
class ObjectPoolerTest : public EngineTest {
protected:
    ObjectPooler* pooler = nullptr;
    GameObject* spark = nullptr;

    // The base SetUp comes first because the lines after it already create objects in the engine.
    // The probe is added before any Spawn, since copies take their components from the template as
    // it stands when they are made.
    void SetUp() override {
        EngineTest::SetUp();
        pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
        spark = GameObject::Create("Spark");
        spark->AddComponent<PoolProbe>();
    }
    GameObject* Spawn(const Vector3& at = Vector3::zero) { return pooler->Spawn(spark, at, Quaternion::identity); }
    // Valid only once Pools has an entry, since front() on an empty vector is undefined. It
    // returns the first pool, whichever template that pool serves.
    ObjectPool& SparkPool() { return *pooler->Pools.front(); }
    // Counts over the whole engine, not just the pooler's own objects. Objects already marked for
    // destruction are skipped, as they stay alive until the frame ends.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (auto& go : Engine::Get().Objects())
            if (go->name() == name && !go->IsDestroying()) ++n;
        return n;
    }
};

TEST_F(ObjectPoolerTest, FirstSpawnMakesThePoolItsHolderAndACopyAndABusyPoolGrows) {
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    GameObject* a = pooler->Spawn(spark, {1, 2, 3}, turned);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, spark);
    EXPECT_EQ(a->name(), "Spark(Clone)");
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(Quaternion::Angle(a->transform()->rotation(), turned) < 0.01f);
    EXPECT_EQ(a->GetComponent<PoolProbe>()->spawned, 1);

    ASSERT_EQ(pooler->Pools.size(), 1u);
    EXPECT_EQ(SparkPool().PoolName, "Spark");
    // The pool takes its id from the template's instance id, and later spawns of the same template
    // find it by that.
    EXPECT_EQ(SparkPool().Id(), spark->GetInstanceID());
    GameObject* holder = SparkPool().ParentPoolObject();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "Spark");
    ASSERT_NE(holder->transform()->parent(), nullptr);
    EXPECT_EQ(holder->transform()->parent()->gameObject()->name(), "Pooled Objects");

    // The first copy is still active, so the search finds nothing free and the pool grows by one:
    // two items and two map entries, but still one pool and one root holder.
    GameObject* b = Spawn();
    EXPECT_NE(b, a);
    EXPECT_EQ(SparkPool().Items().size(), 2u);
    EXPECT_EQ(pooler->Map().size(), 2u);
    EXPECT_EQ(pooler->Pools.size(), 1u);
    EXPECT_EQ(CountNamed("Pooled Objects"), 1);
    EXPECT_EQ(CountNamed("Spark(Clone)"), 2);
}

TEST_F(ObjectPoolerTest, ReturnedOrSwitchedOffCopiesAreReused) {
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    PoolProbe* probe = a->GetComponent<PoolProbe>();

    pooler->Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    // A returned copy is parked under the pooler itself, not under the pool's holder. The next
    // Spawn detaches it again, which the null parent below confirms.
    EXPECT_EQ(a->transform()->parent(), pooler->transform());
    EXPECT_EQ(probe->despawned, 1);
    EXPECT_TRUE(probe->activeAtDespawn); // the hook runs before the switch-off

    EXPECT_EQ(Spawn({0, 5, 0}), a);
    // The map is keyed by the copy's instance id, not the template's. This copy was spawned,
    // returned and spawned again, hence two spawns against one despawn.
    const GameObjectContainer* c = pooler->Map().at(a->GetInstanceID());
    EXPECT_EQ(c->Spawns, 2);
    EXPECT_EQ(c->Despawns, 1);
    EXPECT_EQ(c->Pool, &SparkPool());
    EXPECT_EQ(probe->spawned, 2);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(a->transform()->position(), Vector3(0, 5, 0));

    // Switched off by its user, never returned: free all the same.
    b->SetActive(false);
    // Whether a copy is free is judged by its active state, not by a past Despawn call. The other
    // copy was handed out just above and is busy, so only this one can be returned and the map
    // stays at two entries.
    EXPECT_EQ(Spawn(), b);
    EXPECT_EQ(pooler->Map().size(), 2u);
}

TEST_F(ObjectPoolerTest, SearchesGoOnWhereTheLastOneEnded) {
    // New copies go to the head, so the newest is probed first; a copy found moves to the tail.
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    GameObject* c = Spawn();
    for (GameObject* o : {a, b, c}) pooler->Despawn(o);
    std::vector<GameObject*> handedOut;
    // Each copy goes back at once, so all three are free at every search. The list starts as c, b,
    // a and turns to b, a, c, then a, c, b, then c, b, a again, so the fourth spawn yields c.
    for (int i = 0; i < 4; ++i) {
        handedOut.push_back(Spawn());
        pooler->Despawn(handedOut.back());
    }
    EXPECT_EQ(handedOut, (std::vector<GameObject*>{c, b, a, c}));
    EXPECT_EQ(pooler->Map().size(), 3u);
}

TEST_F(ObjectPoolerTest, DespawnDestroysForeignObjectsAndIgnoresMissingOnes) {
    // Held by Ref because it turns false once the object is gone, whereas a raw pointer could not
    // be checked after the frame.
    Ref<GameObject> stranger = GameObject::Create("Stranger");
    pooler->Despawn(stranger.get());
    pooler->Despawn(nullptr);
    Frame();
    EXPECT_FALSE(stranger);

    GameObject* a = Spawn();
    Destroy(a); // alive until the end of the frame
    pooler->Despawn(a);
    // The entry is still in the map because no search has run since the copy was marked. Despawn
    // leaves such a copy alone: no count, no switch-off.
    EXPECT_EQ(pooler->Map().at(a->GetInstanceID())->Despawns, 0);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(ObjectPoolerTest, AHookRemovedFromACopyIsNoLongerCalled) {
    spark->AddComponent<CountedHook>();
    CountedHook::spawns = CountedHook::despawns = 0;
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    ASSERT_EQ(CountedHook::spawns, 2);

    // Removed and gone at the end of the frame, or removed in this frame and still on its way out.
    Destroy(a->GetComponent<CountedHook>());
    Frame();
    ASSERT_EQ(a->GetComponent<CountedHook>(), nullptr);
    Destroy(b->GetComponent<CountedHook>());

    for (GameObject* o : {a, b}) pooler->Despawn(o);
    EXPECT_EQ(CountedHook::despawns, 0);
    Spawn();
    Spawn();
    EXPECT_EQ(CountedHook::spawns, 2);
    // The copies' other hook still hears both.
    for (GameObject* o : {a, b}) {
        EXPECT_EQ(o->GetComponent<PoolProbe>()->despawned, 1);
        EXPECT_EQ(o->GetComponent<PoolProbe>()->spawned, 2);
    }
}

TEST_F(ObjectPoolerTest, DestroyedCopiesAreDroppedAndAHolderIsMadeAgain) {
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    // The ids are read now because both copies are gone after the frame and their pointers must
    // not be used then.
    const int idA = a->GetInstanceID(), idB = b->GetInstanceID();
    pooler->Despawn(b);
    Destroy(b); // a copy on its way out is never handed out again
    // Spawned copies have no parent, so this one would outlive the root holder if it were not
    // moved beneath it first.
    a->transform()->SetParent(SparkPool().ParentPoolObject()->transform());
    // The root holder takes the pool's holder and `a` with it, like a scene unload.
    Destroy(SparkPool().ParentPoolObject()->transform()->parent()->gameObject());
    // An unrelated object with the root holder's name is not taken for the holder.
    GameObject* impostor = GameObject::Create("Pooled Objects");
    Frame();

    // Each search drops the dead entries it meets; two busy spawns meet both.
    GameObject* c = Spawn();
    GameObject* d = Spawn();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(c, d);
    EXPECT_EQ(SparkPool().Items().size(), 2u);
    EXPECT_EQ(pooler->Map().count(idA), 0u);
    EXPECT_EQ(pooler->Map().count(idB), 0u);
    EXPECT_EQ(pooler->Map().size(), 2u);
    GameObject* holder = SparkPool().ParentPoolObject();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "Spark");
    ASSERT_NE(holder->transform()->parent(), nullptr);
    // The impostor has the same name and is alive when the holder is rebuilt, so a lookup by name
    // could have picked it.
    EXPECT_NE(holder->transform()->parent()->gameObject(), impostor);
    EXPECT_EQ(holder->transform()->parent()->gameObject()->name(), "Pooled Objects");
    EXPECT_TRUE(impostor->transform()->childCount() == 0);
}

TEST_F(ObjectPoolerTest, APoolThatMayNotGrowAnswersNullWhenEveryCopyIsBusy) {
    GameObject* a = Spawn();
    // The flag matters only when no free copy is found. It is cleared after the first spawn so
    // that the pool already has one copy, which can still be reused once returned.
    SparkPool().ShouldExpand = false;
    EXPECT_EQ(Spawn(), nullptr);
    EXPECT_EQ(SparkPool().Items().size(), 1u);
    pooler->Despawn(a);
    EXPECT_EQ(Spawn(), a);
}

TEST_F(ObjectPoolerTest, EditorPoolsArePrecreatedAndAPoolWithoutATemplateIsReported) {
    // Entries pushed by hand, as the editor would supply them: template, name, AmountToPool,
    // ShouldExpand. They have no id until Precreate runs.
    pooler->Pools.push_back(std::make_unique<ObjectPool>(spark, "Sparks", 2, true));
    pooler->Pools.push_back(std::make_unique<ObjectPool>(nullptr, "Empty", 1, true));
    LogCapture log;
    pooler->Precreate();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Object pool entry 'Empty' needs a prefab attached"));
    EXPECT_EQ(pooler->Pools[0]->Items().size(), 3u); // AmountToPool + 1
    EXPECT_TRUE(pooler->Pools[0]->Initialized());
    EXPECT_EQ(pooler->Pools[0]->ParentPoolObject()->name(), "Sparks");

    // Now that it has an id, Spawn finds it.
    Spawn();
    // The match is by template id, since the pool is named "Sparks" and the template "Spark". One
    // of the three precreated copies is used, so neither count changes.
    EXPECT_EQ(pooler->Pools.size(), 2u);
    EXPECT_EQ(pooler->Pools[0]->Items().size(), 3u);

    // A null template yields null, even though the "Empty" pool also has a null template.
    EXPECT_EQ(pooler->Spawn(nullptr, Vector3::zero, Quaternion::identity), nullptr);
}

TEST_F(ObjectPoolerTest, ACloneKeepsTheEditorFieldsButNoCopies) {
    pooler->RootPoolName = "FX";
    pooler->Pools.push_back(std::make_unique<ObjectPool>(spark, "Sparks", 2, false));
    // The entry above was never precreated and has no id, so this spawn does not find it and adds
    // a second pool. The clone below therefore has two pools to copy.
    Spawn(); // a pool of its own, with a copy
    GameObject* clone = Instantiate(pooler->gameObject());
    ASSERT_NE(clone, nullptr);
    ObjectPooler* copy = clone->GetComponent<ObjectPooler>();
    EXPECT_EQ(copy->RootPoolName, "FX");
    ASSERT_EQ(copy->Pools.size(), 2u);
    EXPECT_EQ(copy->Pools[0]->ObjectToPool.get(), spark); // outside the clone: stays
    EXPECT_EQ(copy->Pools[0]->PoolName, "Sparks");
    EXPECT_EQ(copy->Pools[0]->AmountToPool, 2);
    EXPECT_FALSE(copy->Pools[0]->ShouldExpand);
    // The copies stay with the original pooler; otherwise two poolers would manage the same
    // objects.
    EXPECT_TRUE(copy->Pools[1]->Items().empty());
    EXPECT_TRUE(copy->Map().empty());
    // The clone was enabled last, so it has taken over as the registered instance.
    EXPECT_EQ(ObjectPooler::Instance(), copy);
}

TEST_F(ObjectPoolerTest, InstanceFollowsEnableAndOnlyItsOwnerClearsIt) {
    EXPECT_EQ(ObjectPooler::Instance(), pooler);
    pooler->SetEnabled(false);
    EXPECT_EQ(ObjectPooler::Instance(), nullptr);
    pooler->SetEnabled(true);
    EXPECT_EQ(ObjectPooler::Instance(), pooler);

    ObjectPooler* second = GameObject::Create("Second")->AddComponent<ObjectPooler>();
    EXPECT_EQ(ObjectPooler::Instance(), second);
    pooler->gameObject()->SetActive(false); // not the registered one: changes nothing
    EXPECT_EQ(ObjectPooler::Instance(), second);
    // The first pooler is inactive by now and does not step back in, so no instance remains once
    // the owner is destroyed.
    Destroy(second->gameObject());
    Frame();
    EXPECT_EQ(ObjectPooler::Instance(), nullptr);
}

} // namespace
