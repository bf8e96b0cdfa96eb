/*
 * Keeps the heart count, the regeneration countdown and the infinite-hearts period up to date.
 * LoadData restores the record and subscribes to the timer and to grants; Tick then compares the
 * stored end times with the present; the add and subtract methods change the record, announce it
 * and save it. Times are kept as moments, not as counters, so a late tick still measures the right
 * remainder.
 */
#include "game/meta/HeartController.h"

#include "engine/core/Log.h"
#include "game/foundation/HelperTool.h"
#include "game/foundation/TimerSystem.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/PlayerData.h"

REGISTER_COMPONENT(HeartController);

namespace {
StaticReset resetHeartController([] { HeartController::ResetStatics(); });
} // namespace

void HeartController::ResetStatics() {
    instance = Ref<HeartController>();
    EV_ADD_HEART.Clear();
    EV_TICK.Clear();
}

void HeartController::LoadData() {
    instance = this;
    // A second LoadData must not subscribe again, or each second would tick twice.
    if (!subscribed) {
        TimerSystem::OnValueChange.Add(this, &HeartController::Tick);
        PlayerData::OnAddInfiniteHeart.Add(this, &HeartController::AddHeartInfinity);
        subscribed = true;
    }
    if (KestroPlayerPrefs::HasKey(PREF_SAVE_HEART_INFO)) {
        const std::string text = KestroPlayerPrefs::GetString(PREF_SAVE_HEART_INFO, "");
        HeartInfo loaded;
        std::string error;
        // Parsed into a local first, so a half-read text cannot reach heartInfo.
        if (HelperTool::TryJsonToObject(text, loaded, &error)) {
            heartInfo = loaded;
            heartInfo.LoadDataInit();
            isInit = true;
            return;
        }
        Log::Warning(std::string(PREF_SAVE_HEART_INFO) + " unreadable (" + error +
                     "); starting a fresh record");
    }
    MakeNewRecord();
    heartInfo.LoadDataInit();
    isInit = true;
}

void HeartController::MakeNewRecord() {
    heartInfo = HeartInfo{};
    heartInfo.LoadDataNew();
}

void HeartController::Tick() {
    if (isInit) {
        const DateTime now = DateTime::UtcNow();
        if (heartInfo.IsInfinity) {
            // Stored for GetHeartCurrentCount, whose text therefore stays at the last tick's value
            // until the next one.
            timeCountCurrentInfinity = HeartInfo::ToUtc(heartInfo.TimeEndInfinity) - now;
            if (timeCountCurrentInfinity <= TimeSpan::Zero()) {
                heartInfo.CheckInfinity();
                EV_ADD_HEART.Invoke();
            }
        }
        if (heartInfo.CurrentHeart < CONFIG_MAX_HEART) {
            timeCountCurrentNextheart = HeartInfo::ToUtc(heartInfo.TimeNextHeart) - now;
            if (timeCountCurrentNextheart <= TimeSpan::Zero()) {
                // The next heart counts from now; moved before the save that credits this one.
                heartInfo.ResetNextHeart();
                AddHeart(1);
                EV_ADD_HEART.Invoke();
            }
        }
    }
    EV_TICK.Invoke();
}

void HeartController::AddHeart(int quantity) {
    heartInfo.AddHeart(quantity);
    EV_ADD_HEART.Invoke();
    SaveData();
}

void HeartController::SubHeart(int quantity) {
    heartInfo.SubHeart(quantity);
    EV_ADD_HEART.Invoke();
    SaveData();
}

void HeartController::AddHeartInfinity(int quantityMinute) {
    heartInfo.AddTimeInfinity(quantityMinute);
    EV_ADD_HEART.Invoke();
    SaveData();
}

std::string HeartController::GetHeartCurrentCount() const {
    TimeSpan span;
    // Infinity is tested first, so an infinite period shows its own countdown even with all 5
    // hearts.
    if (heartInfo.IsInfinity)
        span = timeCountCurrentInfinity;
    else if (heartInfo.CurrentHeart == CONFIG_MAX_HEART)
        return "Full";
    else
        span = timeCountCurrentNextheart;
    return HelperTool::TimeEventToString_HMS_TWO_NEW(span, span >= TimeSpan(1, 0, 0));
}

void HeartController::SaveData() {
    // The seconds left are relative to now, so they are worked out again right before each save;
    // an end 10 minutes ahead gives 600, one already past a negative number.
    heartInfo.TimeEndInfinityCheckHack =
        (HeartInfo::ToUtc(heartInfo.TimeEndInfinity) - DateTime::UtcNow()).TotalSeconds();
    heartInfo.SaveData();
}

void HeartController::HackReset() {
    MakeNewRecord();
    isInit = true;
    SaveData();
}

void HeartController::OnDestroy() {
    if (subscribed) {
        // The events are static and outlive this object, so its handlers have to come off.
        TimerSystem::OnValueChange.Remove(this, &HeartController::Tick);
        PlayerData::OnAddInfiniteHeart.Remove(this, &HeartController::AddHeartInfinity);
    }
    subscribed = false;
    // A newer controller may have taken over the instance; then it is left alone.
    if (instance.get() == this) instance = Ref<HeartController>();
}
