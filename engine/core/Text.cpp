/*
 * Turns floats into round-trip text, spelling out NaN and the infinities itself because fmt would
 * write "nan" and "inf".
 */
#include "engine/core/Text.h"

#include <cmath>

namespace engine {
namespace {
template <class T> std::string Shortest(T v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", v);
}
} // namespace

std::string FormatFloat(float v) { return Shortest(v); }
std::string FormatFloat(double v) { return Shortest(v); }

} // namespace engine
