#pragma once
// Base of everything the engine owns, and the weak reference that game code keeps to it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Slot table behind weak references: a stale reference finds another generation and reads as null. Each
// slot counts its own generations and is retired before its count would wrap to 0 (the null value), so
// a slot never hands out a generation twice. Objects register and release on the main thread; lookups
// are safe from any thread.
struct ObjectSlots {
    // Takes a slot for `object`; `generation` receives the slot's new generation, `instanceId` a number
    // that grows with every object made.
    static std::uint32_t Register(Object* object, std::uint32_t& generation, std::uint32_t& instanceId);
    static void Release(std::uint32_t index, const Object* object);
    static Object* Lookup(std::uint32_t index, std::uint32_t generation);
    // Slots holding an object now.
    static std::size_t LiveCount();
    // Tests: sets the last generation of a free slot, to reach the end of its count quickly.
    static void SetFreeSlotGeneration(std::uint32_t index, std::uint32_t generation);
};
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return static_cast<int>(instanceId); }
    const std::string& name() const { return objectName; }
    virtual void SetName(std::string n) { objectName = std::move(n); }

    // True once Destroy was asked for (the object stays alive until the end of the frame).
    bool IsDestroying() const { return destroying; }

    std::uint32_t SlotIndex() const { return slot; }
    std::uint32_t SlotGeneration() const { return generation; }

protected:
    std::string objectName;

private:
    friend class Engine;
    friend class GameObject;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    std::uint32_t instanceId = 0;
    bool destroying = false;
};

// Weak reference to an engine object: tests false once the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }
    Ref& operator=(T* object) {
        Assign(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        index = generation = 0;
        return *this;
    }

    T* get() const {
        if (generation == 0) return nullptr;
        Object* o = detail::ObjectSlots::Lookup(index, generation);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Whether this reference was ever set, alive or not (a destroyed target still "is something").
    bool WasAssigned() const { return generation != 0; }

    template <class U> bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Assign(T* object) {
        if (object) {
            const Object* base = object;
            index = base->SlotIndex();
            generation = base->SlotGeneration();
        } else {
            index = generation = 0;
        }
    }
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

// The engine's null test: a null pointer or a destroyed object.
inline bool IsAlive(const Object* o) { return o != nullptr; }
template <class T> bool IsAlive(const Ref<T>& r) { return static_cast<bool>(r); }

} // namespace engine
