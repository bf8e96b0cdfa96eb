/*
 * Shows a time in a format chosen once by Init, then counts it down in a routine that the caller
 * starts separately. The format stays fixed during the count, so one begun at 90 minutes shows
 * 01:30:00 and later 00:59:59.
 */
#include "game/flow/CountdownText.h"

#include <fmt/format.h>

REGISTER_COMPONENT(CountdownText);

void CountdownText::Visit(Archive& a) {
    a("target", target);
    a("isCounting", isCounting);
    a("displayType", displayType);
    a("startcount", startcount);
}

void CountdownText::Init(TimeSpan remainTime, Action /*callback*/) {
    startcount = 0;
    isCounting = true;
    // The limits are strict: 25 hours gives "1D 01:00:00", while exactly one hour falls to MM_SS.
    if (remainTime > TimeSpan(1, 0, 0, 0))
        displayType = DISPLAY_TYPE::D_HH_MM_SS;
    else if (remainTime > TimeSpan(1, 0, 0))
        displayType = DISPLAY_TYPE::HH_MM_SS;
    else
        displayType = DISPLAY_TYPE::MM_SS;
}

void CountdownText::Stop() {
    if (Text* t = target.get()) t->SetText("");
    isCounting = false;
}

std::string CountdownText::Format(DISPLAY_TYPE type, TimeSpan remainTime) {
    switch (type) {
    case DISPLAY_TYPE::MM_SS:
        return fmt::format("{:02}:{:02}", remainTime.Minutes(), remainTime.Seconds());
    case DISPLAY_TYPE::HH_MM_SS:
        return fmt::format("{:02}:{:02}:{:02}", remainTime.Hours(), remainTime.Minutes(),
                           remainTime.Seconds());
    case DISPLAY_TYPE::D_HH_MM_SS:
        return fmt::format("{0}D {1:02}:{2:02}:{3:02}", remainTime.Days(), remainTime.Hours(),
                           remainTime.Minutes(), remainTime.Seconds());
    }
    return "";
}

// One step a second of game time.
Routine CountdownText::ICountdown(TimeSpan remainTime, Action callback) {
    // Three seconds show 3, 2 and 1, each for a second, before the text empties. A zero or
    // negative time skips the loop and goes straight to the callback.
    while (remainTime > TimeSpan::Zero()) {
        if (Text* t = target.get()) t->SetText(Format(displayType, remainTime));
        remainTime = remainTime - TimeSpan(0, 0, 1);
        co_await WaitForSeconds{1};
    }
    if (Text* t = target.get()) t->SetText("");
    // Cleared before the callback, so a callback that calls Init again keeps its new flag.
    isCounting = false;
    if (callback) callback();
    startcount += 1;
    co_await NextFrame{};
}
