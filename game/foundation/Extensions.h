#pragma once
// Convenience operations on strings, enumerations, transforms and vectors. Texts are read in the
// invariant culture.
#include "game/Common.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ext_detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);

// `text` as a member of E: a name (exact, or ignoring ASCII case) or a number that fits E (with
// declaredOnly, the number of a named member).
template <class E> std::optional<E> ParseEnum(std::string_view text, bool ignoreCase, bool declaredOnly) {
    static_assert(std::is_enum_v<E>);
    static_assert(HasEnumNames<E>::value, "parsing an enumeration needs its EnumNames");
    using U = std::underlying_type_t<E>;
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    const char c = text.front();
    if ((c >= '0' && c <= '9') || c == '-' || c == '+') {
        std::string_view digits = c == '+' ? text.substr(1) : text;
        long long n = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        if (n < static_cast<long long>(std::numeric_limits<U>::min())) return std::nullopt;
        if (n > 0 && static_cast<unsigned long long>(n) > static_cast<unsigned long long>(std::numeric_limits<U>::max()))
            return std::nullopt;
        const E value = static_cast<E>(static_cast<U>(n));
        if (!declaredOnly) return value;
        for (const auto& entry : EnumNames<E>::table)
            if (entry.first == value) return value;
        return std::nullopt;
    }
    for (const auto& entry : EnumNames<E>::table)
        if (ignoreCase ? EqualsIgnoreCase(text, entry.second) : text == entry.second) return entry.first;
    return std::nullopt;
}
} // namespace ext_detail

// Specialise to mark members of an enumeration obsolete:
//   template <> struct ObsoleteMembers<Area> { static constexpr Area values[] = {Area::legacy}; };
template <class E> struct ObsoleteMembers;

template <class E, class = void> struct HasObsoleteMembers : std::false_type {};
template <class E>
struct HasObsoleteMembers<E, std::void_t<decltype(ObsoleteMembers<E>::values)>> : std::true_type {};

class MString {
public:
    // The member named by `value` (exact case) or given as a number; T's zero value otherwise.
    template <class T> static T ToEnum(const std::string& value) {
        return ext_detail::ParseEnum<T>(value, false, false).value_or(T{});
    }

    // ISO 8601 ("2026-01-01", "2026-01-01T12:00:00Z", a space in place of the T) or "M/d/yyyy[ H:mm[:ss]]".
    static bool TryToDateTime(const std::string& time, DateTime& out);
    // A default DateTime, with a logged error, for a text that is not a date.
    static DateTime ToDateTime(const std::string& time);

    // "(x, y)" or "x, y" (and three parts for the 3D forms). The Try forms leave `out` untouched and give
    // the reason; the others log it and answer zero.
    static bool TryToVector2(const std::string& value, Vector2& out, std::string* error = nullptr);
    static bool TryToVector2Int(const std::string& value, Vector2Int& out, std::string* error = nullptr);
    static bool TryToVector3(const std::string& value, Vector3& out, std::string* error = nullptr);
    static bool TryToVector3Int(const std::string& value, Vector3Int& out, std::string* error = nullptr);
    static Vector2 ToVector2(const std::string& value);
    static Vector2Int ToVector2Int(const std::string& value);
    static Vector3 ToVector3(const std::string& value);
    static Vector3Int ToVector3Int(const std::string& value);

    static constexpr const char* kTwoPartFormat = "Input string must be in the format '(x, y)'";
    static constexpr const char* kThreePartFormat = "Input string must be in the format '(x, y, z)'";
};

class EnumExtensions {
public:
    // Whether the member named as `value` is marked obsolete; false for a value without a name.
    template <class T> static bool IsObsolete(T value) {
        static_assert(std::is_enum_v<T>);
        if constexpr (HasEnumNames<T>::value && HasObsoleteMembers<T>::value) {
            const std::string name = engine::EnumToString(value);
            for (const auto& entry : EnumNames<T>::table) {
                if (name != entry.second) continue;
                for (T old : ObsoleteMembers<T>::values)
                    if (old == entry.first) return true;
                return false;
            }
        }
        return false;
    }
    template <class T> static T SetDefaultIfObsolete(T value, T defaultValue) {
        return IsObsolete(value) ? defaultValue : value;
    }
    // Every member in ascending order of value, the obsolete ones left out.
    template <class T> static std::vector<T> GetListEnum() {
        static_assert(HasEnumNames<T>::value, "GetListEnum needs the enumeration's EnumNames");
        std::vector<T> out;
        for (const auto& entry : EnumNames<T>::table)
            if (!IsObsolete(entry.first)) out.push_back(entry.first);
        using U = std::underlying_type_t<T>;
        std::stable_sort(out.begin(), out.end(), [](T a, T b) { return static_cast<U>(a) < static_cast<U>(b); });
        return out;
    }
    // The member's name, or its number when unnamed.
    template <class T> static std::string EnumToString(T enumT) { return engine::EnumToString(enumT); }
};

namespace Extension::Method {

class MTransform {
public:
    // Turns about the vertical axis only, towards the target at this transform's height.
    static void LookAtByY(Transform* currentTransform, const Transform* targetTransform);
    // World position zero, local rotation none, local scale one.
    static void ResetTransform(Transform* transform);
    static void SetActive(Transform* transform, bool enable);
    // Destroys every direct child's object (at the end of the frame).
    static void DestroyAllChildren(GameObject* gameObject);
    static void DestroyAllChildren(Transform* transform);
    // Destroys the object of the child at `index`; an index out of range does nothing.
    static void DestroyChildAt(Transform* transform, int index);
    static void SetActiveAllChildren(GameObject* gameObject, bool enable);
    static void SetActiveAllChildren(Transform* transform, bool enable);
    static void ChangeChildIndex(Transform* transform, int from, int to);
    static void MoveChildToFirst(Transform* transform, int index);
    static void MoveChildToLast(Transform* transform, int index);
    // Replaces one coordinate of the local (isLocal) or world position.
    static void SetX(Transform* transform, float localZ, bool isLocal = false);
    static void SetY(Transform* transform, float localZ, bool isLocal = false);
    static void SetZ(Transform* transform, float localZ, bool isLocal = false);
};

class MVector3 {
public:
    static Vector3 SetX(Vector3 vector3, float value) { return vector3.x = value, vector3; }
    static Vector3 SetY(Vector3 vector3, float value) { return vector3.y = value, vector3; }
    static Vector3 SetZ(Vector3 vector3, float value) { return vector3.z = value, vector3; }
    static Vector2Int CeliToVector2Int(const Vector3& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int FloorToVector2Int(const Vector3& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector3Int CeliToVector3Int(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    static Vector3Int FloorToVector3Int(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
};

} // namespace Extension::Method
