#pragma once
// Multicast callback list. Keeps subscription order, invokes the list as it stood when the raise began,
// and removes a subscription by token, by (object, member function) or by plain function.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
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
} // namespace detail

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Add(Callback cb) { return Push(std::move(cb), {}); }
    template <class C> EventToken Add(C* object, void (C::*member)(Args...)) {
        return Push([object, member](Args... a) { (object->*member)(a...); },
                    detail::CallbackKey::Of(object, member));
    }
    EventToken Add(void (*fn)(Args...)) { return Push(fn, detail::CallbackKey::Of(nullptr, fn)); }

    EventToken operator+=(Callback cb) { return Add(std::move(cb)); }

    // Delegates (engine/core/Delegate.h) subscribe under their own identity.
    template <class D>
        requires requires(const D& d) { d.Key(); d.Function(); }
    EventToken AddDelegate(const D& d) {
        return Push(d.Function(), d.Key());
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
        Mutate([object](List& list) {
            std::erase_if(list, [object](const Entry& e) { return !e.key.Empty() && e.key.object == object; });
        });
    }
    void Clear() { entries.reset(); }

    bool HasListeners() const { return entries && !entries->empty(); }
    std::size_t Count() const { return entries ? entries->size() : 0; }
    explicit operator bool() const { return HasListeners(); }

    void Invoke(Args... args) const {
        auto snapshot = entries; // the list as it stood at the raise
        if (!snapshot) return;
        for (const auto& e : *snapshot) e.callback(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        detail::CallbackKey key;
        Callback callback;
    };
    using List = std::vector<Entry>;

    EventToken Push(Callback cb, detail::CallbackKey key) {
        EventToken token = detail::NextEventToken();
        Mutate([&](List& list) { list.push_back(Entry{token, key, std::move(cb)}); });
        return token;
    }
    template <class Pred> bool RemoveLast(Pred pred) {
        if (!entries) return false;
        for (std::size_t i = entries->size(); i-- > 0;) {
            if (pred((*entries)[i])) {
                Mutate([i](List& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); });
                return true;
            }
        }
        return false;
    }
    // Copy on write: a raise in progress keeps iterating the list it started with.
    template <class F> void Mutate(F f) {
        auto next = entries ? std::make_shared<List>(*entries) : std::make_shared<List>();
        f(*next);
        entries = std::move(next);
    }

    std::shared_ptr<const List> entries;
};

} // namespace engine
