#pragma once
// The hearts record: hearts held, the next heart's due time and the infinite-hearts period. Instants are
// whole Unix seconds (UTC) and are compared with the clock's UTC time, so a change of the local zone
// or of daylight saving never moves them.
#include "game/Common.h"

#include <cstdint>

class HeartInfo {
public:
    int CurrentHeart = 0;
    std::int64_t TimeNextHeart = 0;
    bool IsInfinity = false;
    std::int64_t TimeEndInfinity = 0;
    double TimeEndInfinityCheckHack = 10; // seconds from the last save to TimeEndInfinity

    void Visit(Archive& a) {
        a("CurrentHeart", CurrentHeart);
        a("TimeNextHeart", TimeNextHeart);
        a("IsInfinity", IsInfinity);
        a("TimeEndInfinity", TimeEndInfinity);
        a("TimeEndInfinityCheckHack", TimeEndInfinityCheckHack);
    }

    // A full record: 5 hearts, next heart in 15 minutes, no infinite period.
    void LoadDataNew();
    // Cancels an infinite period the clock was set back against, then credits the hearts due while
    // the game was closed (through the controller, which saves each one).
    void LoadDataInit();
    void CheckInfinity();
    void ResetNextHeart();
    void AddHeart(int quantity);
    void SubHeart(int quantity);
    void AddTimeInfinity(int quantityMinute);
    void HackCountDown(int quantity);
    // Stores the record as compact JSON in the enciphered store (flushed).
    void SaveData() const;

    DateTime GetTimeNextHeart() const;   // local time
    DateTime GetTimeEndInfinity() const; // local time

    static DateTime ToUtc(std::int64_t unixSeconds);
    static std::int64_t NowSeconds();
};
