/*
 * Chooses a base folder by the kind of file system asked for, creates a uniquely named folder in
 * it and deletes the whole tree when the owner goes out of scope. The label is worked out from the
 * folder actually made, so it also tells the truth when a fallback base was used.
 */
#pragma once
// A fresh data folder for one benchmark, on memory-backed storage or on the local disk, removed
// afterwards.
#include <filesystem>
#include <fmt/format.h>
#include <linux/magic.h>
#include <string>
#include <sys/vfs.h>
#include <system_error>
#include <unistd.h>

namespace bench {

enum class Where { Memory, Disk };

// A failed statfs counts as not memory-backed.
inline bool IsMemoryBacked(const std::filesystem::path& folder) {
    struct statfs info {};
    return ::statfs(folder.c_str(), &info) == 0 && (info.f_type == TMPFS_MAGIC || info.f_type == RAMFS_MAGIC);
}

inline std::filesystem::path BaseFolder(Where where) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (where == Where::Memory)
        return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // On many systems /tmp is itself a tmpfs, which would hide the cost of fsync, so the
    // executable's own folder is used then.
    if (!IsMemoryBacked("/tmp")) return "/tmp";
    return fs::read_symlink("/proc/self/exe", ec).parent_path(); // the build folder
}

// "<base> (memory|disk)", for the benchmark's label.
inline std::string Describe(const std::filesystem::path& folder) {
    return fmt::format("{} ({})", folder.parent_path().string(), IsMemoryBacked(folder) ? "memory" : "disk");
}

class BenchFolder {
public:
    explicit BenchFolder(Where where) {
        std::string pattern = (BaseFolder(where) / "bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place. On failure path stays empty, and the
        // destructor then removes nothing.
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::filesystem::path path;
};

} // namespace bench
