#pragma once
// The network-wait overlay: shown for a given time or until hidden, with no progress of its own.
#include "game/Common.h"
#include "game/foundation/OnceCallback.h"

#include <functional>

class UIPopupLoadingLoop : public Behaviour {
public:
    COMPONENT_TYPE(UIPopupLoadingLoop)
    using Callback = std::function<void()>;

    OnceCallback Done;

    // Shown for `TimeLoading` real seconds at most; `done` runs once, at the time-out or the hide.
    void Loading(float TimeLoading, Callback done);
    // Hides at once; `hideDone` is not used.
    void HideLoadding(Callback hide, Callback hideDone);

    void Visit(Archive&) override {}

private:
    Tween timeout;
};
