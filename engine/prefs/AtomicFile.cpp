/*
 * Replaces whole files by writing a temporary beside the target and renaming it into place, and
 * moves damaged files aside under names not yet taken. A write with Durability::Now drains
 * DurableWriter's queue, syncs the temporary before the rename and syncs the folder after it;
 * Later renames straight away and queues the path for DurableWriter. Failures go through Fail,
 * which fills the caller's optional error text. The test hook, guarded by faultMutex, and two
 * atomic counters are the state kept between calls.
 */
#include "engine/prefs/AtomicFile.h"

#include "engine/prefs/DurableWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Returns false so that a failing caller can report and leave in one statement; a null `error`
// drops the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string ErrnoText(int code) {
    return std::system_category().message(code);
}

// A bare name such as save.dat has an empty parent, which cannot be opened as a folder, so it
// becomes ".".
fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Shared by WriteFileAtomic and RemoveStaleTempFiles so that the cleanup matches the names the
// writer makes: save.dat gives .save.dat.tmp-.
std::string TempPrefix(const fs::path& path) {
    std::string prefix(".");
    prefix += path.filename().string();
    prefix += ".tmp-";
    return prefix;
}

// Keeps the rename (or the unlink) itself across a power cut.
bool SyncFolder(const fs::path& folder, std::string* error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, fmt::format("cannot open folder {}: {}", folder.string(), ErrnoText(errno)));
    int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    int code = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is as safe there as it can be.
    if (rc != 0 && code != EINVAL && code != ENOTSUP)
        return Fail(error, fmt::format("cannot sync folder {}: {}", folder.string(), ErrnoText(code)));
    return true;
}

// One write may take fewer bytes than asked: with 4 of 10 written, the loop goes on at offset 4
// with 6 left. EINTR is retried; on false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::atomic<std::uint64_t> writes{0};

std::mutex faultMutex;
FileFault fault;

// The seam's answer for one call: true lets it go on.
bool Allowed(FileOp op, const fs::path& path) {
    // The hook is copied under the lock and called outside it, so it may itself call
    // SetFileFaultForTests without deadlocking.
    FileFault hook;
    {
        std::lock_guard lock(faultMutex);
        hook = fault;
    }
    return !hook || hook(op, path);
}

} // namespace

void SetFileFaultForTests(FileFault hook) {
    std::lock_guard lock(faultMutex);
    fault = std::move(hook);
}

std::uint64_t FileWriteCount() {
    return writes.load();
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error, unsigned mode,
                     Durability durability) {
    // Shared by all threads, so concurrent writers here draw different numbers; the process id
    // keeps other processes apart. Process 4711 drawing 0 for save.dat makes .save.dat.tmp-4711-0.
    static std::atomic<unsigned> counter{0};
    const fs::path folder = FolderOf(path);
    const std::string prefix = TempPrefix(path);
    if (!Allowed(FileOp::Write, path))
        return Fail(error, fmt::format("cannot write {}: the write was refused", path.string()));
    const bool now = durability == Durability::Now;
    // Saves queued before this one reach the disk first.
    if (now) DurableWriter::Flush();

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / fmt::format("{}{}-{}", prefix, ::getpid(), counter.fetch_add(1));
        // O_EXCL refuses a name that exists, so a leftover is never reused: EEXIST draws the next
        // number, and other errors end the call.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST)
            return Fail(error, fmt::format("cannot create {}: {}", temp.string(), ErrnoText(errno)));
    }
    if (fd < 0) return Fail(error, fmt::format("cannot find a free temporary name beside {}", path.string()));

    auto abandon = [&](const char* step) {
        // Read first, because the close and unlink below can change errno before the message is
        // built.
        int code = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, fmt::format("cannot {} {}: {}", step, path.string(), ErrnoText(code)));
    };
    if (!WriteAll(fd, bytes)) return abandon("write");
    // Must come before the rename; otherwise a power cut could leave the new name in place without
    // its full content.
    if (now && ::fsync(fd) != 0) return abandon("sync");
    int rc = ::close(fd);
    // Tells abandon that the descriptor is gone; a second close could hit a file another thread
    // has just opened under the same number.
    fd = -1;
    if (rc != 0) return abandon("close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("replace");
    // Counts the replacement itself, whether its sync is done below or left to DurableWriter.
    writes.fetch_add(1);
    if (!now) {
        DurableWriter::Enqueue(path);
        return true;
    }
    return SyncFolder(folder, error);
}

bool ReadWholeFile(const fs::path& path, std::string& out, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(error, fmt::format("cannot open {}: {}", path.string(), ErrnoText(errno)));
    std::string data;
    struct stat info {};
    // Only a hint that saves reallocations: the loop reads until end of file, so a wrong or zero
    // size still gives the full content.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) data.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return Fail(error, fmt::format("cannot read {}: {}", path.string(), ErrnoText(code)));
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // `out` is assigned only after the last read, so a failed call leaves the caller's string as
    // it was.
    out = std::move(data);
    return true;
}

fs::path SetAsideDamaged(const fs::path& path, std::string* error) {
    auto fail = [&](std::string text) {
        Fail(error, std::move(text));
        return fs::path();
    };
    if (!Allowed(FileOp::SetAside, path))
        return fail(fmt::format("cannot move {} aside: the move was refused", path.string()));
    // Tries save.dat.corrupt, then save.dat.corrupt.1, and so on; a name already taken (EEXIST)
    // moves on to the next, and other errors give up.
    for (unsigned n = 0; n < 100000; ++n) {
        fs::path aside = path;
        aside += n == 0 ? std::string(".corrupt") : fmt::format(".corrupt.{}", n);
        // Never over an older copy: that one may hold what the player lost the time before.
        int rc = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // The file system cannot refuse a replacement itself; a race here loses at worst a copy.
            std::error_code ec;
            // symlink_status does not follow links, so a dangling link counts as a taken name too.
            if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
            rc = ::rename(path.c_str(), aside.c_str());
        }
        if (rc == 0) {
            // The file has moved either way; a folder that cannot be synced only risks the rename.
            SyncFolder(FolderOf(path), nullptr);
            return aside;
        }
        if (errno != EEXIST)
            return fail(fmt::format("cannot move {} aside to {}: {}", path.string(), aside.string(),
                                    ErrnoText(errno)));
    }
    return fail(fmt::format("cannot move {} aside: no free name", path.string()));
}

bool MoveAside(const fs::path& path, std::string* error) {
    return !SetAsideDamaged(path, error).empty();
}

bool CheckFolderWritable(const fs::path& folder, std::string* error) {
    const fs::path probe = folder / ".write-check";
    std::string why;
    // Uses the default Durability::Now, so the check also covers syncing the file and the folder,
    // and waits for saves queued earlier.
    if (!WriteFileAtomic(probe, "ok\n", &why)) return Fail(error, why);
    std::error_code ec;
    // remove returns false without an error code when the probe is already gone, which counts as
    // success.
    if (!fs::remove(probe, ec) && ec)
        return Fail(error, fmt::format("cannot remove {}: {}", probe.string(), ec.message()));
    return true;
}

void RemoveStaleTempFiles(const fs::path& path) {
    const std::string prefix = TempPrefix(path);
    std::error_code ec;
    // Best effort: a folder that cannot be listed ends the loop, and a file that cannot be removed
    // is skipped, both without a report.
    for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

} // namespace engine
