/*
 * Exercises coroutine routines owned by a behaviour, and the tasks they can await, by stepping the
 * engine one frame at a time. Starting a routine runs it up to its first suspension; later frames
 * resume it once its wait is over. A routine ends by finishing, throwing, being stopped or losing
 * its owner. Tasks differ in that completing their source resumes a waiting task coroutine at
 * once, without a frame.
 */
#include "EngineFixture.h"

using namespace engine;

namespace {

// Adds nothing to Behaviour; it exists to be the owner that routines are started on.
class Host : public Behaviour {};

class RoutineTest : public EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    // Frames until `done` or the limit; returns frames run.
    int RunUntil(const bool& done, int limit = 10000) {
        int n = 0;
        // The flag is read again through the reference on each pass, because a routine changes it
        // inside Frame().
        while (!done && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
};

// The coroutine keeps done as a reference across suspensions, so the caller's bool must outlive
// the routine.
Routine WaitThen(float seconds, bool realtime, bool& done) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    done = true;
}

struct ScaleCase {
    float timeScale;
    bool realtime;
    int expectedFrames; // -1: never within the limit
};

TEST_F(RoutineTest, WaitsFollowTheirClockAtEachTimeScale) {
    // One second takes 60 frames at scale 1, so a frame is 1/60 s. At scale 0.25 the scaled wait
    // needs 60 / 0.25 = 240 frames, and at 0 its clock stands still. Realtime waits stay at 60
    // throughout.
    const ScaleCase cases[] = {
        {1.0f, false, 60}, {0.25f, false, 240}, {0.0f, false, -1},
        {1.0f, true, 60},  {0.25f, true, 60},   {0.0f, true, 60},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        // The host is created again after each reset instead of reusing the earlier pointer.
        host = GameObject::Create("host")->AddComponent<Host>();
        Time::timeScale = c.timeScale;
        bool done = false;
        host->StartRoutine(WaitThen(1.0f, c.realtime, done));
        int frames = RunUntil(done, 1000);
        if (c.expectedFrames < 0)
            EXPECT_FALSE(done) << "scale " << c.timeScale;
        else
            EXPECT_EQ(frames, c.expectedFrames) << "scale " << c.timeScale << " realtime " << c.realtime;
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextFrameWaitsOneFrame) {
    std::vector<int> seen;
    // The coroutine reaches its captures through the closure object, so the lambda is a named
    // local that outlives the routine. Passing a temporary closure would leave it dangling after
    // the first suspension.
    auto body = [&]() -> Routine {
        // Encodes frame and step in one number: step 2 in frame 1 is 1 * 10 + 2 = 12.
        seen.push_back(Time::frameCount * 10 + 1);
        co_await NextFrame{};
        seen.push_back(Time::frameCount * 10 + 2);
    };
    Frame(); // frame 0
    host->StartRoutine(body());
    EXPECT_EQ(seen, (std::vector<int>{1}));
    Frame(); // frame 1
    EXPECT_EQ(seen, (std::vector<int>{1, 12}));
}

TEST_F(RoutineTest, WaitUntilNestedRoutinesAndStops) {
    bool flag = false;
    int order = 0;
    int innerAt = 0, outerAt = 0;
    auto inner = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        innerAt = ++order;
    };
    auto outer = [&]() -> Routine {
        // Awaiting a routine holds the outer one until the inner one has finished, which the
        // shared order counter proves.
        co_await inner();
        outerAt = ++order;
    };
    RoutineHandle h = host->StartRoutine(outer());
    // Several frames pass with the predicate false, showing that it is tested again and that the
    // handle reports running while a nested routine waits.
    Frames(3);
    EXPECT_TRUE(h.IsRunning());
    flag = true;
    Frames(3);
    EXPECT_EQ(innerAt, 1);
    EXPECT_EQ(outerAt, 2);
    EXPECT_FALSE(h.IsRunning());

    int ticks = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    RoutineHandle a = host->StartRoutine(forever());
    host->StartRoutine(forever());
    // Stopping through a handle affects that routine alone; the second one on the same host still
    // ticks in the next frame.
    host->StopRoutine(a);
    Frame();
    EXPECT_EQ(ticks, 3); // two first steps, then only the second one
    host->StopAllRoutines();
    Frame();
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, AwaitsATaskAndReceivesItsResultOrFault) {
    TaskSource<int> source;
    int got = 0;
    std::string fault;
    auto body = [&](Task<int> t) -> Routine {
        try {
            got = co_await t;
        } catch (const std::exception& e) {
            fault = e.what();
        }
    };
    host->StartRoutine(body(source.GetTask()));
    Frames(2);
    // A pending task holds the routine across frames, so got keeps its initial value.
    EXPECT_EQ(got, 0);
    source.SetResult(7);
    Frame();
    EXPECT_EQ(got, 7);

    TaskSource<int> failing;
    host->StartRoutine(body(failing.GetTask()));
    // The fault surfaces as an exception thrown from co_await inside the routine, where an
    // ordinary try block can catch it.
    failing.SetError("load failed");
    Frame();
    EXPECT_EQ(fault, "load failed");
}

TEST_F(RoutineTest, RoutineThatStopsItselfOrThrowsEndsCleanly) {
    auto selfStop = [&]() -> Routine {
        // Runs while StartRoutine is still executing the first step. The body carries on to its
        // next co_await and must not be resumed there; the Frame() further down would expose it.
        host->StopAllRoutines();
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after being stopped";
    };
    RoutineHandle h = host->StartRoutine(selfStop());
    EXPECT_FALSE(h.IsRunning());

    auto throws = []() -> Routine {
        // Suspending first makes the exception escape during a frame update and not out of
        // StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("bad step");
    };
    LogCapture log;
    host->StartRoutine(throws());
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad step"));
    // Neither the stopped routine nor the one that threw may remain registered.
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesOfADestroyedBehaviourStop) {
    int ticks = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    host->StartRoutine(forever());
    // Destruction is deferred: the routine still gets its step in the first of the three frames,
    // then stops.
    Destroy(host->gameObject());
    Frames(3);
    EXPECT_EQ(ticks, 2); // first step, and the frame of the destroy
}

TEST_F(RoutineTest, TaskCoroutinesCompleteSynchronouslyWhenTheyCan) {
    auto immediate = []() -> Task<int> { co_return 5; };
    Task<int> t = immediate();
    // No frame has run, so the task body must have executed during the call itself.
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 5);

    TaskSource<std::string> later;
    auto chained = [](Task<std::string> in) -> Task<std::size_t> {
        std::string s = co_await in;
        co_return s.size();
    };
    Task<std::size_t> c = chained(later.GetTask());
    EXPECT_FALSE(c.IsDone());
    // Completing the source runs the rest of the chained coroutine before SetResult returns, so
    // the result is ready on the next line.
    later.SetResult("four");
    ASSERT_TRUE(c.IsDone());
    EXPECT_EQ(c.Result(), 4u);
}

TEST_F(RoutineTest, UnobservedTaskFaultIsLogged) {
    // The capture must exist before the block below, because the fault is reported when the
    // temporary task is dropped without anyone reading it.
    LogCapture log;
    { Task<void>::FromError("nobody listened"); }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nobody listened"));
}

TEST_F(RoutineTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    int value = 0;
    std::thread worker([&] { MainThread::Post([&] { value = 1; }); });
    // Joining first guarantees that the post has happened, so a value still at 0 shows that the
    // work was queued and not run on the worker.
    worker.join();
    EXPECT_EQ(value, 0);
    Frame();
    EXPECT_EQ(value, 1);
}

} // namespace
