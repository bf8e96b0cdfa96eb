#pragma once
// Counts scaled game time and raises a notification once a second and once every five seconds.
#include "engine/content/Registry.h"
#include "game/Common.h"

class TimerSystem : public Behaviour {
public:
    static TimerSystem* Instance() { return instance.get(); } // null until LoadData has run
    static inline Event<> OnValueChange;
    static inline Event<> OnValueChange5Sec;
    static inline Event<> OnValueTimeScaleChange;

    COMPONENT_TYPE(TimerSystem)

    void LoadData();
    void SetTimeScale(float timeScale);
    DateTime UTCNow() const { return DateTime::UtcNow(); }
    void Tick();

    bool CountUpdate1Sec = true;
    int countSecCurrent = 0;
    float timecount = 0; // float on purpose: when the tick comes depends on its rounding

protected:
    void Update() override;

private:
    static inline Ref<TimerSystem> instance;
    static inline StaticReset resetInstance{[] { instance = nullptr; }};
};
