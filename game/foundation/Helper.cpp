/*
 * Stateless helpers that turn raw input into values or text: strings into numbers, dates into
 * weekdays, spans into clock text, directions into angles. The two number parsers share one strict
 * routine and add their own logging and fallback to 0. Both getAngle overloads feed one heading
 * formula, and the timer texts share one two-digit formatter. The two waiting routines are
 * coroutines that run their callback last, once the wait is over.
 */
#include "game/foundation/Helper.h"

#include "game/foundation/DebugCustom.h"
#include "game/foundation/Extensions.h"
#include "platform/localization/Localization.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <string_view>

namespace {

// std::from_chars accepts neither surrounding spaces nor a leading plus, so both are removed
// first. The last comparison demands that the whole text was used: "12" passes, "12x" does not.
// Callers must ignore `out` on false, since "12x" has already stored 12 in it.
template <class N> bool ParseWhole(std::string_view text, N& out) {
    text = ext_detail::Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// At least two digits, the sign in front.
std::string Two(int value) {
    // Widening before the negation keeps the smallest int from overflowing; -5 becomes "-05".
    return value < 0 ? fmt::format("-{:02}", -static_cast<long long>(value)) : fmt::format("{:02}", value);
}

double CutTwoDecimals(double v) { return std::trunc(v * 100.0) / 100.0; }

float Heading(double along, double across) {
    // atan2 runs counter-clockwise from the `across` axis; negating it and adding 90 gives a
    // clockwise angle from the `along` axis. The extra 360 keeps the fmod operand positive, so the
    // result cannot be negative: along 0, across -1 gives -180 + 450 = 270.
    const double degrees = -std::atan2(along, across) * (180.0 / 3.14159265358979323846);
    return static_cast<float>(CutTwoDecimals(std::fmod(degrees + 90.0 + 360.0, 360.0)));
}

} // namespace

// ---- used by the game

bool Helper::IsOverUI(int layer) {
    EventSystem* system = EventSystem::current();
    if (!system) return false;
    const Vector3 pointer = Input::mousePosition();
    PointerEventData eventData(system);
    eventData.position = Vector2(pointer.x, pointer.y);
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(eventData, hits);
    // Any hit on the layer is enough, so an element covered by one on another layer still counts.
    for (const RaycastResult& hit : hits)
        if (hit.gameObject && hit.gameObject->layer() == layer) return true;
    return false;
}

DateTime Helper::GetDayOfTheWeek(const DateTime& initDate, DayOfWeek dayOfWeek) {
    const DateTime local = initDate.Kind() == DateTimeKind::Utc ? initDate.ToLocalTime() : initDate;
    // The shift may be negative: from a Wednesday (3), Sunday (0) is -3 days and Saturday (6) is
    // +3. It is added to `initDate`, not to `local`, which is what preserves the kind.
    const int shift = static_cast<int>(dayOfWeek) - static_cast<int>(local.DayOfWeekValue());
    return initDate.Add(TimeSpan(shift, 0, 0, 0));
}

std::string Helper::GetTranslation(const std::string& key, const std::string& defaultText) {
    std::string text = platform::Localization::Get(key, "");
    if (!text.empty()) return text;
    return defaultText.empty() ? key : defaultText;
}

// ---- parsing

float Helper::ParseFloat(const std::string& data) {
    if (data.empty()) return 0;
    std::string text = data;
    // Every comma is replaced, so "1,5" reads as 1.5, while "1,234.5" becomes "1.234.5" and is
    // rejected. The copy leaves `data` intact for the log message.
    for (char& c : text)
        if (c == ',') c = '.';
    float value = 0;
    if (!ParseWhole(text, value)) {
        Log::Error(fmt::format("[Helper] ParseFloat(\"{}\"): not a number", data));
        return 0;
    }
    return value;
}

int Helper::ParseInt(const std::string& data) {
    int value = 0;
    // A fraction such as "3.5" or a value outside the int range fails here too.
    if (ParseWhole(data, value)) return value;
    DebugCustom::LogError("Wrong Input ", data);
    return 0;
}

bool Helper::ParseBool(const std::string& data) {
    const std::string_view text = ext_detail::Trim(data);
    if (ext_detail::EqualsIgnoreCase(text, "true")) return true;
    if (ext_detail::EqualsIgnoreCase(text, "false")) return false;
    DebugCustom::LogError("Wrong Input", data);
    return false;
}

// ---- numbers

float Helper::RountToFloat(float number, int digital) {
    // With 3.789 and one decimal, 37.89 is cut to 37 and gives 3.7; -3.789 gives -3.7.
    const float scale = std::pow(10.0f, static_cast<float>(digital));
    return std::trunc(number * scale) / scale;
}

float Helper::GetFloat2(float f) { return std::trunc(f * 100.0f) / 100.0f; }

// 25 out of 100 succeeds about a quarter of the time.
bool Helper::RandomPiority(float minRange, float totalRange) { return Random::Range(0.0f, totalRange) < minRange; }

// The points must differ in x, because that difference is the divisor. Through (0, 0) and (4, 8),
// x = 1 gives 2.
float Helper::GetYOfPointInLine(const Vector2& firstPoint, const Vector2& secondPoint, float x) {
    return firstPoint.y - (firstPoint.y - secondPoint.y) * (x - firstPoint.x) / (secondPoint.x - firstPoint.x);
}

double Helper::TotalSecond(const DateTime& startDay, const DateTime& endDay) {
    return (startDay - endDay).TotalSeconds();
}

std::int64_t Helper::TotalArithmeticProgression(std::int64_t firstNum, std::int64_t step, std::int64_t amount) {
    // Halving comes last because the product is always even, so nothing is lost: 3, step 2, 4
    // terms gives 4 * 12 / 2 = 24, which is 3 + 5 + 7 + 9.
    return amount * (2 * firstNum + step * (amount - 1)) / 2;
}

float Helper::TotalGeometricProgression(float firstNum, float step, float amount) {
    // The general formula would divide zero by zero for this step.
    if (step == 1.0f) return firstNum * amount;
    return firstNum * (std::pow(step, amount) - 1.0f) / (step - 1.0f);
}

// ---- angles

float Helper::Cos(float angle) { return std::cos(angle * Mathf::Deg2Rad); }
float Helper::Sin(float angle) { return std::sin(angle * Mathf::Deg2Rad); }

// Here 0 points along +x and angles grow counter-clockwise, unlike getAngle: (1, 0) is 0 degrees
// here but 90 there, so the two are not inverses.
Vector3 Helper::GetDirectionFromAngle(float angle) { return Vector3(Cos(angle), Sin(angle), 0); }

Vector3 Helper::GetPositionFromAngle(const Vector3& startPos, float angle, float distance) {
    return startPos + GetDirectionFromAngle(angle) * distance;
}

float Helper::getAngle(const Vector3& dir) { return Heading(dir.z, dir.x); }
float Helper::getAngle(float x, float y) { return Heading(y, x); }

// ---- time texts

std::string Helper::ConvertTimer(double time) {
    const TimeSpan span = TimeSpan::FromSeconds(time);
    // Smaller parts are dropped, not rounded: 93784 seconds is 1 day, 2 hours, 3 minutes and 4
    // seconds, and shows as "01d:02h".
    if (span.Days() != 0) return Two(span.Days()) + "d:" + Two(span.Hours()) + "h";
    if (span.Hours() != 0) return Two(span.Hours()) + "h:" + Two(span.Minutes()) + "m";
    return Two(span.Minutes()) + ":" + Two(span.Seconds());
}

std::string Helper::ParseTime(float time) {
    const TimeSpan span = TimeSpan::FromSeconds(time);
    return Two(span.Minutes()) + ":" + Two(span.Seconds());
}

// ---- views

bool Helper::IsOutOfView(const Vector2& position) {
    const Camera* camera = Camera::main();
    if (!camera) {
        Log::Error("[Helper] IsOutOfView: no main camera");
        return true;
    }
    const Vector3 p = camera->WorldToViewportPoint(Vector3(position.x, position.y, 0));
    // A point exactly on an edge counts as in view, and depth is not considered.
    return p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1;
}

// The upper corner past the left or bottom edge, or the lower corner past the right or top edge.
bool Helper::IsOffScreen(const Sprite* sprite, const Camera* camera) {
    if (!sprite || !camera) {
        Log::Error("[Helper] IsOffScreen: no sprite or no camera");
        return false;
    }
    const Bounds bounds = sprite->bounds();
    const Vector3 top = camera->WorldToViewportPoint(bounds.center + bounds.extents);
    const Vector3 bottom = camera->WorldToViewportPoint(bounds.center - bounds.extents);
    // A partly visible sprite stays on screen: with corners at x = -0.3 and 0.2, the upper one is
    // not below 0.
    return top.x < 0 || top.y < 0 || bottom.x > 1 || bottom.y > 1;
}

// ---- others

std::string Helper::GetPricePack(const std::string&) { return "1$"; }

float Helper::GetBatteryLevel() { return 100; }

// Parameters are taken by value so that the coroutine frame owns them; a reference could dangle by
// the time the wait ends.
Routine Helper::IEDelay(float time, std::function<void()> delayDone, bool scaleTime) {
    if (scaleTime)
        co_await WaitForSeconds{time};
    else
        co_await WaitForSecondsRealtime{time};
    if (delayDone) delayDone();
}

Routine Helper::IEWaitUntil(std::function<bool()> predicate, std::function<void()> delayDone) {
    co_await WaitUntil{std::move(predicate)};
    if (delayDone) delayDone();
}

void Helper::CalculatorVerticalAtlast(const std::vector<SpriteAtlas>& sprAtl) {
    for (const SpriteAtlas& atlas : sprAtl) {
        long long vertices = 0;
        for (const SpriteAtlas::Entry& entry : atlas.sprites)
            if (entry.sprite) vertices += entry.vertexCount;
        const std::string line = fmt::format("{}: {}", atlas.name, vertices);
        // A total equal to the limit is still plain information: 1500 quads make 6000, and one
        // more quad makes it a warning.
        if (vertices > kAtlasVertexWarning)
            Log::Warning(line);
        else
            Log::Info(line);
    }
}
