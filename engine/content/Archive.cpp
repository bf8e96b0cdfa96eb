/*
 * Supplies the shared, type-independent parts of reading and writing fields as JSON. Whole numbers
 * pass through a sign and a magnitude, so one form covers both the signed and the unsigned 64-bit
 * range before a field's own limits are applied. Floating-point values get special spellings for
 * what JSON cannot express. Failures keep the first message together with the path to the value
 * where it arose.
 */
#include "engine/content/Archive.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <fmt/format.h>

namespace engine {

// By default a reference is refused with this message, named as null when written, and left as it
// is when remapped.
std::string ReferenceResolver::Bind(std::int64_t, const RefField&) {
    return "an object reference is allowed only in a scene or template document";
}

nlohmann::ordered_json ReferenceResolver::Name(Object*) {
    return nullptr;
}

Object* ReferenceResolver::Remap(Object* target) {
    return target;
}

namespace content_detail {

bool ToWholeNumber(const nlohmann::ordered_json& j, WholeNumber& out) {
    if (j.is_number_unsigned()) {
        out = {false, j.get<std::uint64_t>()};
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        out.negative = v < 0;
        // Negating the lowest 64-bit value would overflow, so 1 is added first and restored after
        // the cast: -2^63 becomes 2^63 - 1, then 2^63.
        out.magnitude = v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
        return true;
    }
    if (j.is_number_float()) {
        // A hand-written 3.0 is an integer; 3.5 is not.
        double d = j.get<double>();
        // The bound is 2^64; from there on the cast to an unsigned 64-bit value would be
        // undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 18446744073709551616.0) return false;
        out.magnitude = static_cast<std::uint64_t>(std::fabs(d));
        // -0.0 counts as plain zero, so an unsigned field can take it.
        out.negative = d < 0 && out.magnitude != 0;
        return true;
    }
    return false;
}

bool ParseWholeNumber(std::string_view text, WholeNumber& out) {
    out = {};
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') {
        out.negative = true;
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() == '+') return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out.magnitude);
    // The whole text must be used up: "12a" stops early and "--5" does not parse, as from_chars
    // takes no sign for an unsigned type.
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    if (out.magnitude == 0) out.negative = false;
    return true;
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangled buffer comes from malloc and belongs to the caller; free accepts the null left
    // by a failure.
    std::free(demangled);
    // Template names stay whole, because the last "::" may sit inside the arguments and cutting
    // there would leave a fragment.
    if (auto colons = name.rfind("::"); colons != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(colons + 2);
    return name;
}

} // namespace content_detail

namespace {

const char* Described(const nlohmann::ordered_json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::number_float:
        return "a fractional number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    default:
        return "something else";
    }
}

// Doubles that round to the largest float or below; from here on a float would be infinite.
constexpr double kFloatLimit = 3.4028235677973366e+38;

} // namespace

void Archive::Fail(std::string_view message) {
    // Only the first failure is kept; later ones are often its consequences and would hide the
    // cause.
    if (failed) return;
    failed = true;
    errorMessage = std::string(message);
    errorPath.clear();
    // Renders the path as it stands now: member "a", index 2, member "b" gives a[2].b, and a map
    // key "k" adds ["k"].
    for (const Segment& s : path) {
        switch (s.kind) {
        case Segment::Kind::Member:
            if (!errorPath.empty()) errorPath += '.';
            errorPath += s.text;
            break;
        case Segment::Kind::Index:
            errorPath += fmt::format("[{}]", s.index);
            break;
        case Segment::Kind::Key:
            errorPath += fmt::format("[\"{}\"]", s.text);
            break;
        }
    }
}

void Archive::Expected(const char* what, const Json& got) {
    // A number of the wrong kind is quoted by value, such as "expected an integer, got 3.5", which
    // tells more than its type.
    if (got.is_number() && std::string_view(what) == "an integer")
        Fail(fmt::format("expected an integer, got {}", got.dump()));
    else
        Fail(fmt::format("expected {}, got {}", what, Described(got)));
}

void Archive::OutOfRange(const content_detail::WholeNumber& n) {
    Fail(fmt::format("{}{} is out of range for this field", n.negative ? "-" : "", n.magnitude));
}

bool Archive::ReadNumber(const Json& j, double& out, bool single) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN") {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        // Spelled-out infinities return before the float range check, so a float field accepts
        // them while a finite number that is too large fails.
        if (s == "Infinity" || s == "-Infinity") {
            out = s[0] == '-' ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
            return true;
        }
    }
    if (!j.is_number()) {
        Expected("a number", j);
        return false;
    }
    out = j.get<double>();
    if (single && std::fabs(out) >= kFloatLimit) {
        Fail(fmt::format("{} is out of range for a float", j.dump()));
        return false;
    }
    return true;
}

Archive::Json Archive::WriteNumber(double v) {
    // JSON has no literal for these values, so they become the strings that ReadNumber recognises.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return v;
}

Archive::Json Archive::WriteSingle(float v) {
    if (!std::isfinite(v)) return WriteNumber(v);
    // The double nearest the float's shortest text, so 0.1f is written 0.1 and reads back exactly.
    char text[32];
    auto written = std::to_chars(text, text + sizeof(text), v);
    // Widening 0.1f directly would be written as 0.10000000149011612; the widened value is only
    // the starting value that parsing the short text replaces.
    double d = v;
    std::from_chars(text, written.ptr, d);
    return d;
}

} // namespace engine
