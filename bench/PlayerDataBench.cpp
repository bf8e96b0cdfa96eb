// One gold grant with its durable inventory save, the way every coin the player earns is kept. In a
// memory-backed folder this is the game's own cost (goal: median <= 0.5 ms); on the local disk it adds
// the file's creation and rename (the writer thread fsyncs outside the call).
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "game/meta/PlayerData.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

namespace {

using bench::BenchFolder;
using bench::Where;

void AddGoldAndSave(benchmark::State& state, Where where) {
    BenchFolder folder(where);
    engine::Runtime::Install();
    engine::Engine::Reset();
    engine::Runtime::UseDataFolder(folder.path);
    PlayerData* player = PlayerData::Instance();
    player->Init();
    for (EItem item : {EItem::BOOSTER_1, EItem::BOOSTER_2, EItem::BOOSTER_3, EItem::BOOSTER_4, EItem::TICKET})
        player->AddItem(item, 3);
    for (auto _ : state)
        player->AddItem(EItem::GOLD, 10, "bench");
    state.SetLabel(bench::Describe(folder.path));
    engine::Runtime::ReleaseDataFolder();
    engine::Engine::Reset();
}

} // namespace

BENCHMARK_CAPTURE(AddGoldAndSave, memory, Where::Memory)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(AddGoldAndSave, disk, Where::Disk)->Unit(benchmark::kMicrosecond)->UseRealTime();
