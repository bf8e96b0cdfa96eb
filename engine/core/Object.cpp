/*
 * Maps an index and generation back to a live object: the Object constructor takes a slot, the
 * destructor gives it back, and Ref::get asks Lookup on each use, so references need no notice of
 * a destruction.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace detail {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
std::vector<Slot> slots(1); // slot 0 is never used
std::vector<std::uint32_t> freeSlots;
std::uint32_t nextGeneration = 0; // never reset, so no stale reference can match a new object
} // namespace

std::uint32_t ObjectSlots::Register(Object* object, std::uint32_t& generation) {
    generation = ++nextGeneration;
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index] = Slot{object, generation};
    return index;
}

void ObjectSlots::Release(std::uint32_t index) {
    if (index == 0 || index >= slots.size()) return;
    // Clearing the slot makes old references read null at once, before the slot is reused.
    slots[index] = Slot{};
    freeSlots.push_back(index);
}

Object* ObjectSlots::Lookup(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots.size()) return nullptr;
    const Slot& s = slots[index];
    // If the object with generation 1 leaves slot 1 and generation 2 moves in, a reference holding
    // (1, 1) mismatches and yields null.
    return s.generation == generation ? s.object : nullptr;
}
} // namespace detail

Object::Object() { slot = detail::ObjectSlots::Register(this, generation); }

Object::~Object() { detail::ObjectSlots::Release(slot); }

} // namespace engine
