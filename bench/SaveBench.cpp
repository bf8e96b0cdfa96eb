// What a save costs the main thread now that the writer thread fsyncs: one gold grant with a 1,000-entry
// inventory (goal: median <= 100 us), beside the disk's durable-write floor for the
// same bytes (the old cost of every save), and the files the first and the second start-up write.
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/content/Catalog.h"
#include "engine/core/Scene.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DurableWriter.h"
#include "engine/prefs/SecurePrefs.h"
#include "game/meta/PlayerData.h"

#include "BenchFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using bench::BenchFolder;
using bench::Where;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 1000;

double Median(std::vector<double>& us) {
    if (us.empty()) return 0.0;
    std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
    return us[us.size() / 2];
}

double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void GoldGrantSave(benchmark::State& state, Where where) {
    BenchFolder folder(where);
    engine::Runtime::Install();
    engine::Engine::Reset();
    engine::Runtime::UseDataFolder(folder.path);
    PlayerData* player = PlayerData::Instance();
    player->Init();
    for (int i = 0; i < kEntries; ++i)
        player->inventory.AddItem(static_cast<EItem>(1 + i % 5), i / 5, 1);
    player->SaveInventory();
    engine::DurableWriter::Flush();

    // One grant per frame: the writer has synced the previous save before the next (outside the time).
    std::vector<double> save, busy;
    for (auto _ : state) {
        const auto start = Clock::now();
        player->AddItem(EItem::GOLD, 10, "bench");
        save.push_back(MicrosSince(start));
        engine::DurableWriter::Flush();
    }
    // Grants back to back: each save meets the previous one's fsync on the same disk.
    for (int i = 0; i < 200; ++i) {
        const auto start = Clock::now();
        player->AddItem(EItem::GOLD, 10, "bench");
        busy.push_back(MicrosSince(start));
    }
    engine::DurableWriter::Flush();

    // The floor: the same bytes written durably in the call, as every save did before.
    const auto file = folder.path / engine::SecurePrefsStore::kFileName;
    std::string bytes;
    engine::ReadWholeFile(file, bytes);
    std::vector<double> floor;
    for (int i = 0; i < 50; ++i) {
        const auto start = Clock::now();
        engine::WriteFileAtomic(folder.path / "floor.dat", bytes);
        floor.push_back(MicrosSince(start));
    }
    const double saveMedian = Median(save), floorMedian = Median(floor);
    state.counters["save_median_us"] = saveMedian;
    state.counters["back_to_back_median_us"] = Median(busy);
    state.counters["durable_floor_us"] = floorMedian;
    state.counters["floor_over_save"] = saveMedian > 0 ? floorMedian / saveMedian : 0.0;
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.SetLabel(bench::Describe(folder.path));
    engine::Runtime::ReleaseDataFolder();
    engine::Engine::Reset();
}

// The game's start-up in a fresh data folder, twice: the files written by each.
void StartUpWrites(benchmark::State& state) {
    BenchFolder folder(Where::Disk);
    engine::Runtime::Install();
    auto start = [&] {
        engine::Engine::Reset();
        engine::Runtime::UseDataFolder(folder.path);
        const auto before = engine::FileWriteCount();
        engine::Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content");
        engine::SceneManager::LoadSceneAsync("Boot", engine::LoadSceneMode::Single);
        engine::Engine::Get().StepFrames(120, 1.0f / 60.0f);
        engine::Engine::Get().ApplicationQuit();
        return engine::FileWriteCount() - before;
    };
    std::uint64_t first = 0, second = 0;
    for (auto _ : state) {
        first = start();
        second = start();
        state.PauseTiming();
        engine::Runtime::ReleaseDataFolder();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path, ec))
            std::filesystem::remove_all(entry.path(), ec);
        state.ResumeTiming();
    }
    state.counters["first_start_writes"] = static_cast<double>(first);
    state.counters["second_start_writes"] = static_cast<double>(second);
    engine::Engine::Reset();
}

} // namespace

BENCHMARK_CAPTURE(GoldGrantSave, memory, Where::Memory)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(GoldGrantSave, disk, Where::Disk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(StartUpWrites)->Unit(benchmark::kMillisecond)->Iterations(1);
