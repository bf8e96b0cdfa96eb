#pragma once
// One listener on a widget's event (a button's onClick, a toggle's onValueChanged), removed again by
// Reset() or when the binding goes. The widget is held weakly: one destroyed since is never touched.
#include "game/Common.h"

#include <functional>
#include <type_traits>
#include <utility>

class ListenerBinding {
public:
    ListenerBinding() = default;
    ListenerBinding(const ListenerBinding&) = delete;
    ListenerBinding& operator=(const ListenerBinding&) = delete;
    ~ListenerBinding() { Reset(); }

    // Adds `listener` to widget->*event in place of any earlier binding; a null widget leaves it unbound.
    template <class W, class... Args, class F>
    void Bind(std::type_identity_t<W>* widget, UiEvent<Args...> W::*event, F&& listener) {
        Reset();
        if (!widget) return;
        source = widget;
        token = (widget->*event).AddListener(std::forward<F>(listener));
        remove = [event](Object* w, EventToken t) { (static_cast<W*>(w)->*event).RemoveListener(t); };
    }

    void Reset() {
        if (Object* w = source.get()) remove(w, token);
        source = nullptr;
        remove = nullptr;
        token = 0;
    }

private:
    Ref<Object> source;
    EventToken token = 0;
    std::function<void(Object*, EventToken)> remove;
};
