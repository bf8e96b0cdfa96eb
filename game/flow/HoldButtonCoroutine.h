#pragma once
// A press-and-hold trigger: held for `requiredHoldTime` seconds of scaled time, it raises its hold event
// (`onHold`, and `method` on `target` as set in the document); releasing earlier raises nothing.
#include "game/Common.h"

#include <string>

class HoldButtonCoroutine : public Behaviour,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
public:
    COMPONENT_TYPE(HoldButtonCoroutine)

    float requiredHoldTime = 5;
    Ref<Behaviour> target; // with `method`: the hold event's listener from the document
    std::string method;
    Event<> onHold;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    Routine HoldCheck();

    void Visit(Archive& a) override;

private:
    void RaiseHold();
    RoutineHandle holdRoutine;
};
