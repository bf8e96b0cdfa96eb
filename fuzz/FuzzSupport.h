#pragma once
// What the fuzz targets share: one temporary data folder for the process, emptied before each input,
// a clean engine over it (static state reset, manual clock, silent log), and the fixed test key.
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

namespace fs = std::filesystem;

// Made once per process under $GAME_FUZZ_DIR, else in memory when /dev/shm is there (saves fsync), and
// removed at a normal exit (a crash leaves it: scripts/fuzz removes its GAME_FUZZ_DIR).
inline const fs::path& ProcessFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        const char* chosen = std::getenv("GAME_FUZZ_DIR");
        const fs::path base = chosen && *chosen                    ? fs::path(chosen)
                              : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                                 : fs::temp_directory_path();
        std::string pattern = (base / "gamefuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: mkdtemp");
            std::abort();
        }
        return fs::path(pattern);
    }();
    static const bool removeAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(ProcessFolder(), ec);
        });
        return true;
    }();
    (void)removeAtExit;
    return folder;
}

// The data folder of the current input.
inline fs::path DataDir() { return ProcessFolder() / "data"; }

inline void WriteBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Files in the data folder whose name starts with `prefix` (set-aside copies, say).
inline int CountFiles(const std::string& prefix) {
    int n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(DataDir(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

// A fault the sanitizers cannot see (a saved file the game cannot read back): stop with a message.
inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

// A clean engine over an empty data folder; the stores are not opened (each target opens what it reads).
inline void FreshEngine() {
    static const bool installed = [] {
        engine::Runtime::Install();
        return true;
    }();
    (void)installed;
    engine::Runtime::ReleaseDataFolder();
    engine::Engine::Reset();
    engine::Log::SetSink([](const engine::LogLine&) {});
    engine::Clock::SetManual(engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc));
    engine::Clock::SetFixedOffset(engine::TimeSpan(0, 0, 0));
    std::error_code ec;
    fs::remove_all(DataDir(), ec);
    fs::create_directories(DataDir());
    engine::DataFolder::Set(DataDir());
}

// The enciphered store's key in the fuzz targets (and in the seeds of fuzz/corpus/secure_prefs).
inline constexpr std::array<unsigned char, 32> kTestKey = {
    0x66, 0x75, 0x7a, 0x7a, 0x2d, 0x74, 0x65, 0x73, 0x74, 0x2d, 0x6b, 0x65, 0x79, 0x2d, 0x30, 0x31,
    0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

// The key file, outside the data folder so a damaged-store path never touches it.
inline const fs::path& TestKeyFile() {
    static const fs::path file = [] {
        fs::path p = ProcessFolder() / "test.key";
        WriteBytes(p, kTestKey.data(), kTestKey.size());
        return p;
    }();
    return file;
}

} // namespace fuzz
