/*
 * Adds up scaled frame time and calls Tick once more than a second has gathered; Tick raises the
 * events. The events are static, so their listeners aren't tied to an instance and are cleared by
 * the static reset.
 */
#include "game/foundation/TimerSystem.h"

namespace {
StaticReset resetTimerEvents([] {
    TimerSystem::OnValueChange.Clear();
    TimerSystem::OnValueChange5Sec.Clear();
    TimerSystem::OnValueTimeScaleChange.Clear();
});
} // namespace

REGISTER_COMPONENT(TimerSystem);

void TimerSystem::LoadData() {
    timecount = 0;
    CountUpdate1Sec = true;
    instance = this;
}

void TimerSystem::SetTimeScale(float timeScale) {
    Time::timeScale = timeScale;
    if (OnValueTimeScaleChange) OnValueTimeScaleChange.Invoke();
}

void TimerSystem::Update() {
    timecount += Time::deltaTime;
    // At most one Tick comes per frame: a frame of 2.5 s gives one.
    if (timecount > 1.0f) {
        timecount = 0; // the excess over one second is dropped
        Tick();
    }
}

void TimerSystem::Tick() {
    if (OnValueChange) OnValueChange.Invoke();
    countSecCurrent++;
    if (countSecCurrent == 5) {
        countSecCurrent = 0;
        if (OnValueChange5Sec) OnValueChange5Sec.Invoke();
    }
}
