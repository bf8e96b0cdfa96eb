/*
 * Holds posted callbacks in one mutex-guarded list until Drain takes them out and runs them in
 * posting order on its caller's thread, so one that throws does not stop those after it.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Guard.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
std::thread::id mainThreadId = std::this_thread::get_id();
} // namespace

void MainThread::Post(std::function<void()> action) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(action));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap, so a running action can itself call Post without
        // deadlocking.
        std::lock_guard lock(queueMutex);
        batch.swap(queue);
    }
    for (auto& action : batch) RunGuarded("main-thread action", action);
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainThreadId; }

void MainThread::BindToCurrentThread() { mainThreadId = std::this_thread::get_id(); }

void MainThread::Clear() {
    std::lock_guard lock(queueMutex);
    queue.clear();
}

} // namespace engine
