#pragma once
// Resumable routines: C++20 coroutines started on a behaviour (or on their own). The first step runs
// inside the start call; afterwards the routine resumes at the routine stage of the frame, when what it
// awaits is satisfied: the next frame, scaled or real seconds, a predicate, another routine, a task.
#include "engine/core/Task.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// Names a started routine; stays valid (and reads as not running) after the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id(id) {}
    std::uint64_t Id() const { return id; }
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t id = 0;
};

namespace detail {
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, While, Routine, Poll };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    long frame = 0;      // frame the wait began
    double until = 0;    // time to reach, scaled or real
    std::function<bool()> predicate;
    std::uint64_t routine = 0;
};
} // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineWait wait;
        std::uint64_t id = 0; // set when started
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(RoutineHandle h);

        // A nested routine: starts now with this routine's owner; this one resumes when it ends.
        struct NestedAwaiter {
            bool finished;
            bool await_ready() const noexcept { return finished; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        NestedAwaiter await_transform(Routine nested);

        // A task: polled at the routine stage; the result (or its fault) comes back from co_await.
        template <class T> struct TaskAwaiter {
            Task<T> task;
            bool await_ready() const noexcept { return task.IsDone(); }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            auto await_resume() const {
                if constexpr (std::is_void_v<T>)
                    task.Result();
                else
                    return T(task.Result());
            }
        };
        template <class T> TaskAwaiter<T> await_transform(Task<T> task) {
            auto state = task.SharedState();
            wait = {};
            wait.kind = detail::WaitKind::Poll;
            wait.predicate = [state] { return !state || state->done; };
            return TaskAwaiter<T>{std::move(task)};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(handle, {}); }
    explicit operator bool() const { return static_cast<bool>(handle); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// The scheduler behind Behaviour::StartRoutine.
class Routines {
public:
    // Starts `routine` owned by `owner` (null: owned by nobody, stopped only by handle or reset).
    static RoutineHandle Start(Routine routine, Behaviour* owner = nullptr);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Behaviour* owner);
    static bool IsRunning(RoutineHandle handle);
    static std::size_t RunningCount();

    // Frame stages (called by the engine).
    static void ResumeRoutines();   // the routine stage
    static void ResumeEndOfFrame(); // end-of-frame waits
    static void Clear();
};

} // namespace engine
