/*
 * Stateless helpers over the pool, the clock, JSON and price texts. Spawning passes through one
 * checked entry to the ObjectPooler, while the timestamp calls meet in two tick conversions, one
 * each way. Most two-part countdown texts come from one formatter and differ only in the prefix
 * they pass. Bad input does not throw here: it gives null, a fallback text or a skipped entry, in
 * several cases with a log line.
 */
#include "game/foundation/HelperTool.h"

#include "game/foundation/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <fmt/format.h>
#include <set>

namespace {

const std::int64_t kEpochTicks = DateTime::UnixEpoch().Ticks();

// Integer division cuts toward zero, so 1.9 s after the epoch gives 1 and 0.5 s before it gives 0.
// The ticks are read as they stand; a caller that needs UTC must convert first.
std::int64_t WholeSecondsSinceEpoch(const DateTime& value) {
    return (value.Ticks() - kEpochTicks) / TimeSpan::TicksPerSecond;
}

bool DayOrMore(TimeSpan t) { return t.ticks >= TimeSpan::TicksPerDay; }
bool HourOrMore(TimeSpan t) { return t.ticks >= TimeSpan::TicksPerHour; }

// The two-value countdown forms; `prefix` leads the forms the flag turns on.
std::string TwoPart(TimeSpan t, bool check, const std::string& prefix) {
    // Tested on raw ticks, so a span even a fraction of a second below zero gives the plain text,
    // without prefix or unit letters, whatever `check` says.
    if (t.ticks < 0) return "00:00";
    int a, b;
    char first, second;
    // The two largest units that apply are shown and the rest is dropped: 26 h 30 min takes the
    // day branch and reads "01:02", or "1d:2h" after the prefix with `check`. The flagged form
    // does not pad its numbers.
    if (DayOrMore(t))
        a = t.Days(), b = t.Hours(), first = 'd', second = 'h';
    else if (HourOrMore(t))
        a = t.Hours(), b = t.Minutes(), first = 'h', second = 'm';
    else
        a = t.Minutes(), b = t.Seconds(), first = 'm', second = 's';
    if (!check) return fmt::format("{:02}:{:02}", a, b);
    return fmt::format("{}{}{}:{}{}", prefix, a, first, b, second);
}

// Clock parts of a span; a negative one shows its size.
TimeSpan Magnitude(TimeSpan t) { return t.ticks < 0 ? -t : t; }

} // namespace

// ---- pooled spawning

GameObject* HelperTool::SpawnFromPool(GameObject* prefab, const Vector3& position, const Quaternion& rotation) {
    // The pooler is looked up on each call, so one enabled later is found, and callers must be
    // ready for null.
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler) {
        Log::Error("[HelperTool] Spawn: no ObjectPooler is enabled");
        return nullptr;
    }
    if (!prefab) {
        Log::Error("[HelperTool] Spawn: no template given");
        return nullptr;
    }
    return pooler->Spawn(prefab, position, rotation);
}

GameObject* HelperTool::Spawn(Transform* transToSpawn, const Vector3& position, const Quaternion& rotation,
                              Transform* parentTransform) {
    // A null source passes on as a null template, so SpawnFromPool logs it; the parent is set only
    // when an object came back.
    GameObject* go = SpawnFromPool(transToSpawn ? transToSpawn->gameObject() : nullptr, position, rotation);
    if (go) go->transform()->SetParent(parentTransform, true);
    return go;
}

void HelperTool::Despawn(GameObject* _obj) {
    if (!_obj) return;
    // Without a pooler the object is left as it is, and nothing is logged.
    if (ObjectPooler* pooler = ObjectPooler::Instance()) pooler->Despawn(_obj);
}

// ---- Unix seconds

std::int64_t HelperTool::ToUnixTimestamp(const DateTime& value) { return WholeSecondsSinceEpoch(value.ToUniversalTime()); }

std::int64_t HelperTool::UnixTimestamp(const DateTime&) { return WholeSecondsSinceEpoch(DateTime::UtcNow()); }

// No conversion by kind: for a local time at UTC+7 this gives 25200 more than ToUnixTimestamp does
// for the same value.
std::int64_t HelperTool::ToUnixTimestampNormal(const DateTime& value) { return WholeSecondsSinceEpoch(value); }

DateTime HelperTool::ParseUnixTimestampNormal(std::int64_t timestamp) {
    // The result is marked as UTC, which ParseUnixTimestampLocal relies on when it converts to
    // local time.
    return DateTime::FromTicks(kEpochTicks + timestamp * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime HelperTool::ParseUnixTimestamp(std::int64_t timestamp) { return ParseUnixTimestampNormal(timestamp); }

DateTime HelperTool::ParseUnixTimestampLocal(std::int64_t timestamp) {
    return ParseUnixTimestampNormal(timestamp).ToLocalTime();
}

DateTime HelperTool::ParseUnixTimestampUTC(std::int64_t timestamp, float timezone) {
    // The offset is in hours and may be fractional; it is subtracted, so timestamp 0 with timezone
    // 7 gives 17:00 on the day before the epoch.
    return ParseUnixTimestampNormal(timestamp) - TimeSpan::FromHours(static_cast<double>(timezone));
}

// ---- countdown texts

std::string HelperTool::TimeToString_HMS(TimeSpan t) {
    if (t.ticks < 0) return "00m:00s";
    if (DayOrMore(t)) return fmt::format("{:02}d:{:02}h:{:02}m", t.Days(), t.Hours(), t.Minutes());
    if (HourOrMore(t)) return fmt::format("{:02}h:{:02}m:{:02}s", t.Hours(), t.Minutes(), t.Seconds());
    return fmt::format("{:02}m:{:02}s", t.Minutes(), t.Seconds());
}

std::string HelperTool::TimeToString_HMS_TWO(TimeSpan t, bool check) { return TwoPart(t, check, ""); }

std::string HelperTool::TimeEventToString_HMS_TWO_NEW(TimeSpan t, bool check) { return TwoPart(t, check, ""); }

std::string HelperTool::TimeEventToString_HMS_TWO(TimeSpan t, bool check) { return TwoPart(t, check, eventStr); }

std::string HelperTool::TimeEventToString_HMS_TWO_RESET(TimeSpan t, bool check) {
    return TwoPart(t, check, resetStr);
}

std::string HelperTool::TimeEventToString_HMS_THREE_NEW(TimeSpan t, bool check) {
    if (t.ticks < 0) return "00:00";
    const std::string prefix = check ? eventStr : "";
    if (DayOrMore(t)) return prefix + fmt::format("{}d:{}h:{}m", t.Days(), t.Hours(), t.Minutes());
    if (HourOrMore(t)) return prefix + fmt::format("{}h:{}m:{}s", t.Hours(), t.Minutes(), t.Seconds());
    // Under an hour the hour part is a fixed "00h" to keep three parts, while the other numbers
    // stay unpadded: 65 s reads "00h:1m:5s".
    return prefix + fmt::format("00h:{}m:{}s", t.Minutes(), t.Seconds());
}

std::string HelperTool::TimeToString(TimeSpan ts) {
    ts = Magnitude(ts);
    if (HourOrMore(ts)) return fmt::format("{:02}:{:02}:{:02}", ts.Hours(), ts.Minutes(), ts.Seconds());
    return fmt::format("{:02}:{:02}", ts.Minutes(), ts.Seconds());
}

std::string HelperTool::TimeToShortString(TimeSpan ts) {
    ts = Magnitude(ts);
    // The text alone does not tell its units apart: 3720 s as hours and minutes and 62 s as
    // minutes and seconds both read "01:02".
    if (HourOrMore(ts)) return fmt::format("{:02}:{:02}", ts.Hours(), ts.Minutes());
    return fmt::format("{:02}:{:02}", ts.Minutes(), ts.Seconds());
}

std::string HelperTool::ConvertTimer(int second) {
    if (second < 0) return "";
    TimeSpan t(0, 0, second);
    if (t.ticks > TimeSpan::TicksPerHour) return fmt::format("{:02}:{:02}", t.Hours(), t.Minutes());
    return fmt::format("{:02}:{:02}", t.Minutes(), t.Seconds());
}

// ---- JSON and enumerations

void HelperTool::LogJsonFailure(const char* type, const std::string& error) {
    Log::Warning(fmt::format("[HelperTool] JsonToObject<{}>: {}; using the default", type, error));
}

void HelperTool::LogEnumFailure(const char* type, const std::string& value) {
    Log::Warning(fmt::format("[HelperTool] ToEnum<{}>: \"{}\" is not a member; using the zero value", type, value));
}

// ---- generic helpers

std::vector<int> HelperTool::SortListWithPriority(const std::vector<int>& originalList,
                                                  const std::vector<int>& priorityList) {
    // Elements found in the priority list come first, in that list's order; the others follow in
    // their original order. With {5, 1, 2, 1, 9} and priorities {2, 1} the result is {2, 1, 1, 5,
    // 9}. Duplicates in the original are kept, and a priority that is not in the original adds
    // nothing.
    std::vector<std::pair<std::size_t, int>> ranked; // (first place in the priority list, element)
    std::vector<int> rest;
    for (int v : originalList) {
        auto at = std::find(priorityList.begin(), priorityList.end(), v);
        if (at != priorityList.end())
            ranked.emplace_back(static_cast<std::size_t>(at - priorityList.begin()), v);
        else
            rest.push_back(v);
    }
    // The sort must be stable only in form, since equal ranks hold equal values; a value repeated
    // in the priority list ranks by its first place.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    out.reserve(originalList.size());
    for (const auto& r : ranked) out.push_back(r.second);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::map<std::string, std::string> HelperTool::GetSubStats(const std::string& str) {
    std::map<std::string, std::string> out;
    if (str.empty()) return out;
    // Empty pieces are dropped, so ":5" yields one part and fails the key and value test below.
    // The separator must not be empty, or the loop would never advance. The views point into
    // `str`, which outlives them.
    auto split = [](std::string_view text, std::string_view sep) {
        std::vector<std::string_view> parts;
        std::size_t from = 0;
        while (true) {
            std::size_t at = text.find(sep, from);
            std::string_view piece = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
            if (!piece.empty()) parts.push_back(piece);
            if (at == std::string_view::npos) break;
            from = at + sep.size();
        }
        return parts;
    };
    // "{atk:5}{hp:10}" splits into "{atk:5" and "hp:10}"; the outer braces left on the ends are
    // trimmed next. Parts after the second are ignored, so "a:b:c" stores b under a.
    for (std::string_view piece : split(str, "}{")) {
        auto first = piece.find_first_not_of("{}");
        if (first == std::string_view::npos) {
            Log::Warning(fmt::format("[HelperTool] GetSubStats: \"{}\" has no key and value", piece));
            continue;
        }
        piece = piece.substr(first, piece.find_last_not_of("{}") - first + 1);
        auto parts = split(piece, ":");
        if (parts.size() < 2) {
            Log::Warning(fmt::format("[HelperTool] GetSubStats: \"{}\" has no key and value", piece));
            continue;
        }
        // emplace does not overwrite, which is what keeps the first value of a repeated key.
        if (!out.emplace(std::string(parts[0]), std::string(parts[1])).second)
            Log::Warning(fmt::format("[HelperTool] GetSubStats: key \"{}\" appears twice; the first stays", parts[0]));
    }
    return out;
}

HelperTool::ScreenRatioType HelperTool::GetScreenRatioType() {
    // Height over width, so the known ratios describe a portrait screen; the float casts keep the
    // fraction.
    const float r = static_cast<float>(Screen::height) / static_cast<float>(Screen::width);
    const std::pair<float, ScreenRatioType> known[] = {
        {4.0f / 3.0f, ScreenRatioType::Ratio_4_3}, {16.0f / 9.0f, ScreenRatioType::Ratio_16_9},
        {2.0f, ScreenRatioType::Ratio_18_9},       {5.0f / 3.0f, ScreenRatioType::Ratio_5_3},
        {1.5f, ScreenRatioType::Ratio_3_2},        {1.6f, ScreenRatioType::Ratio_16_10},
    };
    // The first match wins, and order matters where the bands overlap: 1.63 lies within 0.05 of
    // both 5/3 and 1.6 and is reported as Ratio_5_3.
    for (const auto& [ratio, type] : known)
        if (std::fabs(r - ratio) < 0.05f) return type;
    return static_cast<float>(Screen::height) > static_cast<float>(Screen::width) / 2.0f
               ? ScreenRatioType::TallerThan_18_9_SameWidth
               : ScreenRatioType::Other;
}

std::string HelperTool::GetFakePrice(const ProductPrice* metadata, float salePercent) {
    if (!metadata) return "?";
    const std::string& price = metadata->localizedPriceString;
    // Every byte that is not a digit, dot, comma or space counts as symbol, which also gathers the
    // bytes of a multi-byte currency sign.
    std::string symbol;
    for (char c : price)
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == ' ')) symbol += c;
    std::string number = price;
    // The empty check is needed because searching for an empty text always succeeds, and the loop
    // would not end.
    if (!symbol.empty())
        for (std::size_t at; (at = number.find(symbol)) != std::string::npos;) number.erase(at, symbol.size());

    // Halves round to even (the default rounding mode).
    float p = static_cast<float>(metadata->localizedPrice) / ((100.0f - salePercent) / 100.0f);
    // Larger prices are rounded more coarsely: 12345 becomes 12000, 1234 becomes 1200, 123.4
    // becomes 123, and from 100 down two decimals stay.
    if (p > 10000)
        p = std::nearbyint(std::nearbyint(p) / 1000.0f) * 1000.0f;
    else if (p > 1000)
        p = std::nearbyint(std::nearbyint(p) / 100.0f) * 100.0f;
    else if (p > 100)
        p = std::nearbyint(p);
    else
        p = static_cast<float>(std::nearbyint(static_cast<double>(p) * 100.0) / 100.0);
    // A price text made of symbols alone leaves no number to replace; this also keeps an empty
    // search text out of the last loop.
    if (number.empty()) return "?";

    std::string written;
    const double cents = std::nearbyint(static_cast<double>(p) * 100.0);
    // Decimals are judged on whole cents, so float noise does not count as a fraction: 9.98 gives
    // 998 cents and takes the decimal form, 200000 the grouped one.
    if (std::fmod(cents, 100.0) != 0) {
        written = FormatCustom(p, 2, 2); // "0.00"
    } else {
        // "0,0": at least two digits, comma thousands separators.
        const long long whole = std::llround(p);
        const std::string digits = fmt::format("{:02}", whole < 0 ? -whole : whole);
        if (whole < 0) written.push_back('-');
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A comma goes in wherever a multiple of three digits remains: 200000 becomes
            // "200,000".
            if (i > 0 && (digits.size() - i) % 3 == 0) written += ',';
            written += digits[i];
        }
    }
    std::string out = price;
    // The number is replaced inside the original text, so the symbol keeps its side: "$4.99" with
    // 50 percent off gives "$9.98". Stepping past the written text stops it from being matched
    // again.
    for (std::size_t at = 0; (at = out.find(number, at)) != std::string::npos; at += written.size())
        out.replace(at, number.size(), written);
    return out;
}
