#include "engine/core/Object.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace detail {
namespace {

constexpr std::uint32_t kChunkBits = 12;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::uint32_t kMaxChunks = 1u << 14; // 64 M slots
constexpr std::uint32_t kLastGeneration = std::numeric_limits<std::uint32_t>::max();

struct Slot {
    std::atomic<Object*> object{nullptr};
    std::atomic<std::uint32_t> generation{0}; // the latest handed out; 0 before first use
};

// Chunks never move once made (nor are freed), so a lookup needs no lock. The chunk list is constant-
// initialised: no constructor runs, so it is ready before any static initialiser makes an object.
constinit std::array<std::atomic<Slot*>, kMaxChunks> chunks{};

struct SlotTable {
    std::mutex mutex; // registration and release
    std::uint32_t used = 1; // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    std::uint32_t nextInstanceId = 0;

    static Slot& At(std::uint32_t index) {
        return chunks[index >> kChunkBits].load(std::memory_order_relaxed)[index & (kChunkSize - 1)];
    }
};

// Made on first use and never destroyed: objects may still be released during static destruction.
SlotTable& Table() {
    static SlotTable* table = new SlotTable;
    return *table;
}

std::uint32_t TakeSlot(SlotTable& t) {
    while (!t.freeSlots.empty()) {
        std::uint32_t index = t.freeSlots.back();
        t.freeSlots.pop_back();
        if (t.At(index).generation.load(std::memory_order_relaxed) != kLastGeneration) return index;
        // Its count is spent: retired for good.
    }
    std::uint32_t index = t.used;
    std::uint32_t chunk = index >> kChunkBits;
    if (chunk >= kMaxChunks) {
        Log::Error("object slot table is full");
        std::abort();
    }
    if (!chunks[chunk].load(std::memory_order_relaxed))
        chunks[chunk].store(new Slot[kChunkSize], std::memory_order_release);
    ++t.used;
    return index;
}

} // namespace

std::uint32_t ObjectSlots::Register(Object* object, std::uint32_t& generation, std::uint32_t& instanceId) {
    SlotTable& t = Table();
    std::lock_guard lock(t.mutex);
    std::uint32_t index = TakeSlot(t);
    Slot& s = t.At(index);
    ENGINE_ASSERT(s.object.load(std::memory_order_relaxed) == nullptr, "a free object slot still holds an object");
    generation = s.generation.load(std::memory_order_relaxed) + 1;
    ENGINE_ASSERT(generation != 0, "object slot generation wrapped to null");
    // Generation first: a reader that sees the new object then sees the new generation too.
    s.generation.store(generation, std::memory_order_release);
    s.object.store(object, std::memory_order_release);
    if (++t.nextInstanceId == 0) ++t.nextInstanceId;
    instanceId = t.nextInstanceId;
    ++t.live;
    return index;
}

void ObjectSlots::Release(std::uint32_t index, const Object* object) {
    SlotTable& t = Table();
    std::lock_guard lock(t.mutex);
    ENGINE_ASSERT(index != 0 && index < t.used, "released an object slot that was never handed out");
    if (index == 0 || index >= t.used) return;
    Slot& s = t.At(index);
    ENGINE_ASSERT(s.object.load(std::memory_order_relaxed) == object, "released an object slot owned by another");
    (void)object;
    s.object.store(nullptr, std::memory_order_release);
    --t.live;
    if (s.generation.load(std::memory_order_relaxed) != kLastGeneration) t.freeSlots.push_back(index);
}

Object* ObjectSlots::Lookup(std::uint32_t index, std::uint32_t generation) {
    // Slot 0 and slots never used hold no object, so generation 0 finds nothing without a test of its own.
    if ((index >> kChunkBits) >= kMaxChunks) return nullptr;
    Slot* chunk = chunks[index >> kChunkBits].load(std::memory_order_acquire);
    if (!chunk) return nullptr;
    Slot& s = chunk[index & (kChunkSize - 1)];
    if (s.generation.load(std::memory_order_acquire) != generation) return nullptr;
    Object* o = s.object.load(std::memory_order_acquire);
    // Released and taken again meanwhile (another thread): the newcomer is not ours.
    if (s.generation.load(std::memory_order_acquire) != generation) return nullptr;
    return o;
}

std::size_t ObjectSlots::LiveCount() {
    SlotTable& t = Table();
    std::lock_guard lock(t.mutex);
    return t.live;
}

void ObjectSlots::SetFreeSlotGeneration(std::uint32_t index, std::uint32_t generation) {
    SlotTable& t = Table();
    std::lock_guard lock(t.mutex);
    if (index == 0 || index >= t.used) return;
    Slot& s = t.At(index);
    ENGINE_ASSERT(s.object.load(std::memory_order_relaxed) == nullptr, "only a free slot may be aged");
    s.generation.store(generation, std::memory_order_release);
}

} // namespace detail

Object::Object() { slot = detail::ObjectSlots::Register(this, generation, instanceId); }

Object::~Object() { detail::ObjectSlots::Release(slot, this); }

} // namespace engine
