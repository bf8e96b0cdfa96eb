/*
 * Keeps the heart count between 0 and the maximum and manages two deadlines in Unix seconds, one
 * for the next heart and one for the end of the infinite period. LoadDataInit settles both against
 * the clock after a load, and the other methods then move them as hearts are spent or time is
 * bought. Changes made here stay in memory until SaveData writes the whole record.
 */
#include "game/meta/HeartInfo.h"

#include "game/foundation/HelperTool.h"
#include "game/meta/HeartController.h"
#include "game/foundation/KestroPlayerPrefs.h"

#include <algorithm>

namespace {
constexpr std::int64_t kSecondsPerHeart = HeartController::CONFIG_TIME_PER_HEART * 60;
constexpr int kMaxHeart = HeartController::CONFIG_MAX_HEART;
} // namespace

DateTime HeartInfo::ToUtc(std::int64_t unixSeconds) {
    return HelperTool::ParseUnixTimestamp(unixSeconds);
}

std::int64_t HeartInfo::NowSeconds() {
    return HelperTool::ToUnixTimestamp(DateTime::UtcNow());
}

void HeartInfo::LoadDataNew() {
    TimeEndInfinityCheckHack = 10;
    CurrentHeart = kMaxHeart;
    TimeNextHeart = NowSeconds() + kSecondsPerHeart;
    IsInfinity = false;
    TimeEndInfinity = NowSeconds();
}

void HeartInfo::LoadDataInit() {
    const DateTime now = DateTime::UtcNow();
    const double remaining = (ToUtc(TimeEndInfinity) - now).TotalSeconds();
    // With a check value of 600, 580 seconds left goes on to CheckInfinity, while 900 left cancels
    // the period.
    if (remaining > TimeEndInfinityCheckHack) {
        // The clock was set back since the last save: the period is void.
        IsInfinity = false;
        TimeEndInfinityCheckHack = 0;
        TimeEndInfinity = NowSeconds();
    } else {
        CheckInfinity();
    }

    if (CurrentHeart >= kMaxHeart) return;
    const int missing = kMaxHeart - CurrentHeart;
    // Each pass credits at most one heart. At 15 minutes a heart, with 2 of 5 held and a due time
    // 1000 seconds past, two passes credit a heart, the due time ends 800 seconds ahead and the
    // third pass skips.
    for (int i = 0; i < missing; ++i) {
        if (!(ToUtc(TimeNextHeart) < now)) continue;
        // The due time moves first, so the save made with the heart already holds it.
        TimeNextHeart += kSecondsPerHeart;
        if (HeartController* controller = HeartController::Instance();
            controller && &controller->heartInfo == this)
            controller->AddHeart(1);
        else
            AddHeart(1);
    }
}

void HeartInfo::CheckInfinity() {
    IsInfinity = DateTime::UtcNow() < ToUtc(TimeEndInfinity);
    if (IsInfinity) CurrentHeart = kMaxHeart;
}

void HeartInfo::ResetNextHeart() {
    TimeNextHeart = NowSeconds() + kSecondsPerHeart;
}

void HeartInfo::AddHeart(int quantity) {
    if (quantity < 0 && CurrentHeart == kMaxHeart) ResetNextHeart();
    CurrentHeart = std::clamp(CurrentHeart + quantity, 0, kMaxHeart);
}

void HeartInfo::SubHeart(int quantity) {
    // Tested before the subtraction, while the count still shows full; otherwise an old due time,
    // perhaps long past, would stay in force.
    if (CurrentHeart == kMaxHeart) ResetNextHeart();
    if (!IsInfinity) CurrentHeart = std::max(CurrentHeart - quantity, 0);
    CurrentHeart = std::min(CurrentHeart, kMaxHeart);
}

void HeartInfo::AddTimeInfinity(int quantityMinute) {
    // Unused time is kept: 30 minutes bought with 10 left gives 40, while after an expired period
    // they count from now.
    const std::int64_t start = std::max(TimeEndInfinity, NowSeconds());
    TimeEndInfinity = start + static_cast<std::int64_t>(quantityMinute) * 60;
    CheckInfinity();
}

void HeartInfo::HackCountDown(int quantity) {
    TimeNextHeart += static_cast<std::int64_t>(quantity) * 60;
}

void HeartInfo::SaveData() const {
    KestroPlayerPrefs::SetString(HeartController::PREF_SAVE_HEART_INFO, HelperTool::ObjectToJson(*this));
}

DateTime HeartInfo::GetTimeNextHeart() const {
    return ToUtc(TimeNextHeart).ToLocalTime();
}

DateTime HeartInfo::GetTimeEndInfinity() const {
    return ToUtc(TimeEndInfinity).ToLocalTime();
}
