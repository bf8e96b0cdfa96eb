#pragma once
// A widget's listener list (onClick, onValueChanged...): listeners added and removed at run time, called
// in the order they were added, with the list as it stood when the event fired.
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = Delegate<Args...>;

    // A lambda listener is removed again by the token, or by a copy of the same Delegate.
    EventToken AddListener(Listener listener) { return listeners.AddDelegate(listener); }
    template <class C> EventToken AddListener(C* object, void (C::*member)(Args...)) {
        return listeners.Add(object, member);
    }
    // Removes the last subscription of `listener`; absent ones change nothing.
    bool RemoveListener(const Listener& listener) { return listeners.RemoveDelegate(listener); }
    bool RemoveListener(EventToken token) { return listeners.Remove(token); }
    template <class C> bool RemoveListener(C* object, void (C::*member)(Args...)) {
        return listeners.Remove(object, member);
    }
    void RemoveAllListeners() { listeners.Clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners.Count()); }

    void Invoke(Args... args) const { listeners.Invoke(args...); }

private:
    Event<Args...> listeners;
};

} // namespace engine
