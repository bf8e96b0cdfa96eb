/*
 * Drives Event through its public calls and checks which listeners run, in what order, and what
 * Count reports afterwards. The first tests use plain receivers and lambdas that record each call
 * in a log or counter. The fixture tests then use receivers derived from Behaviour, which drop out
 * once destroyed, and so need a running engine. The last test lets worker threads add and remove
 * listeners while the main thread raises the event.
 */
#include "EngineFixture.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

#include <atomic>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using engine::Event;

namespace {

// Holds a bare pointer to the log, so the log has to outlive the listener and every raise that
// reaches it.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(fmt::format("{}{}", name, v)); }
};

TEST(EventTest, RaisesInSubscriptionOrderOverASnapshot) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::On);
    // b removes a and adds c during the raise: this raise still calls a (already called) and not c.
    engine::EventToken cToken = 0;
    e.Add([&](int v) {
        log.push_back(fmt::format("x{}", v));
        e.Remove(&a, &Listener::On);
        cToken = e.Add([&](int w) { log.push_back(fmt::format("c{}", w)); });
    });
    e.Add(&b, &Listener::On);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "x1", "b1"}));
    log.clear();
    // Takes out the c added by the first raise. The second raise adds another one and overwrites
    // cToken, so without this line "c2" would show up in the log.
    e.Remove(cToken);
    e.Invoke(2);
    // a is gone, x adds another c (not called this raise), b stays.
    EXPECT_EQ(log, (std::vector<std::string>{"x2", "b2"}));
}

TEST(EventTest, RemovalTakesTheLastMatchAndIgnoresAbsentOnes) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"};
    e.Add(&a, &Listener::On);
    // The same pair added twice makes two entries. Each Remove takes one, so the count goes 2, 1,
    // 0 and the third Remove returns false.
    e.Add(&a, &Listener::On);
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    EXPECT_FALSE(e.Remove(&a, &Listener::On));
    EXPECT_FALSE(e.HasListeners());
    e.Invoke(3); // nothing, no crash
    EXPECT_TRUE(log.empty());
}

TEST(EventTest, RemovingDuringARaiseStillCallsTheSnapshot) {
    int calls = 0;
    Event<> e;
    // Declared before the first lambda because that lambda reads it by reference; the real token
    // is stored only after the second Add.
    engine::EventToken second = 0;
    e.Add([&] {
        ++calls;
        e.Remove(second);
    });
    second = e.Add([&] { ++calls; });
    e.Invoke();
    // Both listeners run in the first raise although the first removes the second (2 calls). The
    // next raise reaches just the first, whose repeated Remove finds nothing, giving 3.
    EXPECT_EQ(calls, 2);
    e.Invoke();
    EXPECT_EQ(calls, 3);
}

} // namespace

namespace {

using namespace engine;

// Receivers that are engine objects are held weakly.

class Receiver : public Behaviour {
public:
    int hits = 0;
    void Hit(int) { ++hits; }
    void Ping() { ++hits; }
};

class EventReceiverTest : public EngineTest {};

TEST_F(EventReceiverTest, DestroyedReceiverIsNeitherCalledNorCounted) {
    // Each case ends the life of both receivers by another route; the last one leaves their game
    // object alive.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> destroy;
    };
    const Case cases[] = {
        {"destroy at the end of the frame", [](GameObject* go) { Destroy(go); }},
        {"destroy immediately", [](GameObject* go) { DestroyImmediate(go); }},
        {"destroy the parent", [](GameObject* go) { DestroyImmediate(go->transform()->parent()->gameObject()); }},
        {"destroy the components alone",
         [](GameObject* go) {
             for (Receiver* r : go->GetComponents<Receiver>()) DestroyImmediate(r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        // A weak reference, because one case destroys the parent itself. The cleanup at the end of
        // the loop tests it before destroying.
        Ref<GameObject> parentRef(parent);
        GameObject* go = GameObject::Create("receiver");
        go->transform()->SetParent(parent->transform());
        auto* byMember = go->AddComponent<Receiver>();
        auto* byDelegate = go->AddComponent<Receiver>();
        std::vector<std::string> log;
        Listener plain{&log, "plain"}; // not an engine object: kept as it is

        Event<int> e;
        e.Add(byMember, &Receiver::Hit);
        e.AddDelegate(Delegate<int>(byDelegate, &Receiver::Hit));
        e.Add(&plain, &Listener::On);
        e.Invoke(1);
        EXPECT_EQ(byMember->hits, 1);
        EXPECT_EQ(byDelegate->hits, 1);
        EXPECT_EQ(e.Count(), 3u);

        c.destroy(go);
        // Destroy takes effect at the end of a frame, so the first case needs this before the next
        // raise; the immediate cases are unaffected by it.
        Frame();
        e.Invoke(2); // would reach freed memory (the sanitizer build reports it)
        EXPECT_EQ(e.Count(), 1u);
        EXPECT_TRUE(e.HasListeners());
        EXPECT_EQ(log, (std::vector<std::string>{"plain1", "plain2"}));
        if (parentRef) DestroyImmediate(parentRef.get());
    }
}

TEST_F(EventReceiverTest, ReceiverDestroyedByAnEarlierListenerIsSkippedInTheSameRaise) {
    GameObject* go = GameObject::Create("receiver");
    auto* receiver = go->AddComponent<Receiver>();
    Event<int> e;
    // Added first, so it runs before Hit in the same raise. The event is raised just once because
    // go dangles afterwards.
    e.Add([go](int) { DestroyImmediate(go); });
    e.Add(receiver, &Receiver::Hit);
    Delegate<int> direct(receiver, &Receiver::Hit);
    e.Invoke(1);
    // The lambda is the one listener left; the receiver's entry no longer counts.
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_FALSE(e.Remove(receiver, &Receiver::Hit)); // gone already
    direct(1);                                         // a delegate of a dead receiver does nothing
}

TEST_F(EventReceiverTest, ThreadsAddingAndRemovingWhileTheMainThreadRaises) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200; // every odd one is removed again
    Event<> e;
    // Atomics cannot be moved, hence the pointers. All 1600 are made before a thread starts, so
    // the vector does not reallocate while workers read it.
    std::vector<std::unique_ptr<std::atomic<int>>> calls;
    for (int i = 0; i < kThreads * kPerThread; ++i) calls.push_back(std::make_unique<std::atomic<int>>(0));

    // An engine receiver on the main thread: the workers test its liveness while the main thread makes
    // and frees objects (the slot table grows under them).
    auto* receiver = GameObject::Create("receiver")->AddComponent<Receiver>();
    e.Add(receiver, &Receiver::Ping);
    int raises = 0;

    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it. Thread 2 then owns counters 400 to 599, and no
        // two threads share one.
        threads.emplace_back([&, t] {
            std::vector<EventToken> tokens;
            for (int i = 0; i < kPerThread; ++i) {
                std::atomic<int>* counter = calls[static_cast<std::size_t>(t * kPerThread + i)].get();
                tokens.push_back(e.Add([counter] { counter->fetch_add(1); }));
            }
            for (int i = 1; i < kPerThread; i += 2) EXPECT_TRUE(e.Remove(tokens[static_cast<std::size_t>(i)]));
            EXPECT_FALSE(e.Remove(tokens[1])); // removed already
            finished.fetch_add(1);
        });
    }
    std::vector<GameObject*> churn;
    while (finished.load() < kThreads) {
        e.Invoke();
        ++raises;
        churn.push_back(GameObject::Create("churn"));
        if (churn.size() > 3000) {
            for (GameObject* go : churn) DestroyImmediate(go);
            churn.clear();
        }
    }
    for (auto& th : threads) th.join();
    // hits is a plain int: the main thread alone raises the event, so no other thread writes it.
    EXPECT_EQ(receiver->hits, raises);

    // Raises that overlapped the workers reached an unpredictable set of listeners, so the
    // counters start again from zero before the exact check.
    for (auto& c : calls) c->store(0);
    constexpr int kRaises = 3;
    for (int r = 0; r < kRaises; ++r) e.Invoke();
    EXPECT_EQ(receiver->hits, raises + kRaises);
    // Each of the 8 threads keeps 100 of its 200 listeners, and the receiver makes one more: 801.
    EXPECT_EQ(e.Count(), static_cast<std::size_t>(kThreads * kPerThread / 2 + 1));
    for (int i = 0; i < kThreads * kPerThread; ++i) {
        // Index 203 is listener 3 of thread 1, odd and therefore removed, so 0 calls; index 202 is
        // kept and gets 3.
        const int expected = (i % kPerThread) % 2 == 0 ? kRaises : 0;
        ASSERT_EQ(calls[static_cast<std::size_t>(i)]->load(), expected) << "listener " << i;
    }
    e.Clear();
    EXPECT_FALSE(e.HasListeners());
}

} // namespace
