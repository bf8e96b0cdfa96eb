#pragma once
// The writer thread that makes renamed files durable against a power cut, off the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Takes the paths of files already written and renamed into place (safe against a kill) and, in the
// order queued, fsyncs each file (reopened by path, so a file renamed over again is synced at its
// newest content) and its folder. A path queued again before its turn is synced once, at the earlier
// place in the queue.
class DurableWriter {
public:
    // Queues `path`; returns at once. The writer thread starts on first use.
    static void Enqueue(const std::filesystem::path& path);
    // Waits until every path queued before the call is synced. False when any sync since the last
    // Flush failed (each failure is logged as it happens).
    static bool Flush();
    // Paths queued and not yet synced.
    static std::size_t Pending();

    // Test seam: replaces the sync of one file and its folder (run on the writer thread). A slow disk
    // double blocks in it. An empty function restores the real sync. Flush first when swapping.
    using Sync = std::function<bool(const std::filesystem::path& path, std::string* error)>;
    static void SetSyncForTests(Sync sync);

    // The real sync: fsync of the file reopened by path, then of its folder.
    static bool SyncFileAndFolder(const std::filesystem::path& path, std::string* error);
};

} // namespace engine
