#pragma once
// A text that shows a remaining time as MM:SS, HH:MM:SS or "{days}D HH:MM:SS".
#include "game/Common.h"

#include <functional>
#include <string>

class CountdownText : public Behaviour {
public:
    COMPONENT_TYPE(CountdownText)
    using Action = std::function<void()>;

    enum class DISPLAY_TYPE : int { MM_SS = 0, HH_MM_SS = 1, D_HH_MM_SS = 2 };

    Ref<Text> target;
    bool isCounting = false;
    DISPLAY_TYPE displayType = DISPLAY_TYPE::MM_SS;
    int startcount = 0;

    // Picks the format; does not start counting.
    void Init(TimeSpan remainTime, Action callback);
    void Stop();
    // Shows the time once a second of game time while it is above zero, then empties the text and runs
    // `callback`.
    Routine ICountdown(TimeSpan remainTime, Action callback);

    // `remainTime` in the display type's format.
    static std::string Format(DISPLAY_TYPE type, TimeSpan remainTime);

    void Visit(Archive& a) override;
};
