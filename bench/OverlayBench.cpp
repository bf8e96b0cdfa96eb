// Cost of the command-line overlays (--profile, --remote-config) by member count: reading the file and
// laying it over the defaults must stay linear, so 80,000 keys cost about eight times 10,000.
#include "BenchFolder.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fstream>

namespace {

// An overlay file of `keys` members, half of them objects (merged member by member into the profile).
std::filesystem::path WriteOverlay(const std::filesystem::path& folder, long keys) {
    const auto file = folder / fmt::format("overlay-{}.json", keys);
    std::ofstream out(file);
    out << "{\"network\": true";
    for (long i = 0; i < keys; ++i) {
        if (i % 2)
            out << fmt::format(",\n\"key_{}\": {{\"value\": {}, \"on\": true}}", i, i);
        else
            out << fmt::format(",\n\"key_{}\": \"text {}\"", i, i);
    }
    out << "}\n";
    return file;
}

void BM_ProfileOverlay(benchmark::State& state) {
    bench::BenchFolder folder(bench::Where::Memory);
    const auto file = WriteOverlay(folder.path, state.range(0));
    for (auto _ : state) {
        std::string error;
        if (!platform::DeviceProfile::Load(file, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(platform::DeviceProfile::Get().size());
    }
    platform::DeviceProfile::Reset();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProfileOverlay)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_RemoteConfigOverlay(benchmark::State& state) {
    bench::BenchFolder folder(bench::Where::Memory);
    const auto file = WriteOverlay(folder.path, state.range(0));
    for (auto _ : state) {
        platform::RemoteValues::Reset();
        std::string error;
        if (!platform::RemoteValues::LoadOverlay(file, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(platform::RemoteValues::Get().size());
    }
    platform::RemoteValues::Reset();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoteConfigOverlay)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace
