/*
 * Checks the order and timing of behaviour callbacks: a probe appends a line per callback to one
 * shared list, which tests drain between steps and compare with the expected sequence. Frames are
 * advanced by hand, so the frame numbers in the Start and Update entries are exact. Further tests
 * cover routines, weak references, a throwing callback and batched creation. The list is global
 * and outlives a test, so the fixture clears it during set-up.
 */
#include "EngineFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> calls;

class Probe : public Behaviour {
public:
    std::string tagName = "p";

protected:
    void Awake() override { calls.push_back(tagName + ".Awake"); }
    void OnEnable() override { calls.push_back(tagName + ".OnEnable"); }
    void Start() override { calls.push_back(tagName + ".Start@" + std::to_string(Time::frameCount)); }
    void Update() override { calls.push_back(tagName + ".Update@" + std::to_string(Time::frameCount)); }
    void LateUpdate() override { calls.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tagName + ".OnDestroy"); }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    // Hands over the list and leaves it empty, so a check sees only the calls made since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OrderFromCreationToDestruction) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    p->tagName = "a";
    // Awake and OnEnable ran inside AddComponent, before the name could be set.
    EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable"}));

    // Start and the first Update share a frame, with Start first.
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start@0", "a.Update@0", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update@1", "a.LateUpdate"}));

    Ref<Probe> ref(p);
    // Destroy only marks the object: it still gets Update and LateUpdate of frame 2 before
    // OnDisable and OnDestroy.
    Destroy(go);
    EXPECT_TRUE(ref); // alive until the end of the frame
    EXPECT_TRUE(Take().empty());
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update@2", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, StartComesOnTheFrameAfterCreationAndUpdatesRunInCreationOrder) {
    auto* a = GameObject::Create("a")->AddComponent<Probe>();
    a->tagName = "a";
    Frame(); // a starts
    auto* b = GameObject::Create("b")->AddComponent<Probe>();
    b->tagName = "b";
    // Drops the first frame of a and the creation calls of b.
    Take();
    Frame();
    // The phases run across all objects: b starts before a updates, and both updates come before
    // either LateUpdate.
    EXPECT_EQ(Take(), (Calls{"b.Start@1", "a.Update@1", "b.Update@1", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensWhenFirstActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    // The child's own active flag stays on. The inactive parent alone holds back its Awake.
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Probe>();
    Frames(2);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable"}));
    Frame();
    // Frames 0 and 1 passed while the object was inactive, so Start falls in frame 2.
    EXPECT_EQ(Take().front(), "p.Start@2");
}

TEST_F(LifecycleTest, DisableAndDeactivate) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Frame();
    Take();
    p->SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"p.OnDisable"}));
    Frame();
    EXPECT_TRUE(Take().empty()); // no Update while disabled
    // No frame runs between these calls, so the handlers fire inside SetEnabled and SetActive
    // themselves. Awake is not repeated.
    p->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"p.OnEnable", "p.OnDisable"}));
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    Ref<GameObject> childRef(child);
    Destroy(parent);
    Frame();
    EXPECT_FALSE(childRef);
    // The engine's object list is empty too, so the child was removed and not merely detached.
    EXPECT_TRUE(Engine::Get().Objects().empty());
}

// Deactivating an object stops the routines of its behaviours; disabling a behaviour does not.
class Counter : public Behaviour {
public:
    int steps = 0;
    // Never finishes by itself, so the count stops rising only when the routine is stopped from
    // outside.
    Routine Count() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
};

TEST_F(LifecycleTest, DeactivationStopsRoutinesDisablingDoesNot) {
    GameObject* go = GameObject::Create("a");
    auto* c = go->AddComponent<Counter>();
    RoutineHandle h = c->StartRoutine(c->Count());
    EXPECT_EQ(c->steps, 1); // first step inside the start call
    c->SetEnabled(false);
    Frames(2);
    // One step in the start call plus two frames makes 3, although the behaviour is disabled.
    EXPECT_EQ(c->steps, 3);
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Reactivating does not resume a stopped routine, so the count stays at 3.
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(c->steps, 3);
}

TEST_F(LifecycleTest, WeakReferencesOfDestroyedComponentReadNull) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    // Held through the base type, this reference must still read null once the derived component
    // is gone.
    Ref<Behaviour> asBase(p);
    Ref<GameObject> goRef(go);
    Destroy(p);
    Frame();
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(goRef);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Throws : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The throwing behaviour is created first, so its Update runs before the good one's turn.
    GameObject::Create("bad")->AddComponent<Throws>();
    GameObject::Create("good")->AddComponent<Probe>()->tagName = "good";
    LogCapture log;
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "good.Update@0"), calls.end());
}

TEST_F(LifecycleTest, AnObjectDestroyedByItsOwnCreationHandlerInABatchStopsThere) {
    // As a second singleton in a loaded scene does: its first behaviour removes the object at once.
    struct SelfDestroying : Behaviour {
        void Awake() override {
            calls.push_back("self.Awake");
            DestroyImmediate(gameObject());
        }
    };
    Engine& engine = Engine::Get();
    // The batch holds Awake back until EndBatch. That is why the names set after AddComponent show
    // up in the log here.
    engine.BeginBatch();
    GameObject* go = GameObject::Create("second");
    go->AddComponent<SelfDestroying>();
    // This probe sits on the object that destroys itself, so no "after" entry may appear, while
    // the next object in the batch awakens normally.
    go->AddComponent<Probe>()->tagName = "after";
    GameObject::Create("other")->AddComponent<Probe>()->tagName = "other";
    engine.EndBatch();
    EXPECT_EQ(Take(), (Calls{"self.Awake", "other.Awake", "other.OnEnable"}));
}

} // namespace
