#pragma once
// A callable with an identity, so it can be removed again by the value that added it. A delegate bound
// to (object, member function) or to a plain function equals every other delegate bound the same way; a
// delegate made from a lambda equals only its own copies.
#include "engine/core/Event.h"

#include <functional>
#include <memory>

namespace engine {

template <class... Args> class Delegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_pointer_v<std::decay_t<F>>>>
    Delegate(F f) : fn(std::move(f)), key(detail::CallbackKey::Of(nullptr, detail::NextEventToken())) {}
    Delegate(void (*f)(Args...)) {
        if (f) {
            fn = f;
            key = detail::CallbackKey::Of(nullptr, f);
        }
    }
    // Bound to an engine object, the delegate holds it weakly and does nothing once it is destroyed.
    template <class C> Delegate(C* object, void (C::*member)(Args...)) {
        receiver = detail::WeakReceiver(object);
        if (receiver.WasAssigned())
            fn = [weak = receiver, object, member](Args... a) {
                if (weak) (object->*member)(a...);
            };
        else
            fn = [object, member](Args... a) { (object->*member)(a...); };
        key = detail::CallbackKey::Of(object, member);
    }

    void operator()(Args... args) const {
        if (fn) fn(args...);
    }
    explicit operator bool() const { return static_cast<bool>(fn); }
    bool operator==(const Delegate& o) const { return static_cast<bool>(fn) == static_cast<bool>(o.fn) && key == o.key; }
    bool operator==(std::nullptr_t) const { return !fn; }
    const detail::CallbackKey& Key() const { return key; }
    const std::function<void(Args...)>& Function() const { return fn; }
    // The engine object it is bound to (unset when bound to anything else).
    const Ref<Object>& Receiver() const { return receiver; }

private:
    std::function<void(Args...)> fn;
    detail::CallbackKey key;
    Ref<Object> receiver;
};

using Action = Delegate<>;

} // namespace engine
