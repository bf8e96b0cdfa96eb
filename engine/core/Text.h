#pragma once
// Text forms of values, and the one name table per enumeration used wherever an enumeration's name is
// printed or parsed.
#include <cstdint>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// Specialise for an enumeration to give it names:
//   template <> struct EnumNames<GameState> {
//       static constexpr std::pair<GameState, const char*> table[] = {{GameState::Lobby, "Lobby"}, ...};
//   };
template <class E> struct EnumNames;

template <class E, class = void> struct HasEnumNames : std::false_type {};
template <class E> struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::table)>> : std::true_type {};

// The name of `value`, or its number when the enumeration has no name for it.
template <class E> std::string EnumToString(E value) {
    static_assert(std::is_enum_v<E>);
    if constexpr (HasEnumNames<E>::value) {
        for (const auto& [v, n] : EnumNames<E>::table)
            if (v == value) return n;
    }
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

template <class E> std::optional<E> EnumFromString(std::string_view text) {
    static_assert(std::is_enum_v<E>);
    if constexpr (HasEnumNames<E>::value) {
        for (const auto& [v, n] : EnumNames<E>::table)
            if (text == n) return v;
    }
    return std::nullopt;
}

// Shortest text that reads back as the same value, with a point as the decimal separator.
std::string FormatFloat(float v);
std::string FormatFloat(double v);

// The value's own text: numbers in the invariant culture (shortest round-trip for floats), booleans
// as "True"/"False", enumerations by name, strings as they are, a null C string as nothing.
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const char* v) { return v ? std::string(v) : std::string(); }
inline std::string ToText(char v) { return std::string(1, v); }
inline std::string ToText(bool v) { return v ? "True" : "False"; }
template <class T> std::string ToText(const T& v) {
    if constexpr (std::is_enum_v<T>)
        return EnumToString(v);
    else if constexpr (std::is_floating_point_v<T>)
        return FormatFloat(v);
    else if constexpr (std::is_arithmetic_v<T>)
        return fmt::format("{}", v);
    else
        return v.ToString();
}


} // namespace engine
