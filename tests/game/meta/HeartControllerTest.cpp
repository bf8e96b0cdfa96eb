// Hearts: offline regeneration, infinite periods, a clock set back, a kill between two saves and
// daylight-saving changes.
#include "game/meta/HeartController.h"
#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "game/foundation/HelperTool.h"
#include "game/foundation/TimerSystem.h"
#include "game/flow/ButtonHeartHandle.h"
#include "game/foundation/KestroPlayerPrefs.h"
#include "game/meta/PlayerData.h"

#include <cstdlib>

using namespace engine;

namespace {

constexpr std::int64_t kMinute = 60;

// Expected times are worked out from Now() at the moment of the check and compared for equality,
// so the tests rely on a clock that stands still between explicit changes.
class HeartControllerTest : public EngineTest {
protected:
    static std::int64_t Now() { return HeartInfo::NowSeconds(); }

    // Times are absolute seconds, as Now() returns them. Where a test stores a running infinite
    // period, checkHack is the number of seconds left in it and agrees with endInfinity.
    static void Store(int hearts, std::int64_t nextHeart, bool infinite, std::int64_t endInfinity,
                      double checkHack) {
        HeartInfo info;
        info.CurrentHeart = hearts;
        info.TimeNextHeart = nextHeart;
        info.IsInfinity = infinite;
        info.TimeEndInfinity = endInfinity;
        info.TimeEndInfinityCheckHack = checkHack;
        info.SaveData();
    }
    static HeartInfo Stored() {
        HeartInfo info;
        EXPECT_TRUE(HelperTool::TryJsonToObject(
            KestroPlayerPrefs::GetString(HeartController::PREF_SAVE_HEART_INFO), info));
        return info;
    }
    HeartController* Load() {
        if (controller) DestroyImmediate(controller->gameObject());
        // The pointer is set before LoadData because handlers that run during the load read the
        // controller through it.
        controller = GameObject::Create("Hearts")->AddComponent<HeartController>();
        controller->LoadData();
        return controller;
    }

    HeartController* controller = nullptr;
};

// Each passed due time credits a heart and moves the due time on by 15 minutes. Starting from 2
// hearts with one due 40 minutes ago, credits at -40, -25 and -10 give 5, and the next due time is
// 5 minutes ahead. Crediting stops at five, so 0 hearts due 120 minutes ago leaves the due time at
// -120 + 75 = -45, still in the past.
TEST_F(HeartControllerTest, LoadCreditsTheHeartsDueWhileClosed) {
    struct Case {
        int hearts;
        int dueMinutes; // next heart due, from now
        int expectedHearts;
        int expectedDueMinutes;
    } cases[] = {
        {2, -40, 5, 5}, {0, -120, 5, -45}, {0, -20, 2, 10}, {4, 3, 4, 3}, {3, -1, 4, 14}, {5, -600, 5, -600},
    };
    for (const auto& c : cases) {
        Store(c.hearts, Now() + c.dueMinutes * kMinute, false, Now(), 10);
        int events = 0;
        HeartController::EV_ADD_HEART.Add([&] { ++events; });
        HeartController* h = Load();
        // The event is static and the handler refers to this pass's local counter, so it is
        // removed before the pass ends.
        HeartController::EV_ADD_HEART.Clear();
        EXPECT_EQ(h->QuantityHeartCurrent(), c.expectedHearts) << c.hearts << " hearts, due " << c.dueMinutes;
        EXPECT_EQ(h->heartInfo.TimeNextHeart, Now() + c.expectedDueMinutes * kMinute) << c.dueMinutes;
        EXPECT_EQ(events, c.expectedHearts - c.hearts);
        // Every credited heart is saved with its due time already moved.
        if (events > 0) {
            EXPECT_EQ(Stored().CurrentHeart, c.expectedHearts);
            EXPECT_EQ(Stored().TimeNextHeart, h->heartInfo.TimeNextHeart);
        }
    }
}

TEST_F(HeartControllerTest, AKillAfterTheFirstCreditedHeartGrantsNothingExtra) {
    // Two periods have passed with no heart: a full load credits two and the next is due in 10 minutes.
    // Killed right after the first heart was saved (the raise for the second comes before its save):
    // the next start gives the same outcome.
    Store(0, Now() - 20 * kMinute, false, Now(), 10);
    std::string killed;
    HeartController::EV_ADD_HEART.Add([&] {
        // Two hearts in memory but one in storage is the moment wanted: the stored text here still
        // describes the first credit, 1 heart with the next due 5 minutes ago.
        if (killed.empty() && controller->heartInfo.CurrentHeart == 2)
            killed = KestroPlayerPrefs::GetString(HeartController::PREF_SAVE_HEART_INFO);
    });
    Load();
    HeartController::EV_ADD_HEART.Clear();
    ASSERT_FALSE(killed.empty());
    KestroPlayerPrefs::SetString(HeartController::PREF_SAVE_HEART_INFO, killed);
    HeartInfo saved = Stored();
    EXPECT_EQ(saved.CurrentHeart, 1);
    EXPECT_EQ(saved.TimeNextHeart, Now() - 5 * kMinute);
    Load();
    EXPECT_EQ(controller->QuantityHeartCurrent(), 2);
    EXPECT_EQ(controller->heartInfo.TimeNextHeart, Now() + 10 * kMinute);
}

// A running period grows from its end, 10 + 30 = 40 minutes. One that ended 5 minutes ago, or ends
// exactly now, counts as over, and the 30 minutes start from now. The grant also fills the hearts
// from 3 to 5.
TEST_F(HeartControllerTest, InfiniteMinutesExtendARunningPeriodOrCountFromNow) {
    struct Case {
        int endMinutes; // the stored period's end, from now
        int expectedEndMinutes;
    } cases[] = {{10, 40}, {-5, 30}, {0, 30}};
    for (const auto& c : cases) {
        Store(3, Now() + 5 * kMinute, c.endMinutes > 0, Now() + c.endMinutes * kMinute, c.endMinutes * 60.0);
        HeartController* h = Load();
        h->AddHeartInfinity(30);
        EXPECT_TRUE(h->IsInfinity());
        EXPECT_EQ(h->QuantityHeartCurrent(), 5);
        EXPECT_EQ(h->heartInfo.TimeEndInfinity, Now() + c.expectedEndMinutes * kMinute) << c.endMinutes;
        EXPECT_EQ(Stored().TimeEndInfinity, h->heartInfo.TimeEndInfinity);
    }
}

TEST_F(HeartControllerTest, PlayerDataGrantsOfInfiniteMinutesReachTheLoadedController) {
    HeartController* h = Load();
    PlayerData::Instance()->AddItem(EItem::HEART_INFI, 30);
    EXPECT_TRUE(h->IsInfinity());
    EXPECT_EQ(Stored().TimeEndInfinity, Now() + 30 * kMinute);
    DestroyImmediate(h->gameObject());
    controller = nullptr;
    PlayerData::Instance()->AddItem(EItem::HEART_INFI, 30); // nobody listens any more
    // The clock hasn't moved, so a second grant that took effect would show 60 minutes here.
    EXPECT_EQ(Stored().TimeEndInfinity, Now() + 30 * kMinute);
}

TEST_F(HeartControllerTest, WhileInfiniteSpendingKeepsHeartsAndTheTickEndsThePeriod) {
    HeartController* h = Load();
    h->AddHeartInfinity(30);
    Clock::Advance(TimeSpan(0, 2, 0));
    h->SubHeart(1);
    EXPECT_EQ(h->QuantityHeartCurrent(), 5);
    EXPECT_EQ(h->heartInfo.TimeNextHeart, Now() + 15 * kMinute);

    // 2 + 28 minutes lands exactly on the period's end, and a tick at that second already ends it.
    // The hearts are at five, so the one event marks the end of the period and not a credited
    // heart.
    Clock::Advance(TimeSpan(0, 28, 0));
    int events = 0;
    HeartController::EV_ADD_HEART.Add([&] { ++events; });
    h->Tick();
    EXPECT_FALSE(h->IsInfinity());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(h->GetHeartCurrentCount(), "Full");
}

// Results are clamped at both ends: 3 + 4 stops at 5 and 1 - 3 stops at 0. AddHeart takes negative
// counts too and obeys the same floor.
TEST_F(HeartControllerTest, HeartCountsStayWithinZeroAndFive) {
    struct Case {
        int start, add, sub, expected;
    } cases[] = {{5, -1, 0, 4}, {3, 4, 0, 5}, {1, 0, 3, 0}, {0, -2, 0, 0}, {5, 0, 1, 4}};
    for (const auto& c : cases) {
        Store(c.start, Now() + 5 * kMinute, false, Now(), 0);
        HeartController* h = Load();
        if (c.add) h->AddHeart(c.add);
        if (c.sub) h->SubHeart(c.sub);
        EXPECT_EQ(h->QuantityHeartCurrent(), c.expected) << c.start << " " << c.add << " " << c.sub;
        if (c.start == 5) {
            EXPECT_EQ(h->heartInfo.TimeNextHeart, Now() + 15 * kMinute);
        }
    }
}

// The period is saved with 10 minutes left. A clock one minute back makes 11 remain, more than
// were saved, so it is cancelled; 5 minutes forward leaves 5 and it goes on; 11 minutes forward
// has simply run it out.
TEST_F(HeartControllerTest, ClockSetBackCancelsTheInfinitePeriodAtTheNextLoad) {
    struct Case {
        int shiftMinutes; // clock change between the save and the next load
        bool stillInfinite;
    } cases[] = {{-60, false}, {-1, false}, {0, true}, {5, true}, {11, false}};
    for (const auto& c : cases) {
        Clock::SetManual(DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc));
        HeartController* h = Load();
        // Load() picks up the previous case's record, so the reset comes before the grant; a
        // leftover period would be extended past the ten minutes the cases count on.
        h->HackReset();
        h->AddHeartInfinity(10);
        Clock::Advance(TimeSpan::FromMinutes(c.shiftMinutes));
        h = Load();
        EXPECT_EQ(h->IsInfinity(), c.stillInfinite) << c.shiftMinutes;
        if (!c.stillInfinite && c.shiftMinutes < 0) {
            EXPECT_EQ(h->heartInfo.TimeEndInfinity, Now());
        }
    }
}

TEST_F(HeartControllerTest, MalformedRecordFallsBackToAFullOne) {
    for (const char* text : {"", "garbage", "null", "[1]", R"({"CurrentHeart":"three"})"}) {
        KestroPlayerPrefs::SetString(HeartController::PREF_SAVE_HEART_INFO, text);
        LogCapture log;
        HeartController* h = Load();
        EXPECT_TRUE(h->isInit);
        EXPECT_EQ(h->QuantityHeartCurrent(), 5) << text;
        EXPECT_EQ(h->heartInfo.TimeNextHeart, Now() + 15 * kMinute);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "PREF_SAVE_HEART_INFO")) << text;
    }
}

TEST_F(HeartControllerTest, SavedFormIsCompactInDeclarationOrder) {
    HeartController* h = Load();
    h->SubHeart(1);
    const std::int64_t now = Now();
    // An exact match on the text: member order, no spaces, and 0.0 kept for the double. The
    // doubled braces are fmt's escape for single ones.
    EXPECT_EQ(KestroPlayerPrefs::GetString(HeartController::PREF_SAVE_HEART_INFO),
              fmt::format(R"({{"CurrentHeart":4,"TimeNextHeart":{},"IsInfinity":false,"TimeEndInfinity":{},)"
                          R"("TimeEndInfinityCheckHack":0.0}})",
                          now + 15 * kMinute, now));
}

// The heart was due one second before the tick, yet the next is due 15 minutes from now and not
// from that second. A load counts from the old due time instead.
TEST_F(HeartControllerTest, TicksOnTheTimerSecondAndCreditsFromNow) {
    Store(3, Now() + 1, false, Now(), 0);
    HeartController* h = Load();
    int ticks = 0;
    HeartController::EV_TICK.Add([&] { ++ticks; });
    Clock::Advance(TimeSpan(0, 0, 2));
    TimerSystem::OnValueChange.Invoke();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(h->QuantityHeartCurrent(), 4);
    EXPECT_EQ(h->heartInfo.TimeNextHeart, Now() + 15 * kMinute);
    EXPECT_EQ(Stored().TimeNextHeart, h->heartInfo.TimeNextHeart);

    // Destroying the controller has to detach it from the timer, so the second signal raises no
    // tick.
    DestroyImmediate(h->gameObject());
    controller = nullptr;
    TimerSystem::OnValueChange.Invoke();
    EXPECT_EQ(ticks, 1);
}

TEST_F(HeartControllerTest, CountdownTextUsesLabelsFromAnHour) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{65 * 60, "1h:5m"}, {59 * 60 + 59, "59:59"}, {26 * 3600, "1d:2h"}};
    for (const auto& c : cases) {
        Store(5, Now(), true, Now() + c.seconds, c.seconds);
        HeartController* h = Load();
        EXPECT_EQ(h->GetHeartCurrentCount(), "00:00"); // before the first tick
        h->Tick();
        EXPECT_EQ(h->GetHeartCurrentCount(), c.text);
    }
}

TEST_F(HeartControllerTest, CounterButtonFollowsTheHeartsUntilSwitchedOff) {
    HeartController* h = Load();
    auto* button = GameObject::Create("Hearts Button")->AddComponent<ButtonHeartHandle>();
    auto* count = GameObject::Create("Count")->AddComponent<Text>();
    auto* countdown = GameObject::Create("Countdown")->AddComponent<Text>();
    GameObject* stock = GameObject::Create("Stock");
    GameObject* infinite = GameObject::Create("Infinite");
    button->txtQuantityHeart = count;
    button->txtCountDown = countdown;
    button->iconHeartStock = stock;
    button->iconHearInfinity = infinite;
    button->LoadData();
    EXPECT_EQ(count->text(), "5");
    EXPECT_EQ(countdown->text(), "Full");
    EXPECT_TRUE(stock->activeSelf());
    EXPECT_FALSE(infinite->activeSelf());

    h->SubHeart(2);
    h->Tick();
    EXPECT_EQ(count->text(), "3");
    EXPECT_EQ(countdown->text(), "15:00");
    h->AddHeartInfinity(90);
    h->Tick();
    EXPECT_EQ(countdown->text(), "1h:30m");
    EXPECT_FALSE(stock->activeSelf());
    EXPECT_TRUE(infinite->activeSelf());

    button->gameObject()->SetActive(false);
    EXPECT_FALSE(button->isInit);
    // A button still listening would show 1h:28m after the next tick; switched off, it keeps its
    // last text.
    Clock::Advance(TimeSpan(0, 2, 0));
    h->Tick();
    EXPECT_EQ(countdown->text(), "1h:30m");
}

// A zone with daylight saving, through libc and tzdata.
class HeartDaylightSavingTest : public HeartControllerTest {
protected:
    void SetUp() override {
        HeartControllerTest::SetUp();
        const char* old = std::getenv("TZ");
        hadTz = old != nullptr;
        // Copied now, because the setenv below may invalidate the pointer getenv returned.
        if (old) savedTz = old;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        Clock::UseSystemZone();
    }
    void TearDown() override {
        // hadTz keeps an unset TZ apart from one set to an empty text, so each is put back as it
        // was. The tzset that follows makes libc take up the restored zone, since TZ is shared by
        // the whole process.
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        HeartControllerTest::TearDown();
    }
    bool hadTz = false;
    std::string savedTz;
};

TEST_F(HeartDaylightSavingTest, HeartsAndInfinitePeriodsIgnoreTheChange) {
    // Ten minutes before each change of 2026: clocks go forward in March and back in October.
    for (DateTime start : {DateTime(2026, 3, 29, 0, 50, 0, DateTimeKind::Utc),
                           DateTime(2026, 10, 25, 0, 50, 0, DateTimeKind::Utc)}) {
        Clock::SetManual(start);
        const TimeSpan offsetBefore = Clock::LocalOffset(start);
        Store(3, Now() + 10 * kMinute, false, Now(), 0);
        HeartController* h = Load();
        h->AddHeartInfinity(30);
        h->heartInfo.CurrentHeart = 3;
        // The flag is saved as false while the end time is still ahead, and IsInfinity() is
        // expected to be true after the reload all the same.
        h->heartInfo.IsInfinity = false;
        h->SaveData();

        Clock::Advance(TimeSpan(0, 20, 0));
        // Stops here if the zone data is missing or the offset didn't change, since the checks
        // below would then prove nothing.
        ASSERT_NE(Clock::LocalOffset(DateTime::UtcNow()), offsetBefore);
        h = Load();
        EXPECT_TRUE(h->IsInfinity()) << start.ToIso8601();
        EXPECT_EQ(h->heartInfo.TimeEndInfinity, Now() + 10 * kMinute);

        // Without the period: one heart came due five minutes ago.
        Store(3, Now() - 5 * kMinute, false, Now(), 0);
        h = Load();
        // The due time moves from -5 to +10 minutes and one heart is added. An hour's error either
        // way would credit two hearts or none.
        EXPECT_EQ(h->QuantityHeartCurrent(), 4) << start.ToIso8601();
        EXPECT_EQ(h->heartInfo.TimeNextHeart, Now() + 10 * kMinute);
    }
}

} // namespace
