// The engine's simple per-template pool: reuse of switched-off copies, growth, preloading, foreign objects.
#include "engine/pool/SimplePool.h"
#include "EngineFixture.h"

using namespace engine;

namespace {

// Counts creation handlers, to tell a reused copy from a new one.
class Counted : public Behaviour {
public:
    COMPONENT_TYPE(Counted)
    static inline int awakes = 0;
    // The counter is shared by all instances, so it gives the total number of copies woken and not
    // the state of one object.
    void Awake() override { ++awakes; }
};
REGISTER_COMPONENT(Counted);

class SimplePoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Counted::awakes = 0;
        prefab = GameObject::Create("Bullet");
        prefab->AddComponent<Counted>();
        // Drops whatever adding the component to the template counted, so that from here on the
        // counter speaks for the copies alone.
        Counted::awakes = 0;
    }
    GameObject* Spawn(const Vector3& at = Vector3::zero, Transform* parent = nullptr) {
        return SimplePool::Spawn(prefab, at, Quaternion::identity, parent);
    }
    GameObject* prefab = nullptr;
};

TEST_F(SimplePoolTest, DespawnedCopyIsReusedAtTheNewPose) {
    GameObject* first = Spawn(Vector3(1, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, prefab);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), Vector3(1, 0, 0));
    SimplePool::Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(prefab->activeSelf()) << "the template is left alone";

    GameObject* again = SimplePool::Spawn(prefab, Vector3(0, 5, 0), Quaternion::Euler(0, 90, 0));
    // The same pointer comes back, so the pose checks below show that Spawn overwrites the
    // position and rotation left from the first use.
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->position(), Vector3(0, 5, 0));
    EXPECT_EQ(again->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    // Two spawns but one Awake: reuse only switches the copy on again and does not repeat its
    // creation handlers. State kept in a component therefore survives into the next use.
    EXPECT_EQ(Counted::awakes, 1);
    EXPECT_EQ(SimplePool::CopyCount(prefab), 1);
}

TEST_F(SimplePoolTest, GrowsByOneWhenEveryCopyIsInUse) {
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    EXPECT_NE(a, b);
    EXPECT_EQ(SimplePool::CopyCount(prefab), 2);
    // Copies take the template's name and a number that starts at 1.
    EXPECT_EQ(a->name(), "Bullet (1)");
    EXPECT_EQ(b->name(), "Bullet (2)");
    // A copy switched off without Despawn is free as well.
    b->SetActive(false);
    EXPECT_EQ(Spawn(), b);
    EXPECT_EQ(SimplePool::CopyCount(prefab), 2);
}

TEST_F(SimplePoolTest, CopiesAreKeptPerTemplate) {
    GameObject* other = GameObject::Create("Shell");
    GameObject* bullet = Spawn();
    SimplePool::Despawn(bullet);
    GameObject* shell = SimplePool::Spawn(other, Vector3::zero, Quaternion::identity);
    EXPECT_NE(shell, bullet);
    // Numbering is also per template: the shell is number 1 although a bullet was made before it.
    EXPECT_EQ(shell->name(), "Shell (1)");
    EXPECT_EQ(SimplePool::CopyCount(prefab), 1);
    EXPECT_EQ(SimplePool::CopyCount(other), 1);
}

TEST_F(SimplePoolTest, PreloadMakesInactiveCopiesThatSpawnTakes) {
    SimplePool::Preload(prefab, 3);
    EXPECT_EQ(SimplePool::CopyCount(prefab), 3);
    // The number is a total to reach and not an amount to add, so asking for 2 when 3 exist
    // changes nothing.
    SimplePool::Preload(prefab, 2); // already enough
    EXPECT_EQ(SimplePool::CopyCount(prefab), 3);
    // Read after preloading, so the check holds whether or not making an inactive copy runs Awake.
    const int made = Counted::awakes;
    for (int i = 0; i < 3; ++i)
        Spawn();
    EXPECT_EQ(Counted::awakes, made) << "no new copy while preloaded ones are free";
    // All three preloaded copies are now in use, so this one has to be made new.
    Spawn();
    EXPECT_EQ(SimplePool::CopyCount(prefab), 4);
}

TEST_F(SimplePoolTest, SpawnUnderAParentKeepsTheWorldPose) {
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition(Vector3(10, 0, 0));
    // The position is a world position: under a holder at x = 10 the copy's local x becomes -9.
    GameObject* copy = Spawn(Vector3(1, 2, 3), holder->transform());
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    SimplePool::Despawn(copy);
    GameObject* again = Spawn(Vector3(4, 0, 0));
    EXPECT_EQ(again, copy);
    // Spawning without a parent detaches the copy from the holder it had before, so it does not go
    // on moving with it.
    EXPECT_EQ(again->transform()->parent(), nullptr);
    EXPECT_EQ(again->transform()->position(), Vector3(4, 0, 0));
}

TEST_F(SimplePoolTest, DespawningAnObjectThePoolDidNotMakeDestroysIt) {
    LogCapture log;
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> stranger = GameObject::Create("stranger");
    SimplePool::Despawn(stranger);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "stranger"));
    // The destruction is only complete after a frame, so the reference is checked after it.
    Frame();
    EXPECT_FALSE(stranger);
    // Null is accepted; the test passes simply by getting through the call.
    SimplePool::Despawn(nullptr);

    // Nor is the template one of its own copies.
    Ref<GameObject> copy = Spawn();
    Ref<GameObject> original = prefab;
    // The template is treated as a foreign object and destroyed, while the copy made from it lives
    // on.
    SimplePool::Despawn(prefab);
    Frame();
    EXPECT_FALSE(original);
    EXPECT_TRUE(copy);
}

TEST_F(SimplePoolTest, ADestroyedCopyIsNeverHandedOut) {
    Ref<GameObject> first = Spawn();
    SimplePool::Despawn(first);
    // The copy is idle in the pool when it is destroyed from outside, so Spawn must notice the
    // dead entry and skip it.
    Destroy(first);
    Frame();
    GameObject* next = Spawn();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->activeSelf());
    // The dead copy no longer counts: the one remaining is the replacement.
    EXPECT_EQ(SimplePool::CopyCount(prefab), 1);
}

TEST_F(SimplePoolTest, ClearForgetsEveryCopy) {
    GameObject* copy = Spawn();
    SimplePool::Despawn(copy);
    SimplePool::Clear();
    // The pool has no record of the copy any more, so the next Spawn has to make a different
    // object although this one was idle.
    EXPECT_FALSE(SimplePool::IsPooled(copy));
    EXPECT_NE(Spawn(), copy);
}

} // namespace
