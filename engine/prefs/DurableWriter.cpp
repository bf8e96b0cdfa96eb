/*
 * Syncs renamed files to disk on one background thread, so a save need not wait for the disk.
 * Enqueue numbers each request and starts the thread on first use; Run takes paths in order, syncs
 * them without the lock and advances `synced`; Flush waits until that reaches the count it saw on
 * entry. The mutex guards all of this state, and fork handlers reset it in a child.
 */
#include "engine/prefs/DurableWriter.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <fmt/format.h>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool SyncPath(const fs::path& path, int flags, std::string* error) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        // Removed since: nothing is left to keep.
        if (errno == ENOENT) return true;
        if (error)
            *error = fmt::format("cannot open {}: {}", path.string(), std::system_category().message(errno));
        return false;
    }
    int rc = ::fsync(fd);
    int code = errno;
    ::close(fd);
    // Some file systems cannot sync a folder.
    if (rc != 0 && code != EINVAL && code != ENOTSUP) {
        if (error)
            *error = fmt::format("cannot sync {}: {}", path.string(), std::system_category().message(code));
        return false;
    }
    return true;
}

// Holds the queue, its counters and the thread. The first fork handler takes the mutex so that the
// child copies the state between changes, and parent and child each release it afterwards.
class Writer {
public:
    Writer() {
        // A forked child has no writer thread: it starts its own, and the parent syncs what it queued.
        ::pthread_atfork([] { TheWriter().mutex.lock(); }, [] { TheWriter().mutex.unlock(); },
                         [] {
                             Writer& w = TheWriter();
                             // Deleting it instead would end the process, since a std::thread that
                             // is still joinable terminates on destruction.
                             w.thread = nullptr; // the parent's; not ours to join
                             w.queue.clear();
                             // Makes Flush in the child return at once rather than wait for syncs
                             // that the parent will do.
                             w.synced = w.queued;
                             w.busy = false;
                             w.mutex.unlock();
                         });
    }
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            // Run tests the queue before leaving, so paths still waiting are synced before the
            // join returns. The lock is released first because Run needs it to finish.
            stopping = true;
        }
        wake.notify_all();
        if (thread) {
            thread->join();
            delete thread;
        }
    }

    static Writer& TheWriter();

    void Enqueue(const fs::path& path) {
        {
            std::lock_guard lock(mutex);
            ++queued;
            // Already waiting its turn: that sync will see this content too.
            bool waiting = false;
            for (const Item& item : queue)
                if (item.path == path) waiting = true;
            // A path already waiting adds to the count but gets no second item; the number marks
            // where this item's own coverage begins.
            if (!waiting) queue.push_back(Item{path, queued});
            if (!thread) thread = new std::thread([this] { Run(); });
        }
        wake.notify_all();
    }

    bool Flush() {
        std::unique_lock lock(mutex);
        // Fixed on entry, so saves queued by other threads during the wait do not prolong it.
        const std::uint64_t target = queued;
        done.wait(lock, [&] { return synced >= target || !thread; });
        const bool ok = failures == 0;
        // Failures are reported once: each Flush answers for those recorded since the one before.
        failures = 0;
        return ok;
    }

    std::size_t Pending() {
        std::lock_guard lock(mutex);
        return queue.size() + (busy ? 1 : 0);
    }

    void SetSync(DurableWriter::Sync value) {
        std::lock_guard lock(mutex);
        sync = std::move(value);
    }

private:
    struct Item {
        fs::path path;
        std::uint64_t number; // the Enqueue count when it was queued
    };

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) return; // stopping with nothing left
            Item item = std::move(queue.front());
            // Taken out before the sync, so the same path enqueued meanwhile is queued again, as
            // this sync may miss its new content.
            queue.pop_front();
            busy = true;
            // Every Enqueue up to the next queued item is covered once this one is synced.
            const std::uint64_t covers = queue.empty() ? queued : queue.front().number - 1;
            // Copied so that it can run unlocked. It must not call Flush: `synced` moves only
            // after it returns, so the writer thread would wait for itself.
            DurableWriter::Sync hook = sync;
            lock.unlock();
            std::string error;
            const bool ok =
                hook ? hook(item.path, &error) : DurableWriter::SyncFileAndFolder(item.path, &error);
            if (!ok) Log::Error("[DurableWriter] " + error);
            lock.lock();
            busy = false;
            if (!ok) ++failures;
            // Advances after a failure too, or Flush would never return. With A queued as 1, B as
            // 2 and A again as 3, syncing A covers 1 and syncing B covers 3.
            synced = std::max(synced, covers);
            done.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<Item> queue;
    std::uint64_t queued = 0, synced = 0;
    int failures = 0;
    bool busy = false, stopping = false;
    DurableWriter::Sync sync;
    std::thread* thread = nullptr; // left alone in a forked child
};

// Built on first use; its destructor finishes the queue at normal exit.
Writer& Writer::TheWriter() {
    static Writer writer;
    return writer;
}

Writer& TheWriter() {
    return Writer::TheWriter();
}

} // namespace

bool DurableWriter::SyncFileAndFolder(const fs::path& path, std::string* error) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // The file goes first, and the folder is synced only if that succeeded. A file removed since
    // counts as success, so its folder is still synced.
    return SyncPath(path, O_RDONLY, error) && SyncPath(folder, O_RDONLY | O_DIRECTORY, error);
}

void DurableWriter::Enqueue(const fs::path& path) {
    TheWriter().Enqueue(path);
}

bool DurableWriter::Flush() {
    return TheWriter().Flush();
}

std::size_t DurableWriter::Pending() {
    return TheWriter().Pending();
}

void DurableWriter::SetSyncForTests(Sync sync) {
    TheWriter().SetSync(std::move(sync));
}

} // namespace engine
