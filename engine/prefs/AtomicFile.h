#pragma once
// Crash-safe whole-file writes and the helpers the stores use around them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// When a write is safe against a power cut. Both are safe against a kill once the call returns.
enum class Durability {
    Now,  // waits for the writer thread's queue, then fsyncs the file and the folder in the call
    Later // renamed into place in the call; DurableWriter fsyncs it within a few milliseconds, in order
};

// Writes `bytes` to a fresh temporary file beside `path`, renames it over `path` and makes it durable
// as `durability` says. A crash at any point leaves either the old whole file or the new whole file
// (plus, at worst, a stale temporary that RemoveStaleTempFiles clears). `mode` is the new file's
// permission bits before the umask. On failure the old file is untouched, the temporary is removed and
// `error` says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                     unsigned mode = 0666, Durability durability = Durability::Now);

// Files WriteFileAtomic has replaced in this process.
std::uint64_t FileWriteCount();

// Reads the whole file into `out`. False (and `error`) when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Moves a damaged file aside to the first free name of NAME.corrupt, NAME.corrupt.1, NAME.corrupt.2, ...
// (never over an older copy) and fsyncs the folder. The new path, or empty with `error`.
std::filesystem::path SetAsideDamaged(const std::filesystem::path& path, std::string* error = nullptr);
// SetAsideDamaged, answering only whether the file moved.
bool MoveAside(const std::filesystem::path& path, std::string* error = nullptr);

// Whether a durable file can be written in `folder`: writes and removes a small probe file there.
// False with `error` naming what failed.
bool CheckFolderWritable(const std::filesystem::path& folder, std::string* error = nullptr);

// Removes temporaries that WriteFileAtomic left beside `path` when a process died mid-write.
// Call it only while no other writer of `path` is running (the stores do it when they open).
void RemoveStaleTempFiles(const std::filesystem::path& path);

// Test seam: when set, asked before every WriteFileAtomic and SetAsideDamaged; false makes that call
// fail as a full or read-only disk would. An empty hook removes it.
enum class FileOp { Write, SetAside };
using FileFault = std::function<bool(FileOp op, const std::filesystem::path& path)>;
void SetFileFaultForTests(FileFault fault);

} // namespace engine
