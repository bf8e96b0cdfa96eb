#pragma once
// Crash-safe whole-file writes and the helpers the stores use around them.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a fresh temporary file beside `path`, fsyncs it, renames it over `path` and fsyncs
// the folder. A crash at any point leaves either the old whole file or the new whole file (plus, at
// worst, a stale temporary that RemoveStaleTempFiles clears). `mode` is the new file's permission bits
// before the umask. On failure the old file is untouched, the temporary is removed and `error` says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                     unsigned mode = 0666);

// Reads the whole file into `out`. False (and `error`) when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Renames a damaged file to its name + ".corrupt", replacing an older one, and fsyncs the folder.
bool MoveAside(const std::filesystem::path& path, std::string* error = nullptr);

// The name a damaged file is moved to.
std::filesystem::path CorruptPathFor(const std::filesystem::path& path);

// Removes temporaries that WriteFileAtomic left beside `path` when a process died mid-write.
// Call it only while no other writer of `path` is running (the stores do it when they open).
void RemoveStaleTempFiles(const std::filesystem::path& path);

} // namespace engine
