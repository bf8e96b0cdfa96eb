#pragma once
// Awaitable tasks. A task coroutine runs at once until its first wait; a task that can answer at once
// completes synchronously. Continuations resume on the main thread. A fault reaches whoever awaits the
// task; a fault nobody looked at is logged when the task is dropped.
#include "engine/core/MainThread.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
void ReportUnobservedTaskFault(const std::exception_ptr& error);

// Task coroutines suspended on another task. Nothing else owns their frames, so an engine reset destroys
// the ones still waiting (a run that stops mid-load would leak them), and a late answer never resumes a
// destroyed frame.
std::uint64_t RegisterSuspended(std::coroutine_handle<> frame);
// True (and forgotten) when the frame is still waiting; false once the reset destroyed it.
bool TakeSuspended(std::uint64_t id);
void DestroySuspended();

struct TaskStateBase {
    bool done = false;
    bool observed = false;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;

    ~TaskStateBase() {
        if (error && !observed) ReportUnobservedTaskFault(error);
    }
    void Finish() {
        done = true;
        auto conts = std::move(continuations);
        continuations.clear();
        for (auto& c : conts) RunOnMain(std::move(c));
    }
    void Then(std::function<void()> c) {
        if (done)
            RunOnMain(std::move(c));
        else
            continuations.push_back(std::move(c));
    }
    static void RunOnMain(std::function<void()> c) {
        if (MainThread::IsMainThread())
            c();
        else
            MainThread::Post(std::move(c));
    }
};

template <class T> struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <> struct TaskState<void> : TaskStateBase {};
} // namespace detail

template <class T = void> class Task;

// Completes a task from outside a coroutine (services, loaders).
template <class T = void> class TaskSource {
public:
    TaskSource() : state(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const;
    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        if (state->done) return;
        state->value = std::move(value);
        state->Finish();
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (state->done) return;
        state->Finish();
    }
    void SetException(std::exception_ptr e) {
        if (state->done) return;
        state->error = std::move(e);
        state->Finish();
    }
    void SetError(const std::string& message) { SetException(std::make_exception_ptr(std::runtime_error(message))); }
    bool IsDone() const { return state->done; }

private:
    std::shared_ptr<detail::TaskState<T>> state;
};

template <class T> class Task {
public:
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state(std::move(s)) {}

    bool Valid() const { return state != nullptr; }
    bool IsDone() const { return state && state->done; }
    bool IsFaulted() const { return state && state->done && state->error; }
    std::exception_ptr Error() const {
        if (state) state->observed = true;
        return state ? state->error : nullptr;
    }
    // The result; rethrows the task's fault.
    decltype(auto) Result() const {
        if (!state || !state->done) throw std::logic_error("task is not complete");
        state->observed = true;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state->value);
    }
    // Runs `c` on the main thread once the task is done (at once when it already is).
    void OnCompleted(std::function<void()> c) const {
        if (state) state->Then(std::move(c));
    }

    template <class U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U value) {
        TaskSource<T> src;
        src.SetResult(std::move(value));
        return src.GetTask();
    }
    static Task Completed()
        requires std::is_void_v<T>
    {
        TaskSource<void> src;
        src.SetResult();
        return src.GetTask();
    }
    static Task FromError(const std::string& message) {
        TaskSource<T> src;
        src.SetError(message);
        return src.GetTask();
    }

    // Awaited from another task coroutine: resumes on the main thread.
    bool await_ready() const noexcept { return !state || state->done; }
    void await_suspend(std::coroutine_handle<> h) const {
        const std::uint64_t id = detail::RegisterSuspended(h);
        state->Then([h, id] {
            if (detail::TakeSuspended(id)) h.resume();
        });
    }
    decltype(auto) await_resume() const {
        if (!state) throw std::logic_error("awaited an empty task");
        return Result();
    }

    struct PromiseBase {
        std::shared_ptr<State> state = std::make_shared<State>();
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void unhandled_exception() {
            state->error = std::current_exception();
            state->Finish();
        }
        Task get_return_object() { return Task(state); }
    };
    struct ValuePromise : PromiseBase {
        template <class U> void return_value(U&& v) {
            this->state->value = std::forward<U>(v);
            this->state->Finish();
        }
    };
    struct VoidPromise : PromiseBase {
        void return_void() { this->state->Finish(); }
    };
    using promise_type = std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise>;

    const std::shared_ptr<State>& SharedState() const { return state; }

private:
    std::shared_ptr<State> state;
};

template <class T> Task<T> TaskSource<T>::GetTask() const { return Task<T>(state); }

} // namespace engine
