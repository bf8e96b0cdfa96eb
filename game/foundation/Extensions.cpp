/*
 * Parses dates and vectors from text and offers null-tolerant edits of transforms. Each vector
 * reader goes through TryVector to ParseParts, which splits the text and hands each part to the
 * ParseNumber overload for its type. The Try functions report failure by their result, while the
 * To functions call them, log an error and return a default value. The transform helpers do
 * nothing when given a null transform, and those that take a child index check it before fetching
 * the child.
 */
#include "game/foundation/Extensions.h"

#include <array>
#include <fmt/format.h>

// Folds only A to Z, so the result does not depend on the locale; other bytes must match exactly.
// Equal lengths are required first, which keeps the index valid in both texts.
bool ext_detail::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Returns a view into the caller's text, which must outlive it. For " ab " the first kept index is
// 1 and the last 2, giving length 2 - 1 + 1 = 2. Text of nothing but white space gives an empty
// view.
std::string_view ext_detail::Trim(std::string_view text) {
    constexpr const char* space = " \t\r\n\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

namespace {

bool ParseNumber(std::string_view part, float& out) {
    // std::from_chars does not accept a leading plus sign, so one is dropped here.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    // The whole part must be consumed: "1.5x" stops at the x and is refused.
    return !part.empty() && ec == std::errc() && end == part.data() + part.size();
}

// With an int target "1.5" fails, because reading stops at the point, and a number too large for
// int fails through ec.
bool ParseNumber(std::string_view part, int& out) {
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return !part.empty() && ec == std::errc() && end == part.data() + part.size();
}

// Brackets trimmed, split at commas, each part trimmed and read as an N.
template <class N, std::size_t Count>
bool ParseParts(const std::string& value, std::array<N, Count>& out, std::string* error) {
    std::string_view text = value;
    auto first = text.find_first_not_of("()");
    // Removes any run of brackets at either end, paired or not: "(1, 2)" becomes "1, 2". Text made
    // only of brackets becomes empty.
    text = first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of("()") - first + 1);
    std::vector<std::string_view> parts;
    // Yields one part more than there are commas. Empty text therefore gives one part and "1,2,"
    // gives three, the last empty; for a two-part vector both fail the count below.
    for (std::size_t from = 0;;) {
        std::size_t comma = text.find(',', from);
        parts.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    if (parts.size() != Count) {
        if (error) *error = Count == 2 ? MString::kTwoPartFormat : MString::kThreePartFormat;
        return false;
    }
    // Numbers are collected here first, so a bad second part cannot leave out half written.
    std::array<N, Count> read{};
    for (std::size_t i = 0; i < Count; ++i) {
        std::string_view part = ext_detail::Trim(parts[i]);
        if (!ParseNumber(part, read[i])) {
            if (error) *error = fmt::format("'{}' is not {}", part, std::is_integral_v<N> ? "an integer" : "a number");
            return false;
        }
    }
    out = read;
    return true;
}

// V and N are named by the caller; make builds the V from the parsed array, and out is assigned
// only after every part has been read.
template <class V, class N, std::size_t Count, class Make>
bool TryVector(const std::string& value, V& out, std::string* error, Make make) {
    std::array<N, Count> parts{};
    if (!ParseParts(value, parts, error)) return false;
    out = make(parts);
    return true;
}

// The Try function leaves out alone on failure, so the value-initialised V is what the caller gets
// after the error is logged.
template <class V, class Try> V OrZero(const std::string& value, Try attempt, const char* what) {
    V out{};
    std::string error;
    if (!attempt(value, out, &error)) Log::Error(fmt::format("[MString] {}(\"{}\"): {}", what, value, error));
    return out;
}

// "M/d/yyyy[ H:mm[:ss]]".
bool ParseInvariantDate(std::string_view text, DateTime& out) {
    // Time fields that the text omits stay 0. "1/5/2026 9:05" reads as month 1, day 5, year 2026,
    // hour 9, minute 5, second 0.
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // Takes at most maxDigits digits off the front of text and fails if there are none. Surplus
    // digits stay behind: a fifth year digit is then met where a space is expected, and the date
    // is refused.
    auto number = [&text](int& v, int maxDigits) {
        std::size_t n = 0;
        while (n < text.size() && n < static_cast<std::size_t>(maxDigits) && text[n] >= '0' && text[n] <= '9') ++n;
        if (n == 0) return false;
        std::from_chars(text.data(), text.data() + n, v);
        text.remove_prefix(n);
        return true;
    };
    auto expect = [&text](char c) {
        if (text.empty() || text.front() != c) return false;
        text.remove_prefix(1);
        return true;
    };
    if (!number(month, 2) || !expect('/') || !number(day, 2) || !expect('/') || !number(year, 4)) return false;
    // A date alone is complete. Anything after it must be a space with hour and minute, then
    // optionally seconds, and nothing may be left over.
    if (!text.empty()) {
        if (!expect(' ') || !number(hour, 2) || !expect(':') || !number(minute, 2)) return false;
        if (!text.empty() && (!expect(':') || !number(second, 2))) return false;
        if (!text.empty()) return false;
    }
    // The order matters: year and month are checked before DaysInMonth is called with them.
    // 2/29/2025 is refused because that month has 28 days.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return false;
    out = DateTime(year, month, day, hour, minute, second);
    return true;
}

} // namespace

bool MString::TryToDateTime(const std::string& time, DateTime& out) {
    std::string text(ext_detail::Trim(time));
    if (DateTime::TryParseIso8601(text, out)) return true;
    // The size test guards the index. "2026-01-01 12:00:00" has its space at index 10 and is
    // retried with a T. "12/31/2026 10:00" has one there too, so the change is made on a copy and
    // the last parser still sees the original text.
    if (text.size() > 10 && text[10] == ' ') {
        std::string iso = text;
        iso[10] = 'T';
        if (DateTime::TryParseIso8601(iso, out)) return true;
    }
    return ParseInvariantDate(text, out);
}

DateTime MString::ToDateTime(const std::string& time) {
    DateTime out;
    if (!TryToDateTime(time, out)) {
        Log::Error(fmt::format("[MString] ToDateTime(\"{}\"): not a date", time));
        // A fresh value is returned rather than out, so nothing an unsuccessful attempt may have
        // stored reaches the caller.
        return DateTime();
    }
    return out;
}

bool MString::TryToVector2(const std::string& value, Vector2& out, std::string* error) {
    return TryVector<Vector2, float, 2>(value, out, error, [](const auto& p) { return Vector2(p[0], p[1]); });
}
bool MString::TryToVector2Int(const std::string& value, Vector2Int& out, std::string* error) {
    return TryVector<Vector2Int, int, 2>(value, out, error, [](const auto& p) { return Vector2Int(p[0], p[1]); });
}
bool MString::TryToVector3(const std::string& value, Vector3& out, std::string* error) {
    return TryVector<Vector3, float, 3>(value, out, error, [](const auto& p) { return Vector3(p[0], p[1], p[2]); });
}
bool MString::TryToVector3Int(const std::string& value, Vector3Int& out, std::string* error) {
    return TryVector<Vector3Int, int, 3>(value, out, error,
                                         [](const auto& p) { return Vector3Int(p[0], p[1], p[2]); });
}
Vector2 MString::ToVector2(const std::string& value) { return OrZero<Vector2>(value, TryToVector2, "ToVector2"); }
Vector2Int MString::ToVector2Int(const std::string& value) {
    return OrZero<Vector2Int>(value, TryToVector2Int, "ToVector2Int");
}
Vector3 MString::ToVector3(const std::string& value) { return OrZero<Vector3>(value, TryToVector3, "ToVector3"); }
Vector3Int MString::ToVector3Int(const std::string& value) {
    return OrZero<Vector3Int>(value, TryToVector3Int, "ToVector3Int");
}

namespace Extension::Method {

void MTransform::LookAtByY(Transform* currentTransform, const Transform* targetTransform) {
    if (!currentTransform || !targetTransform) return;
    Vector3 target = targetTransform->position();
    // Taking this transform's own height makes the direction horizontal, so it does not tilt up or
    // down.
    target.y = currentTransform->position().y;
    currentTransform->LookAt(target);
}

void MTransform::ResetTransform(Transform* transform) {
    if (!transform) return;
    transform->SetPosition(Vector3::zero);
    transform->SetLocalRotation(Quaternion::identity);
    transform->SetLocalScale(Vector3::one);
}

void MTransform::SetActive(Transform* transform, bool enable) {
    if (transform) transform->gameObject()->SetActive(enable);
}

void MTransform::DestroyAllChildren(GameObject* gameObject) {
    if (gameObject) DestroyAllChildren(gameObject->transform());
}

void MTransform::DestroyAllChildren(Transform* transform) {
    if (!transform) return;
    // Counting upwards works because destruction is deferred to the end of the frame: the children
    // keep their indices during the loop. If each left at once, every second one would be skipped.
    for (int i = 0; i < transform->childCount(); ++i) Destroy(transform->GetChild(i)->gameObject());
}

void MTransform::DestroyChildAt(Transform* transform, int index) {
    if (!transform || index < 0 || index >= transform->childCount()) return;
    Destroy(transform->GetChild(index)->gameObject());
}

void MTransform::SetActiveAllChildren(GameObject* gameObject, bool enable) {
    if (gameObject) SetActiveAllChildren(gameObject->transform(), enable);
}

void MTransform::SetActiveAllChildren(Transform* transform, bool enable) {
    if (!transform) return;
    // Activation handlers may rearrange the children: walk a copy.
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < transform->childCount(); ++i) children.emplace_back(transform->GetChild(i)->gameObject());
    // A handler may also destroy a child further along, so each reference is tested before use.
    for (auto& child : children)
        if (child) child->SetActive(enable);
}

void MTransform::ChangeChildIndex(Transform* transform, int from, int to) {
    // Only from is checked here; to goes to SetSiblingIndex as given.
    if (!transform || from < 0 || from >= transform->childCount()) return;
    transform->GetChild(from)->SetSiblingIndex(to);
}

void MTransform::MoveChildToFirst(Transform* transform, int index) {
    if (!transform || index < 0 || index >= transform->childCount()) return;
    transform->GetChild(index)->SetAsFirstSibling();
}

void MTransform::MoveChildToLast(Transform* transform, int index) {
    if (!transform || index < 0 || index >= transform->childCount()) return;
    transform->GetChild(index)->SetAsLastSibling();
}

namespace {
// Reads and writes in the same space, so the other two coordinates keep their values. With axis 1
// and value 5, (1, 2, 3) becomes (1, 5, 3).
void SetAxis(Transform* transform, int axis, float value, bool isLocal) {
    if (!transform) return;
    Vector3 p = isLocal ? transform->localPosition() : transform->position();
    p[axis] = value;
    if (isLocal)
        transform->SetLocalPosition(p);
    else
        transform->SetPosition(p);
}
} // namespace

// In all three setters localZ is the new value for the axis in the method's name, and it is a
// world coordinate unless isLocal is set.
void MTransform::SetX(Transform* transform, float localZ, bool isLocal) { SetAxis(transform, 0, localZ, isLocal); }
void MTransform::SetY(Transform* transform, float localZ, bool isLocal) { SetAxis(transform, 1, localZ, isLocal); }
void MTransform::SetZ(Transform* transform, float localZ, bool isLocal) { SetAxis(transform, 2, localZ, isLocal); }

} // namespace Extension::Method
