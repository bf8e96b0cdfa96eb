// Cost of one write-through save: set one key, then save a 200-key store durably. In a memory-backed
// folder this is the store's own cost (goal: median <= 0.5 ms for the enciphered store); on the local
// disk it adds the file's creation and rename (the writer thread fsyncs outside the call).
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using bench::BenchFolder;
using bench::Describe;
using bench::Where;

constexpr int kStoreKeys = 200;

// A store of the game's shape: counters, a few large numbers, and record texts.
template <class Store> void Fill(Store& store) {
    for (int k = 0; k < kStoreKeys; ++k) {
        const std::string key = fmt::format("PREF_KEY_{}", k);
        if (k % 4 == 0)
            store.SetString(key, fmt::format(R"({{"id":{},"items":[1,2,3],"name":"entry {}"}})", k, k));
        else
            store.SetInt(key, k * 37);
    }
}

void SecureSetAndFlush(benchmark::State& state, Where where) {
    BenchFolder folder(where);
    std::string error;
    auto store = engine::SecurePrefsStore::Open(folder.path, std::nullopt, &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    Fill(*store);
    for (int k = 0; k < kStoreKeys; k += 8)
        store->SetLong(fmt::format("PREF_KEY_{}", k + 1), 1LL << 40);
    store->Flush();
    std::int32_t value = 0;
    for (auto _ : state) {
        store->SetInt("PREF_KEY_101", ++value);
        if (!store->Flush()) state.SkipWithError("flush failed");
    }
    state.SetLabel(Describe(folder.path));
}

void PlainSetAndSave(benchmark::State& state, Where where) {
    BenchFolder folder(where);
    engine::PlainPrefsStore store(folder.path);
    Fill(store);
    for (int k = 0; k < kStoreKeys; k += 8)
        store.SetFloat(fmt::format("PREF_KEY_{}", k + 1), 0.25f * k);
    store.Save();
    std::int32_t value = 0;
    for (auto _ : state) {
        store.SetInt("PREF_KEY_101", ++value);
        if (!store.Save()) state.SkipWithError("save failed");
    }
    state.SetLabel(Describe(folder.path));
}

} // namespace

BENCHMARK_CAPTURE(SecureSetAndFlush, memory, Where::Memory)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(SecureSetAndFlush, disk, Where::Disk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainSetAndSave, memory, Where::Memory)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainSetAndSave, disk, Where::Disk)->Unit(benchmark::kMicrosecond)->UseRealTime();
