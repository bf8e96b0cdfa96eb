#pragma once
// Custom numeric formats of the "0.#" family: "0.#" is FormatCustom(v, 1), "0.##" FormatCustom(v, 2),
// "0.0" FormatCustom(v, 1, 1). Midpoints round away from zero on the value's shortest decimal text, so
// 1.25 reads "1.3" and 0.15 (stored just below) reads "0.2". A value that rounds to zero reads "0".
#include <string>

std::string FormatCustom(double value, int maxDecimals, int minDecimals = 0);
std::string FormatCustom(float value, int maxDecimals, int minDecimals = 0);
