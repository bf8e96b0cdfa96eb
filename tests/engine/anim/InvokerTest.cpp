/*
 * Checks calls that are scheduled by method name on a component and made during later frames. Time
 * is stepped with Frame, and the Caller component counts or time-stamps what reaches it. A method
 * must be registered before it can be named, which the INVOKABLE lines at the end do for Caller.
 */
#include "EngineFixture.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class Caller : public Behaviour {
public:
    void BackToLocomotion() { at.push_back(Time::time()); }
    void Tick() { ++ticks; }
    void TakesInt(int) {}
    std::vector<float> at;
    int ticks = 0;
};

// Registers nothing itself, so a call by name has to be found through Caller.
class Derived : public Caller {};

class InvokerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("unit");
        caller = go->AddComponent<Caller>();
    }
    GameObject* go = nullptr;
    Caller* caller = nullptr;
};

TEST_F(InvokerTest, CallsByNameOnceTheDelayOfScaledTimeHasPassed) {
    Invoker::Invoke(caller, "BackToLocomotion", 0.5f);
    EXPECT_TRUE(Invoker::IsInvoking(caller));
    EXPECT_TRUE(Invoker::IsInvoking(caller, "BackToLocomotion"));
    Frame(0.25f);
    EXPECT_TRUE(caller->at.empty());
    Time::timeScale = 0; // game time stands still
    // Only 0.25 s of the delay has passed, and ten frames at time scale 0 add nothing to it. The
    // next 0.25 s of game time makes the call due at 0.5.
    Frames(10, 0.25f);
    EXPECT_TRUE(caller->at.empty());
    Time::timeScale = 1;
    Frame(0.25f);
    EXPECT_EQ(caller->at, (std::vector<float>{0.5f}));
    EXPECT_FALSE(Invoker::IsInvoking(caller));
    Frames(4, 0.25f);
    EXPECT_EQ(caller->at.size(), 1u);
}

TEST_F(InvokerTest, CancelStopsPendingCallsByMethodOrAll) {
    Invoker::Invoke(caller, "BackToLocomotion", 0.25f);
    Invoker::Invoke(caller, "Tick", 0.25f);
    Invoker::CancelInvoke(caller, "Tick");
    EXPECT_FALSE(Invoker::IsInvoking(caller, "Tick"));
    EXPECT_TRUE(Invoker::IsInvoking(caller));
    Invoker::CancelInvoke(caller);
    EXPECT_FALSE(Invoker::IsInvoking(caller));
    Frames(4, 0.25f);
    EXPECT_TRUE(caller->at.empty());
    EXPECT_EQ(caller->ticks, 0);
}

TEST_F(InvokerTest, DestroyDropsTheCallsButDeactivationKeepsThem) {
    GameObject* other = GameObject::Create("other");
    auto* doomed = other->AddComponent<Caller>();
    Invoker::Invoke(doomed, "Tick", 0.25f);
    Invoker::Invoke(caller, "Tick", 0.5f);
    Destroy(other);
    // Pending calls are gone as soon as Destroy returns, before another frame runs.
    EXPECT_FALSE(Invoker::IsInvoking(doomed));
    go->SetActive(false);
    Frames(3, 0.25f);
    EXPECT_EQ(caller->ticks, 1);
}

TEST_F(InvokerTest, RepeatingCallsKeepTheirRateUntilCancelled) {
    Invoker::InvokeRepeating(caller, "Tick", 0.5f, 0.25f);
    Frames(4, 0.25f); // due at 0.5, 0.75, 1.0
    EXPECT_EQ(caller->ticks, 3);
    Invoker::CancelInvoke(caller, "Tick");
    Frames(4, 0.25f);
    EXPECT_EQ(caller->ticks, 3);
}

TEST_F(InvokerTest, AnInvokeFromInsideACallWaitsForTheNextFrame) {
    class Chain : public Behaviour {
    public:
        void Again() {
            ++count;
            // A zero delay still means the next frame. If it ran in the same one, this method
            // would keep calling itself without end.
            Invoker::Invoke(this, "Again", 0);
        }
        int count = 0;
    };
    // A class local to the test cannot be named at file scope, so it is registered here directly.
    BehaviourMethods::Register<Chain>("Again", &Chain::Again);
    auto* chain = go->AddComponent<Chain>();
    Invoker::Invoke(chain, "Again", 0);
    Frames(3, 0.25f);
    EXPECT_EQ(chain->count, 3);
}

TEST_F(InvokerTest, UnknownOrArgumentTakingMethodsAreRefused) {
    LogCapture log;
    Invoker::Invoke(caller, "Missing", 0.1f);
    Invoker::Invoke(caller, "TakesInt", 0.1f);
    // A repeat rate of 0 is refused as well, which makes the third message.
    Invoker::InvokeRepeating(caller, "Tick", 0.1f, 0);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_FALSE(Invoker::IsInvoking(caller));
}

TEST_F(InvokerTest, DerivedClassesReachTheMethodsOfTheirBase) {
    auto* d = go->AddComponent<Derived>();
    Invoker::Invoke(d, "Tick", 0);
    Frame(0.1f);
    EXPECT_EQ(d->ticks, 1);
    // Both components sit on the same object, but only the instance that was passed gets the call.
    EXPECT_EQ(caller->ticks, 0);
}

} // namespace

INVOKABLE(Caller, BackToLocomotion);
INVOKABLE(Caller, Tick);
INVOKABLE(Caller, TakesInt);
