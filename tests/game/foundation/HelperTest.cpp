// Helper routines: the pointer-over-UI test by layer, the day of the week, localized text with
// fallbacks, time texts, angles, parsing and the small routines.
#include "engine/ui/UiTestSupport.h"
#include "game/foundation/DebugCustom.h"
#include "game/foundation/Helper.h"
#include "platform/localization/Localization.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

using uitest::UiTest;

// ---- IsOverUI

// A 3D crate at the screen's centre, seen by the main camera; a layer-5 button; a layer-16 trash zone; a
// layer-16 badge drawn over a layer-5 panel; a UI image left on layer 0.
class IsOverUITest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        // Ten units back on z, so that the crate at the origin fills the centre of the view and
        // its test point really is over a 3D object.
        camera->transform()->SetPosition(Vector3(0, 0, -10));
        GameObject* crate = GameObject::Create("Crate");
        crate->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        crate->AddComponent<MeshRenderer>();

        Canvas* canvas = MakeCanvas();
        Transform* root = canvas->transform();
        MakeButton("Play", root, {0, 600})->gameObject()->SetLayer(5);
        MakeImage("Trash", root, {0, -600}, {200, 200})->gameObject()->SetLayer(16);
        Image* panel = MakeImage("Panel", root, {300, 0}, {300, 300});
        panel->gameObject()->SetLayer(5);
        // As a child of the panel the badge is drawn on top of it, which gives one point with hits
        // on two layers.
        MakeImage("Badge", panel->transform(), {0, 0}, {50, 50})->gameObject()->SetLayer(16);
        MakeImage("Decor", root, {-300, 0}, {200, 200}); // layer 0
    }
    // Screen pixels: the centre (540, 960) plus the offsets used in SetUp, so the button is at 960
    // + 600 = 1560 and the badge at 540 + 300 = 840. kPanel is 100 further right: inside the
    // panel, which spans 690 to 990, but clear of the badge, which ends at 865.
    static constexpr Vector2 kCrate{540, 960};
    static constexpr Vector2 kNothing{100, 100};
    static constexpr Vector2 kButton{540, 1560};
    static constexpr Vector2 kTrash{540, 360};
    static constexpr Vector2 kPanel{940, 960};
    static constexpr Vector2 kBadge{840, 960};
    static constexpr Vector2 kDecor{240, 960};
};

TEST_F(IsOverUITest, LooksForAnyHitOnTheAskedLayer) {
    const struct {
        const char* name;
        Vector2 point;
        bool ui5, ui16;
    } cases[] = {
        {"nothing", kNothing, false, false},
        {"3D object only", kCrate, false, false},
        {"button on layer 5", kButton, true, false},
        {"trash on layer 16", kTrash, false, true},
        {"panel on layer 5", kPanel, true, false},
        {"layer-16 badge over a layer-5 panel", kBadge, true, true},
        {"UI left on layer 0", kDecor, false, false},
    };
    for (const auto& c : cases) {
        Play(InputScript(InputScript::Source::Mouse).MoveTo(c.point));
        // Confirms that the scripted pointer arrived; otherwise the false cases would pass without
        // testing anything.
        ASSERT_EQ(Vector2(Input::mousePosition().x, Input::mousePosition().y), c.point) << c.name;
        // Without an argument the layer asked for is 5. The badge case shows that every hit
        // counts, not just the topmost: the badge covers the panel, yet layer 5 is still found.
        EXPECT_EQ(Helper::IsOverUI(), c.ui5) << c.name;
        EXPECT_EQ(Helper::IsOverUI(5), c.ui5) << c.name;
        EXPECT_EQ(Helper::IsOverUI(16), c.ui16) << c.name;
    }
}

TEST_F(IsOverUITest, FollowsTheFirstFinger) {
    InputScript().Hold(kTrash, 5).Play();
    Frame();
    EXPECT_TRUE(Helper::IsOverUI(16));
    EXPECT_FALSE(Helper::IsOverUI(5));
    // Lets the first hold run out, so the next touch begins as a new first finger and not as a
    // second one.
    Frames(6);
    InputScript().Hold(kButton, 5).Play();
    Frame();
    EXPECT_TRUE(Helper::IsOverUI(5));
    EXPECT_FALSE(Helper::IsOverUI(16));
}

TEST_F(IsOverUITest, FalseWithoutAnEventSystem) {
    Play(InputScript(InputScript::Source::Mouse).MoveTo(kButton));
    ASSERT_TRUE(Helper::IsOverUI(5));
    // Immediate destruction, so the event system is gone within this frame. The pointer still
    // rests on the button, as the line above has shown, which leaves the missing event system as
    // the only reason for a false.
    DestroyImmediate(events->gameObject());
    EXPECT_FALSE(Helper::IsOverUI(5));
}

// ---- GetDayOfTheWeek

class HelperTest : public EngineTest {};

DateTime Utc(int y, int mo, int d, int h) { return DateTime(y, mo, d, h, 0, 0, DateTimeKind::Utc); }

// The results fit one rule: take the weekday of the local date, with Sunday as 0, and move by the
// wanted day minus that. Sunday the 11th to Monday is 1 - 0, a day ahead; Saturday the 10th to
// Monday is 1 - 6, five days back. A week thus runs from Sunday to Saturday.
TEST_F(HelperTest, DayOfTheWeekFollowsTheGivenDateInTheLocalCalendar) {
    const struct {
        const char* name;
        DateTime now; // the clock: today must not matter
        int offsetHours;
        DateTime init;
        DayOfWeek day;
        DateTime expected;
    } cases[] = {
        // The fixture's today is Thursday 2026-01-01.
        {"Wednesday to the Monday two days earlier", Utc(2026, 1, 1, 12), 0, Utc(2026, 1, 7, 10), DayOfWeek::Monday,
         Utc(2026, 1, 5, 10)},
        {"Sunday to the next day", Utc(2026, 1, 1, 12), 0, Utc(2026, 1, 11, 10), DayOfWeek::Monday,
         Utc(2026, 1, 12, 10)},
        {"Monday stays", Utc(2026, 1, 1, 12), 0, Utc(2026, 1, 5, 0), DayOfWeek::Monday, Utc(2026, 1, 5, 0)},
        {"Saturday back five days", Utc(2026, 1, 1, 12), 0, Utc(2026, 1, 10, 23), DayOfWeek::Monday,
         Utc(2026, 1, 5, 23)},
        {"to Saturday, ahead", Utc(2026, 1, 1, 12), 0, Utc(2026, 1, 7, 10), DayOfWeek::Saturday, Utc(2026, 1, 10, 10)},
        {"today a Sunday changes nothing", Utc(2026, 1, 4, 12), 0, Utc(2026, 1, 7, 10), DayOfWeek::Monday,
         Utc(2026, 1, 5, 10)},
        // Wednesday 23:00 UTC is Thursday 01:00 at +2 h: back three days, local Monday 01:00.
        {"+2 h moves the weekday forward", Utc(2026, 1, 1, 12), 2, Utc(2026, 1, 7, 23), DayOfWeek::Monday,
         Utc(2026, 1, 4, 23)},
        // Monday 02:00 UTC is Sunday 21:00 at -5 h: on to local Monday 21:00.
        {"-5 h moves the weekday back", Utc(2026, 1, 1, 12), -5, Utc(2026, 1, 5, 2), DayOfWeek::Monday,
         Utc(2026, 1, 6, 2)},
        {"a local date is read as it is", Utc(2026, 1, 1, 12), 2, DateTime(2026, 1, 7, 1, 0, 0, DateTimeKind::Local),
         DayOfWeek::Monday, DateTime(2026, 1, 5, 1, 0, 0, DateTimeKind::Local)},
    };
    for (const auto& c : cases) {
        // Clock and offset are both set anew for each case, so none inherits the time zone of the
        // one before.
        Clock::SetManual(c.now);
        Clock::SetFixedOffset(TimeSpan(c.offsetHours, 0, 0));
        const DateTime got = Helper::GetDayOfTheWeek(c.init, c.day);
        EXPECT_EQ(got.ToIso8601(), c.expected.ToIso8601()) << c.name;
        // The kind is checked as well as the text: a UTC date gives a UTC result even though the
        // weekday was worked out in local time.
        EXPECT_EQ(got.Kind(), c.init.Kind()) << c.name;
        if (c.init.Kind() == DateTimeKind::Utc) {
            // The weekday has to match in local time. In the +2 h case the result is Sunday 23:00
            // UTC, which is Monday 01:00 locally.
            EXPECT_EQ(got.ToLocalTime().DayOfWeekValue(), c.day) << c.name;
        }
    }
}

TEST_F(HelperTest, DayOfTheWeekGivesThisWeeksMondayForTheWeeklyLogin) {
    Clock::SetFixedOffset(TimeSpan(7, 0, 0)); // Thursday 2026-01-01 19:00 local
    // Thursday to Monday is 1 - 4, three days back and across the year's end. The time of day is
    // kept, 12:00 UTC here, so the result is not the start of that Monday.
    EXPECT_EQ(Helper::GetDayOfTheWeek(DateTime::UtcNow(), DayOfWeek::Monday).ToIso8601(), "2025-12-29T12:00:00Z");
}

// ---- GetTranslation

TEST_F(HelperTest, TranslationFallsBackToTheDefaultThenTheKey) {
    testsupport::TempDir folder;
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the folder is handed over.
    std::ofstream(folder / "English.json") << R"({"item_coin": "Coin", "blank": ""})";
    platform::Localization::SetFolder(folder.Path());
    const struct {
        const char* key;
        const char* defaultText;
        const char* expected;
    } cases[] = {
        {"item_coin", "", "Coin"},       {"item_coin", "Gold", "Coin"},
        {"missing", "Gold", "Gold"},     {"missing", "", "missing"},
        {"blank", "Gold", "Gold"},       {"blank", "", "blank"},
    };
    // Three steps: the translated text, then the default, then the key, each used only if the one
    // before is missing or empty. An entry with an empty text counts as missing, so blank with
    // Gold gives Gold.
    for (const auto& c : cases)
        EXPECT_EQ(Helper::GetTranslation(c.key, c.defaultText), c.expected) << c.key << " / " << c.defaultText;
    EXPECT_EQ(Helper::GetTranslation("missing"), "missing");
}

// ---- time texts

TEST_F(HelperTest, TimeTexts) {
    const struct {
        double seconds;
        const char* timer;
        const char* clock;
    } cases[] = {
        {90061, "01d:01h", "01:01"},   {3661, "01h:01m", "01:01"},  {61, "01:01", "01:01"},
        {0, "00:00", "00:00"},         {59.4, "00:59", "00:59"},    {3600, "01h:00m", "00:00"},
        {86399, "23h:59m", "59:59"},   {86400, "01d:00h", "00:00"}, {123 * 86400.0 + 5 * 3600, "123d:05h", "00:00"},
    };
    // ConvertTimer shows the two largest units and ParseTime only minutes and seconds, dropping
    // the hours. 90061 s is 1 day, 1 hour, 1 minute and 1 second: 01d:01h in one, 01:01 in the
    // other. Two digits are a minimum, as 123d shows.
    for (const auto& c : cases) {
        EXPECT_EQ(Helper::ConvertTimer(c.seconds), c.timer) << c.seconds;
        // A float holds whole seconds exactly up to 16,777,216, about 194 days, so the cast does
        // not blur the largest case of 10,645,200.
        EXPECT_EQ(Helper::ParseTime(static_cast<float>(c.seconds)), c.clock) << c.seconds;
    }
}

// ---- angles

TEST_F(HelperTest, HeadingsRunClockwiseFromForward) {
    const struct {
        Vector3 dir;
        float angle;
    } headings[] = {
        {{0, 0, 1}, 0},     {{1, 0, 0}, 90},   {{0, 0, -1}, 180},   {{-1, 0, 0}, 270},
        {{1, 0, 1}, 45},    {{-1, 0, 1}, 315}, {{1, 0, -1}, 135},   {{0, 7, 2}, 0}, // y plays no part
        {{1, 0, 2}, 26.56f}, // 26.565...: cut, not rounded
    };
    // The values fit 90 degrees minus atan2(z, x), plus 360 when that is negative. For (-1, 0, 0)
    // it is 90 - 180 = -90, which becomes 270.
    for (const auto& h : headings) {
        EXPECT_NEAR(Helper::getAngle(h.dir), h.angle, 1e-4f) << h.dir.x << "," << h.dir.y << "," << h.dir.z;
        EXPECT_NEAR(Helper::getAngle(h.dir.x, h.dir.z), h.angle, 1e-4f) << h.dir.x << "," << h.dir.z;
    }
    // A zero vector has no direction, yet it gives the same answer as pointing right. Callers that
    // care have to test for it first.
    EXPECT_NEAR(Helper::getAngle(Vector3(0, 0, 0)), 90, 1e-4f); // atan2(0, 0) is 0

    EXPECT_NEAR(Helper::Cos(60), 0.5f, 1e-6f);
    EXPECT_NEAR(Helper::Sin(30), 0.5f, 1e-6f);
    // This angle runs from x towards y in the XY plane: 90 degrees at distance 4 adds 4 to y and
    // gives (1, 6, 3). It is a different convention from getAngle, which measures a heading in the
    // XZ plane, so one cannot be fed into the other.
    const Vector3 p = Helper::GetPositionFromAngle({1, 2, 3}, 90, 4);
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 6, 1e-5f);
    EXPECT_EQ(p.z, 3);
}

// ---- parsing

TEST_F(HelperTest, ParsersLogAndFallBackInsteadOfThrowing) {
    // DebugCustom holds its errors back until switched on; without this line the logged cases
    // would find nothing.
    DebugCustom::SetLogBug(true);
    LogCapture log;
    const struct {
        const char* text;
        float value;
        bool logged;
    } floats[] = {
        {"", 0, false},     {"1,5", 1.5f, false},    {" -2.25 ", -2.25f, false}, {"+3e2", 300, false},
        {"abc", 0, true},   {"1,000.5", 0, true},    {"2.5x", 0, true},
    };
    // A single comma serves as the decimal point, so 1,5 is 1.5, but 1,000.5 has two separators
    // and is refused. Empty text is a silent 0 here, while ParseInt and ParseBool log it.
    for (const auto& c : floats) {
        log.Clear();
        EXPECT_EQ(Helper::ParseFloat(c.text), c.value) << c.text;
        EXPECT_EQ(log.Count(LogLevel::Error), c.logged ? 1 : 0) << c.text;
    }

    const struct {
        const char* text;
        int value;
        bool logged;
    } ints[] = {{"42", 42, false}, {" -7 ", -7, false}, {"+8", 8, false}, {"4.5", 0, true},
                {"", 0, true},     {"99999999999", 0, true}};
    for (const auto& c : ints) {
        log.Clear();
        // 99999999999 is beyond the int maximum of 2,147,483,647; it gives 0 and an error, not a
        // wrapped or clamped number.
        EXPECT_EQ(Helper::ParseInt(c.text), c.value) << c.text;
        // This message has a space before the underscores and the one from ParseBool has none. The
        // search is for the exact text, so the two must stay different.
        EXPECT_EQ(log.Contains(LogLevel::Error, std::string("Wrong Input __") + c.text), c.logged) << c.text;
    }

    const struct {
        const char* text;
        bool value;
        bool logged;
    } bools[] = {{"True", true, false}, {" false ", false, false}, {"TRUE", true, false},
                 {"yes", false, true},  {"1", false, true},        {"", false, true}};
    for (const auto& c : bools) {
        log.Clear();
        // Case and outer spaces are ignored, but only the words count: 1 is refused like yes, and
        // a refused text reads as false.
        EXPECT_EQ(Helper::ParseBool(c.text), c.value) << c.text;
        EXPECT_EQ(log.Contains(LogLevel::Error, std::string("Wrong Input__") + c.text), c.logged) << c.text;
    }
}

// ---- numbers

TEST_F(HelperTest, NumbersCutTowardZeroAndProgressionsUse64Bits) {
    EXPECT_FLOAT_EQ(Helper::RountToFloat(1.2399f, 2), 1.23f);
    // Cutting toward zero gives -1.23, where rounding or flooring would give -1.24.
    EXPECT_FLOAT_EQ(Helper::RountToFloat(-1.2399f, 2), -1.23f);
    EXPECT_FLOAT_EQ(Helper::RountToFloat(5.9f), 5);
    EXPECT_FLOAT_EQ(Helper::GetFloat2(-0.129f), -0.12f);

    EXPECT_EQ(Helper::TotalArithmeticProgression(1, 1, 100), 5050);
    EXPECT_EQ(Helper::TotalArithmeticProgression(5, -2, 3), 9);
    // Ten times a billion does not fit in 32 bits, so the sum has to be formed in 64 bits and not
    // merely returned as such.
    EXPECT_EQ(Helper::TotalArithmeticProgression(1'000'000'000, 0, 10), 10'000'000'000LL);
    EXPECT_FLOAT_EQ(Helper::TotalGeometricProgression(1, 2, 10), 1023);
    // The usual formula divides by the ratio minus 1, which is zero here. The sum is then simply 4
    // times 3.
    EXPECT_FLOAT_EQ(Helper::TotalGeometricProgression(3, 1, 4), 12); // the limit, not 0 / 0

    EXPECT_FLOAT_EQ(Helper::GetYOfPointInLine({0, 0}, {10, 20}, 5), 10);
    // The slope is (4 - 8) / (4 - 2) = -2, so x = 5 gives 8 - 2 * 3 = 2. That x lies beyond both
    // points: the line is extended, not clamped to the segment.
    EXPECT_FLOAT_EQ(Helper::GetYOfPointInLine({2, 8}, {4, 4}, 5), 2);
    // First minus second, with the sign kept: an hour later is 3600, an hour earlier -3600.
    EXPECT_DOUBLE_EQ(Helper::TotalSecond(Utc(2026, 1, 2, 0), Utc(2026, 1, 1, 23)), 3600);
    EXPECT_DOUBLE_EQ(Helper::TotalSecond(Utc(2026, 1, 1, 23), Utc(2026, 1, 2, 0)), -3600);

    EXPECT_FALSE(Helper::RandomPiority(0, 10));
    EXPECT_TRUE(Helper::RandomPiority(10.5f, 10));
    int hits = 0;
    for (int i = 0; i < 1000; ++i)
        hits += Helper::RandomPiority(2.5f, 10);
    // A chance of 2.5 in 10 means 250 hits in 1000 tries, with a standard deviation of about 14.
    // The margin of 60 is more than four times that, so chance alone will hardly fail the test.
    EXPECT_NEAR(hits, 250, 60);
}

// ---- views

TEST_F(HelperTest, ViewTestsUseTheCameraViewport) {
    LogCapture log;
    // With no camera to ask, a point counts as out of view and an error is logged, so the caller
    // still gets an answer.
    EXPECT_TRUE(Helper::IsOutOfView({0, 0})); // no main camera
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the height of the view, so the upper edge is at y = 5: 4.9 is inside and 5.1 outside.
    camera->orthographicSize = 5;
    go->transform()->SetPosition(Vector3(0, 0, -10));
    EXPECT_FALSE(Helper::IsOutOfView({0, 0}));
    EXPECT_FALSE(Helper::IsOutOfView({0, 4.9f}));
    EXPECT_TRUE(Helper::IsOutOfView({0, 5.1f}));
    EXPECT_TRUE(Helper::IsOutOfView({-20, 0}));

    Sprite sprite; // 1 x 1 unit around its pivot
    sprite.rect = Rect(0, 0, 100, 100);
    const struct {
        float cameraX, cameraY;
        bool off;
    } views[] = {{0, 0, false}, {2.5f, 0, false}, {20, 0, true}, {-20, 0, true}, {0, 20, true}, {0, -20, true}};
    // The sprite belongs to no object and is measured around the origin. The camera is moved
    // instead, which puts the sprite beyond each of the four sides in turn.
    for (const auto& v : views) {
        go->transform()->SetPosition(Vector3(v.cameraX, v.cameraY, -10));
        EXPECT_EQ(Helper::IsOffScreen(&sprite, camera), v.off) << v.cameraX << "," << v.cameraY;
    }
}

// ---- routines

TEST_F(HelperTest, DelayWaitsScaledOrRealTime) {
    int scaled = 0, real = 0;
    Time::timeScale = 0.5f;
    Routines::Start(Helper::IEDelay(1, [&] { ++scaled; }));
    Routines::Start(Helper::IEDelay(1, [&] { ++real; }, false));
    // A null callback is allowed: the wait runs out and the routine ends without calling anything.
    Routines::Start(Helper::IEDelay(0.1f, nullptr));
    Frames(66); // 1.1 s real, 0.55 s game time
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    // Now 126 frames have passed: 2.1 s real and 1.05 s of game time, so the scaled delay has run
    // out as well.
    Frames(60);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(HelperTest, WaitUntilTestsEveryFrame) {
    int tests = 0, done = 0;
    bool ready = false;
    Routines::Start(Helper::IEWaitUntil(
        [&] {
            ++tests;
            return ready;
        },
        [&] { ++done; }));
    Frames(3);
    EXPECT_EQ(done, 0);
    // A lower bound only, as Start itself may run the first test before any frame has passed.
    EXPECT_GE(tests, 3);
    ready = true;
    // One frame is enough: the condition is tested and the callback run within it.
    Frame();
    EXPECT_EQ(done, 1);
    const int seen = tests;
    Frames(3);
    // Once the condition has held, it is not tested again, so it may depend on things that end
    // with the wait.
    EXPECT_EQ(tests, seen);
    EXPECT_EQ(done, 1);
}

// ---- others

TEST_F(HelperTest, AtlasReportWarnsAboveSixThousandVertices) {
    // The atlases hold the addresses of these two, so they have to live until the report is done.
    Sprite a, b;
    const std::vector<SpriteAtlas> atlases = {
        {"Ui", {{&a}, {nullptr}, {&b}}},
        {"Edge", {{&a, 6000}}},
        {"Big", {{&a, 3000}, {&b, 3001}, {nullptr, 5000}}},
        {"Empty", {}},
    };
    LogCapture log;
    // The expected totals show the counting: a sprite with no count given adds 4, so Ui makes 8
    // from two sprites and an empty slot. A null sprite adds nothing even with a count, so Big is
    // 3000 + 3001 = 6001. Exactly 6000 is still plain information.
    Helper::CalculatorVerticalAtlast(atlases);
    ASSERT_EQ(log.Lines().size(), 4u);
    const struct {
        LogLevel level;
        const char* text;
    } expected[] = {{LogLevel::Info, "Ui: 8"},
                    {LogLevel::Info, "Edge: 6000"},
                    {LogLevel::Warning, "Big: 6001"},
                    {LogLevel::Info, "Empty: 0"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log.Lines()[i].level, expected[i].level) << expected[i].text;
        EXPECT_EQ(log.Lines()[i].text, expected[i].text);
    }
}

TEST_F(HelperTest, FixedAnswers) {
    // Compared with an exact 100, so a reading taken from a real, partly drained battery would
    // fail here.
    EXPECT_EQ(Helper::GetBatteryLevel(), 100);
    EXPECT_EQ(Helper::GetPricePack("pack_gold"), "1$");
}

} // namespace
