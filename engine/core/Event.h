#pragma once
// Multicast callback list. Keeps subscription order, invokes the list as it stood when the raise began,
// and removes a subscription by token, by (object, member function) or by plain function. Listeners may
// be added and removed from any thread (the list is an immutable copy swapped in atomically); a raise
// runs on the thread that raises. A subscription whose receiver is an engine object holds it weakly: it
// is never called once the receiver is destroyed, and drops out of the list.
#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

namespace detail {
// Identity of a bound callback, so `Remove(obj, &C::M)` finds what `Add(obj, &C::M)` put in.
struct CallbackKey {
    const void* object = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    std::size_t memberSize = 0;
    bool Empty() const { return object == nullptr && memberSize == 0; }
    bool operator==(const CallbackKey& o) const {
        return object == o.object && memberSize == o.memberSize && std::memcmp(member, o.member, memberSize) == 0;
    }
    template <class M> static CallbackKey Of(const void* object, M member) {
        static_assert(sizeof(M) <= sizeof(CallbackKey::member));
        CallbackKey k;
        k.object = object;
        k.memberSize = sizeof(M);
        std::memcpy(k.member, &member, sizeof(M));
        return k;
    }
};
EventToken NextEventToken();

// A receiver that is an engine object, held weakly; unset for any other receiver.
template <class C> Ref<Object> WeakReceiver(C* object) {
    if constexpr (std::is_base_of_v<Object, C>)
        return Ref<Object>(object);
    else
        return Ref<Object>();
}
inline bool ReceiverGone(const Ref<Object>& receiver) { return receiver.WasAssigned() && !receiver; }
} // namespace detail

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) : entries(other.entries.load()) {}
    Event(Event&& other) noexcept : entries(other.entries.exchange(nullptr)) {}
    Event& operator=(const Event& other) {
        if (this != &other) entries.store(other.entries.load());
        return *this;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) entries.store(other.entries.exchange(nullptr));
        return *this;
    }

    EventToken Add(Callback cb) { return Push(std::move(cb), {}, {}); }
    template <class C> EventToken Add(C* object, void (C::*member)(Args...)) {
        return Push([object, member](Args... a) { (object->*member)(a...); },
                    detail::CallbackKey::Of(object, member), detail::WeakReceiver(object));
    }
    EventToken Add(void (*fn)(Args...)) { return Push(fn, detail::CallbackKey::Of(nullptr, fn), {}); }

    EventToken operator+=(Callback cb) { return Add(std::move(cb)); }

    // Delegates (engine/core/Delegate.h) subscribe under their own identity, and weakly when bound to an
    // engine object.
    template <class D>
        requires requires(const D& d) { d.Key(); d.Function(); }
    EventToken AddDelegate(const D& d) {
        Ref<Object> receiver;
        if constexpr (requires { d.Receiver(); }) receiver = d.Receiver();
        return Push(d.Function(), d.Key(), receiver);
    }
    template <class D>
        requires requires(const D& d) { d.Key(); }
    bool RemoveDelegate(const D& d) {
        return RemoveLast([&d](const Entry& e) { return e.key == d.Key(); });
    }

    // Each removal takes out the last matching subscription; removing something absent changes nothing.
    bool Remove(EventToken token) {
        return RemoveLast([token](const Entry& e) { return e.token == token; });
    }
    template <class C> bool Remove(C* object, void (C::*member)(Args...)) {
        auto key = detail::CallbackKey::Of(object, member);
        return RemoveLast([&key](const Entry& e) { return e.key == key; });
    }
    bool Remove(void (*fn)(Args...)) {
        auto key = detail::CallbackKey::Of(nullptr, fn);
        return RemoveLast([&key](const Entry& e) { return e.key == key; });
    }
    // Removes every subscription bound to `object`.
    void RemoveAll(const void* object) {
        Replace([object](List& list, std::size_t) {
            return std::erase_if(list, [object](const Entry& e) { return !e.key.Empty() && e.key.object == object; }) >
                   0;
        });
    }
    void Clear() { entries.store(nullptr); }

    bool HasListeners() const {
        auto snapshot = entries.load();
        return snapshot && std::any_of(snapshot->begin(), snapshot->end(), [](const Entry& e) { return e.Alive(); });
    }
    std::size_t Count() const {
        auto snapshot = entries.load();
        if (!snapshot) return 0;
        auto live = static_cast<std::size_t>(
            std::count_if(snapshot->begin(), snapshot->end(), [](const Entry& e) { return e.Alive(); }));
        if (live != snapshot->size()) Prune();
        return live;
    }
    explicit operator bool() const { return HasListeners(); }

    void Invoke(Args... args) const {
        auto snapshot = entries.load(); // the list as it stood at the raise
        if (!snapshot) return;
        bool sawDead = false;
        for (const auto& e : *snapshot) {
            // Tested at each call: an earlier listener may have destroyed this one's receiver.
            if (!e.Alive()) {
                sawDead = true;
                continue;
            }
            (*e.callback)(args...);
        }
        if (sawDead) Prune();
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        detail::CallbackKey key;
        Ref<Object> receiver;
        std::shared_ptr<const Callback> callback; // shared, so copying the list copies no callable
        bool Alive() const { return !detail::ReceiverGone(receiver); }
    };
    using List = std::vector<Entry>;

    EventToken Push(Callback cb, detail::CallbackKey key, Ref<Object> receiver) {
        EventToken token = detail::NextEventToken();
        Entry entry{token, key, receiver, std::make_shared<const Callback>(std::move(cb))};
        Replace([&entry](List& list, std::size_t) {
            list.push_back(entry);
            return true;
        });
        return token;
    }
    template <class Pred> bool RemoveLast(Pred pred) {
        return Replace([&pred](List& list, std::size_t) {
            for (std::size_t i = list.size(); i-- > 0;) {
                if (pred(list[i])) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
            }
            return false;
        });
    }
    // Drops subscriptions whose receiver is gone.
    void Prune() const {
        Replace([](List& list, std::size_t before) { return list.size() != before; });
    }
    // Copy on write with compare-and-swap: `change` edits a copy of the current list (its dead
    // subscriptions already left out; `before` is the current size) and answers whether to store it. When
    // another thread swapped in a list meanwhile, the change is made again on that one. A raise in progress
    // keeps the list it started with.
    template <class F> bool Replace(F change) const {
        std::shared_ptr<const List> current = entries.load();
        for (;;) {
            auto next = std::make_shared<List>();
            std::size_t before = 0;
            if (current) {
                before = current->size();
                next->reserve(before + 1);
                for (const Entry& e : *current)
                    if (e.Alive()) next->push_back(e);
            }
            if (!change(*next, before)) return false;
            if (entries.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return true;
        }
    }

    mutable std::atomic<std::shared_ptr<const List>> entries;
};

} // namespace engine
