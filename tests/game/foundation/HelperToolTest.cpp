// Static utilities: pooled spawning, Unix time in a +7 h zone, countdown texts, JSON records, and the
// generic helpers.
#include "EngineFixture.h"
#include "game/foundation/HelperTool.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Values 2 and 3 are left undeclared, so the parsing test can tell a number that names a member,
// such as 4, from one that does not, such as 3.
enum class Reward { Gold = 0, Heart = 1, Booster = 4 };

// Record for the JSON tests. Visit hands the archive each member with its key, and the order of
// its calls is the order of the keys in the written text. The defaults 5 and "full" differ from
// zero and empty, so a test can see whether a field kept its default or was cleared.
struct HeartRecord {
    int hearts = 5;
    std::int64_t refillAt = 0;
    std::string note = "full";
    void Visit(Archive& a) {
        a("hearts", hearts);
        a("refillAt", refillAt);
        a("note", note);
    }
};

class SpawnMark : public Behaviour {
public:
    COMPONENT_TYPE(SpawnMark)
};

} // namespace

// A specialization of an engine template has to be declared in a scope that encloses it, so the
// unnamed namespace is closed before this point and opened again below. It must also come before
// the first use of EnumNames<Reward>.
template <> struct engine::EnumNames<Reward> {
    static constexpr std::pair<Reward, const char*> table[] = {
        {Reward::Gold, "Gold"}, {Reward::Heart, "Heart"}, {Reward::Booster, "Booster"}};
};

REGISTER_COMPONENT(SpawnMark);

namespace {

using H = HelperTool;

class HelperToolTest : public EngineTest {};

// ---- countdown texts

struct CountdownCase {
    // A pointer to function carries no default arguments, so each row has to state the flag. The
    // default is tried by a direct call after the loop.
    std::string (*format)(TimeSpan, bool);
    TimeSpan span;
    bool check;
    const char* expected;
};

TEST_F(HelperToolTest, CountdownTexts) {
    const TimeSpan negative = -TimeSpan(0, 0, 1);
    // With three arguments TimeSpan takes hours, minutes and seconds; with four it starts at days.
    // The two-value texts begin at the largest unit that is not zero and drop what is left:
    // TimeSpan(1, 2, 3, 4) gives 1d:2h. Below a minute they still show the minutes, as in 0m:7s. A
    // negative span gives 00:00, without the prefix that the flag would otherwise add.
    const CountdownCase cases[] = {
        // The hearts counter's form.
        {H::TimeEventToString_HMS_TWO_NEW, TimeSpan(1, 0, 0), true, "1h:0m"},
        {H::TimeEventToString_HMS_TWO_NEW, TimeSpan(1, 5, 0), true, "1h:5m"},
        {H::TimeEventToString_HMS_TWO_NEW, TimeSpan(0, 59, 59), true, "59m:59s"},
        {H::TimeEventToString_HMS_TWO_NEW, TimeSpan(), true, "0m:0s"},
        {H::TimeEventToString_HMS_TWO_NEW, TimeSpan(1, 2, 3, 4), true, "1d:2h"},
        {H::TimeEventToString_HMS_TWO_NEW, negative, true, "00:00"},
        {H::TimeEventToString_HMS_TWO_NEW, negative, false, "00:00"},
        // The plain form pads both values.
        {H::TimeEventToString_HMS_TWO_NEW, TimeSpan(0, 4, 5), false, "04:05"},
        {H::TimeEventToString_HMS_TWO_NEW, TimeSpan(1, 5, 9), false, "01:05"},
        {H::TimeToString_HMS_TWO, TimeSpan(2, 3, 0, 0), false, "02:03"},
        {H::TimeToString_HMS_TWO, TimeSpan(0, 0, 7), true, "0m:7s"},
        {H::TimeEventToString_HMS_TWO, TimeSpan(0, 5, 7), true, "Remaining: 5m:7s"},
        {H::TimeEventToString_HMS_TWO, TimeSpan(0, 5, 7), false, "05:07"},
        {H::TimeEventToString_HMS_TWO_RESET, TimeSpan(3, 0, 0, 0), true, "Reset after: 3d:0h"},
        {H::TimeEventToString_HMS_TWO_RESET, negative, true, "00:00"},
        {H::TimeEventToString_HMS_THREE_NEW, TimeSpan(0, 5, 7), true, "Remaining: 00h:5m:7s"},
        {H::TimeEventToString_HMS_THREE_NEW, TimeSpan(0, 5, 7), false, "00h:5m:7s"},
        {H::TimeEventToString_HMS_THREE_NEW, TimeSpan(1, 2, 3), true, "Remaining: 1h:2m:3s"},
        {H::TimeEventToString_HMS_THREE_NEW, TimeSpan(1, 2, 3, 4), false, "1d:2h:3m"},
        {H::TimeEventToString_HMS_THREE_NEW, negative, true, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format(c.span, c.check), c.expected) << c.span.TotalSeconds() << " s, check " << c.check;
    EXPECT_EQ(H::TimeEventToString_HMS_TWO_NEW(TimeSpan(0, 3, 0)), "3m:0s"); // the flag defaults to on
}

struct ClockCase {
    std::string (*format)(TimeSpan);
    TimeSpan span;
    const char* expected;
};

TEST_F(HelperToolTest, ClockStyleTexts) {
    // TimeToString_HMS moves its window with the span: days to minutes from one day up, hours to
    // seconds from one hour up, otherwise minutes and seconds. A negative span shows as zero but
    // keeps its unit letters, unlike in the countdown texts.
    const ClockCase cases[] = {
        {H::TimeToString_HMS, TimeSpan(1, 2, 3, 4), "01d:02h:03m"},
        {H::TimeToString_HMS, TimeSpan(1, 2, 3), "01h:02m:03s"},
        {H::TimeToString_HMS, TimeSpan(0, 0, 5), "00m:05s"},
        {H::TimeToString_HMS, -TimeSpan(0, 5, 0), "00m:00s"},
        {H::TimeToString, TimeSpan(1, 5, 9), "01:05:09"},
        {H::TimeToString, TimeSpan(0, 5, 9), "05:09"},
        {H::TimeToString, TimeSpan(1, 2, 0, 0), "02:00:00"}, // whole days are not shown
        {H::TimeToShortString, TimeSpan(1, 5, 9), "01:05"},
        {H::TimeToShortString, TimeSpan(0, 5, 9), "05:09"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.format(c.span), c.expected) << c.span.TotalSeconds();

    // Short times read as minutes and seconds, longer ones as hours and minutes: 59 gives 00:59,
    // while 7260 s is 2 h 1 min and gives 02:01. A negative count gives an empty text.
    const std::pair<int, const char*> timers[] = {
        {-1, ""}, {0, "00:00"}, {59, "00:59"}, {3600, "00:00"}, {3601, "01:00"}, {7260, "02:01"}};
    for (const auto& [seconds, expected] : timers) EXPECT_EQ(H::ConvertTimer(seconds), expected) << seconds;
}

// ---- Unix time

TEST_F(HelperToolTest, UnixTimeConversionsInAPlusSevenZone) {
    // Pins the local zone, so that 07:00 local time on 2 January 1970 is midnight UTC, exactly
    // 86400 s after the epoch. The expected values below rest on this offset.
    Clock::SetFixedOffset(TimeSpan(7, 0, 0));
    const auto at = [](int h, int m, int s, DateTimeKind kind) { return DateTime(1970, 1, 2, h, m, s, kind); };
    const std::int64_t day = 86400;

    // ToUnixTimestamp takes the kind into account: 07:00 local is 86400, but 07:00 UTC is 86400 +
    // 25200 = 111600. ToUnixTimestampNormal counts from the epoch with the clock reading as it
    // stands, so a local value gives 111600 too. The -1.5 s row tells truncation, which gives -1,
    // from rounding down, which would give -2.
    const struct {
        const char* name;
        std::int64_t (*convert)(const DateTime&);
        DateTime value;
        std::int64_t expected;
    } toUnix[] = {
        {"local value", H::ToUnixTimestamp, at(7, 0, 0, DateTimeKind::Local), day},
        {"unspecified is local", H::ToUnixTimestamp, at(7, 0, 0, DateTimeKind::Unspecified), day},
        {"UTC value", H::ToUnixTimestamp, at(7, 0, 0, DateTimeKind::Utc), day + 7 * 3600},
        {"no conversion", H::ToUnixTimestampNormal, at(7, 0, 0, DateTimeKind::Local), day + 7 * 3600},
        {"truncated toward zero", H::ToUnixTimestampNormal, DateTime::UnixEpoch().AddSeconds(-1.5), -1},
        {"fractions dropped", H::ToUnixTimestampNormal, DateTime::UnixEpoch().AddSeconds(2.9), 2},
    };
    for (const auto& c : toUnix) EXPECT_EQ(c.convert(c.value), c.expected) << c.name;

    // The argument is ignored: 2026-01-01 12:00 UTC is the test clock.
    EXPECT_EQ(H::UnixTimestamp(DateTime()), 1767268800);

    const DateTime utc = H::ParseUnixTimestampNormal(day);
    EXPECT_EQ(utc, DateTime(1970, 1, 2, 0, 0, 0));
    // The kind is checked apart from the value because comparing two DateTimes does not look at
    // it: the UTC value here and the local one below both equal a DateTime built without a kind.
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(H::ParseUnixTimestamp(day), utc);
    const DateTime local = H::ParseUnixTimestampLocal(day);
    EXPECT_EQ(local, DateTime(1970, 1, 2, 7, 0, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(H::ToUnixTimestamp(local), day);
    // The offset in hours is subtracted, not added: midnight on 2 January less 7 h is 17:00 the
    // day before, and less -1.5 h is 01:30.
    EXPECT_EQ(H::ParseUnixTimestampUTC(day, 7), DateTime(1970, 1, 1, 17, 0, 0));
    EXPECT_EQ(H::ParseUnixTimestampUTC(day, -1.5f), DateTime(1970, 1, 2, 1, 30, 0));
}

// ---- JSON

TEST_F(HelperToolTest, RecordsRoundTripThroughCompactJson) {
    HeartRecord r;
    r.hearts = 2;
    r.refillAt = 1767268800;
    r.note = "Tim đầy";
    const std::string json = H::ObjectToJson(r);
    EXPECT_EQ(json, "{\"hearts\":2,\"refillAt\":1767268800,\"note\":\"Tim đầy\"}");
    HeartRecord back = H::JsonToObject<HeartRecord>(json);
    EXPECT_EQ(back.hearts, 2);
    EXPECT_EQ(back.refillAt, 1767268800);
    EXPECT_EQ(back.note, "Tim đầy");

    // Absent members keep their defaults.
    HeartRecord partial = H::JsonToObject<HeartRecord>("{\"hearts\": 1, \"extra\": true}");
    // The unknown key "extra" does not make the parse fail, so text that holds more than the
    // record can still be read.
    EXPECT_EQ(partial.hearts, 1);
    EXPECT_EQ(partial.note, "full");
}

TEST_F(HelperToolTest, TextThatIsNotTheRecordGivesTheDefaultAndALogLine) {
    // The rows fail in different ways: no text, no JSON, an object cut short, JSON of another
    // shape, a member of the wrong type, and a number too large for an int.
    const char* bad[] = {"", "not json", "{\"hearts\": 3", "[1, 2]", "null", "{\"hearts\": \"three\"}",
                         "{\"hearts\": 1e40}"};
    for (const char* text : bad) {
        // Made anew for each text, so a warning from an earlier row cannot satisfy the check for
        // this one.
        LogCapture log;
        HeartRecord r = H::JsonToObject<HeartRecord>(text);
        EXPECT_EQ(r.hearts, 5) << text;
        EXPECT_EQ(r.note, "full") << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "JsonToObject<HeartRecord>")) << text;

        HeartRecord kept;
        // 9 is neither the default nor a value in the texts, so it shows that a failed
        // TryJsonToObject leaves the caller's record untouched instead of resetting it as
        // JsonToObject does.
        kept.hearts = 9;
        std::string error;
        EXPECT_FALSE(H::TryJsonToObject(text, kept, &error)) << text;
        EXPECT_EQ(kept.hearts, 9) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// ---- pooled spawning

class HelperSpawnTest : public HelperToolTest {
protected:
    ObjectPooler* pooler = nullptr;
    GameObject* prefab = nullptr;
    // The base SetUp runs first because the objects below need a ready engine. Spawning goes
    // through an enabled ObjectPooler in the scene, so one is made before any test body runs.
    void SetUp() override {
        HelperToolTest::SetUp();
        pooler = GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
        prefab = GameObject::Create("Coin");
        prefab->AddComponent<SpawnMark>();
    }
};

TEST_F(HelperSpawnTest, SpawnOverloadsPlaceTheCopyAndAnswerWhatWasAskedFor) {
    GameObject* parent = GameObject::Create("Cell");
    // The parent stands away from the origin, so a position applied as local would end at (11, 2,
    // 3) and fail the check against (1, 2, 3).
    parent->transform()->SetPosition({10, 0, 0});
    const Vector3 at(1, 2, 3);

    SpawnMark* underParent = H::Spawn<SpawnMark>(prefab->transform(), at, Quaternion::identity, parent->transform());
    ASSERT_NE(underParent, nullptr);
    EXPECT_EQ(underParent->transform()->parent(), parent->transform());
    EXPECT_EQ(underParent->transform()->position(), at);
    EXPECT_TRUE(underParent->gameObject()->activeSelf());

    SpawnMark* atRoot = H::Spawn<SpawnMark>(prefab->transform(), at, Quaternion::identity);
    ASSERT_NE(atRoot, nullptr);
    EXPECT_EQ(atRoot->transform()->parent(), nullptr);

    Transform* fromObject = H::Spawn<Transform>(prefab, at, Quaternion::identity, parent->transform());
    ASSERT_NE(fromObject, nullptr);
    EXPECT_EQ(fromObject->parent(), parent->transform());
    // Asking for a component the prefab lacks gives null, but the copy has been made all the same.
    // It is one of the five entries counted in the pooler's map below.
    EXPECT_EQ(H::Spawn<ObjectPooler>(prefab, at, Quaternion::identity), nullptr);

    GameObject* plain = H::Spawn(prefab->transform(), at, Quaternion::identity);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->transform()->parent(), nullptr);
    EXPECT_EQ(pooler->Map().size(), 5u);

    H::Despawn(plain);
    EXPECT_FALSE(plain->activeSelf());
    // A despawned copy is switched off and kept, and the next spawn of the same prefab hands out
    // that very object. Code that holds a pointer after Despawn may therefore find it in use
    // elsewhere.
    EXPECT_EQ(H::Spawn(prefab->transform(), at, Quaternion::identity), plain);
}

TEST_F(HelperSpawnTest, WithoutAnEnabledPoolerSpawnLogsAndAnswersNullAndDespawnLeavesTheObject) {
    // Made while the pooler is still enabled, because the Despawn below needs a live copy once
    // spawning no longer works.
    GameObject* copy = H::Spawn(prefab->transform(), Vector3::zero, Quaternion::identity);
    pooler->SetEnabled(false);
    LogCapture log;
    EXPECT_EQ(H::Spawn<SpawnMark>(prefab->transform(), Vector3::zero, Quaternion::identity), nullptr);
    EXPECT_EQ(H::Spawn(prefab->transform(), Vector3::zero, Quaternion::identity), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    H::Despawn(copy);
    H::Despawn(nullptr);
    // Runs one frame so that a destruction put off to the end of the frame would have happened
    // before the copy is checked.
    Frame();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), nullptr);
}

// ---- generic helpers

TEST_F(HelperToolTest, EnumParsing) {
    // IsEnum is the strict test and ToEnum the lenient one. The number 3 shows the gap: it is not
    // a declared member, yet ToEnum casts it and does not fall back to the default. Spaces around
    // the text are ignored by both.
    const struct {
        const char* text;
        bool isEnum;           // exact case, declared members only
        Reward ignoringCase;   // ToEnum(text), zero when it fails
        Reward withDefault;    // ToEnum(text, Booster)
    } cases[] = {
        {"Heart", true, Reward::Heart, Reward::Heart},
        {"heart", false, Reward::Heart, Reward::Heart},
        {"4", true, Reward::Booster, Reward::Booster},
        {"3", false, static_cast<Reward>(3), static_cast<Reward>(3)},
        {" Gold ", true, Reward::Gold, Reward::Gold},
        {"Diamond", false, Reward::Gold, Reward::Booster},
        {"", false, Reward::Gold, Reward::Booster},
        {"1x", false, Reward::Gold, Reward::Booster},
    };
    LogCapture log;
    for (const auto& c : cases) {
        EXPECT_EQ(H::IsEnum<Reward>(c.text), c.isEnum) << c.text;
        EXPECT_EQ(H::ToEnum<Reward>(c.text), c.ignoringCase) << c.text;
        EXPECT_EQ(H::ToEnum<Reward>(c.text, Reward::Booster), c.withDefault) << c.text;
    }
    EXPECT_EQ(H::ToEnum<Reward>("heart", false), Reward::Gold);
    // The result is one past the largest value, 4 + 1, and not the number of members, which is 3.
    EXPECT_EQ(H::GetMaxEnum<Reward>(), 5);
}

// A pick takes the first entry whose running total is greater than the drawn number. The totals
// here are 1, 1 and 4, so 0.999 gives "first", 1.0 passes both "first" and the weightless "never",
// and 4.0 runs past the end and gives an empty string.
TEST_F(HelperToolTest, WeightedPickWalksTheWeightsInOrder) {
    H::WeightedRandomBag<std::string> bag;
    bag.AddEntry("first", 1);
    bag.AddEntry("never", 0);
    bag.AddEntry("third", 3);
    EXPECT_EQ(bag.TotalWeight(), 4.0f);
    const std::pair<float, const char*> picks[] = {
        {0.0f, "first"}, {0.999f, "first"}, {1.0f, "third"}, {3.999f, "third"}, {4.0f, ""}};
    for (const auto& [r, expected] : picks) EXPECT_EQ(bag.Pick(r), expected) << r;
    EXPECT_EQ(H::WeightedRandomBag<int>().GetRandom(), 0);

    std::map<std::string, float> only = {{"a", 0}, {"b", 2}};
    // The draw is random, so it is repeated; with weight 0 for "a", each draw has to give "b".
    for (int i = 0; i < 20; ++i) EXPECT_EQ(H::GetRandomByPercent(only), "b");
}

TEST_F(HelperToolTest, ListsStatsScreensAndPrices) {
    EXPECT_EQ(H::SortListWithPriority({5, 1, 7, 3}, {3, 5}), (std::vector<int>{3, 5, 1, 7}));
    // The priority list sets the order but does not add or drop items: 9 is not in the input and
    // is passed over, both 5s come first together, and the second 5 in the priority list adds
    // nothing.
    EXPECT_EQ(H::SortListWithPriority({7, 5, 3, 5}, {5, 9, 3, 5}), (std::vector<int>{5, 5, 3, 7}));

    EXPECT_EQ(H::GetSubStats("{atk:10}{def:5}"), (std::map<std::string, std::string>{{"atk", "10"}, {"def", "5"}}));
    EXPECT_TRUE(H::GetSubStats("").empty());
    {
        LogCapture log;
        // The first atk wins over the later one, the part without a colon adds no entry, and hp
        // keeps just the text up to its second colon.
        EXPECT_EQ(H::GetSubStats("{atk:10}{bad}{atk:3}{hp:7:x}"),
                  (std::map<std::string, std::string>{{"atk", "10"}, {"hp", "7"}}));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }

    // The type follows height divided by width: 1920 / 1080 is about 1.78, 2048 / 1536 about 1.33,
    // and 2400 / 1080 about 2.22, which is beyond 2. A landscape size of 3000 by 1000 gives 0.33
    // and fits no type.
    const struct {
        int width, height;
        H::ScreenRatioType expected;
    } screens[] = {
        {1080, 1920, H::ScreenRatioType::Ratio_16_9}, {1536, 2048, H::ScreenRatioType::Ratio_4_3},
        {1080, 2160, H::ScreenRatioType::Ratio_18_9}, {1200, 1920, H::ScreenRatioType::Ratio_16_10},
        {1080, 2400, H::ScreenRatioType::TallerThan_18_9_SameWidth},
        {3000, 1000, H::ScreenRatioType::Other},
    };
    for (const auto& s : screens) {
        Screen::SetSize(s.width, s.height);
        EXPECT_EQ(H::GetScreenRatioType(), s.expected) << s.width << "x" << s.height;
    }
    // The size is static state, so without this the last row would stay in force for later code.
    Screen::Reset();

    // The shown price is the one that, cut by the sale percentage, gives the real one: 0.99 / (1 -
    // 0.50) = 1.98. Whole results lose their decimals and large ones are rounded, as 1234 to
    // 1,200. The currency sign keeps its side of the number.
    const struct {
        const char* text;
        double price;
        float sale;
        const char* expected;
    } prices[] = {
        {"$0.99", 0.99, 50, "$1.98"},
        {"$0.75", 0.75, 50, "$1.50"},
        {"$10.00", 10, 50, "$20"},
        {"$1,234.00", 1234, 0, "$1,200"},
        {"25.000 ₫", 25000, 50, "50,000₫"},
        {"Free", 0, 50, "?"},
    };
    for (const auto& p : prices) {
        H::ProductPrice product{p.text, p.price};
        EXPECT_EQ(H::GetFakePrice(&product, p.sale), p.expected) << p.text;
    }
    EXPECT_EQ(H::GetFakePrice(nullptr, 50), "?");
}

} // namespace
