#pragma once
// A disk double for DurableWriter: records each sync in order and, while held, blocks the writer thread
// in the sync until released, as a busy disk would.
#include "engine/prefs/DurableWriter.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace prefstest {

class SlowDisk {
public:
    explicit SlowDisk(bool held = false) : held(held) {
        engine::DurableWriter::Flush();
        engine::DurableWriter::SetSyncForTests([this](const std::filesystem::path& path, std::string* error) {
            std::unique_lock lock(mutex);
            ++entered;
            changed.notify_all();
            changed.wait(lock, [&] { return !this->held; });
            log.push_back("sync " + path.filename().string());
            return engine::DurableWriter::SyncFileAndFolder(path, error);
        });
    }
    ~SlowDisk() {
        Release();
        engine::DurableWriter::Flush();
        engine::DurableWriter::SetSyncForTests({});
    }
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    void Release() {
        std::lock_guard lock(mutex);
        held = false;
        changed.notify_all();
    }
    // Blocks until the writer thread has entered `n` syncs in all.
    void WaitEntered(int n) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered >= n; });
    }
    int Entered() {
        std::lock_guard lock(mutex);
        return entered;
    }
    // Adds a main-thread event to the same log.
    void Note(std::string what) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(what));
    }
    std::vector<std::string> Log() {
        std::lock_guard lock(mutex);
        return log;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool held;
    int entered = 0;
    std::vector<std::string> log;
};

} // namespace prefstest
