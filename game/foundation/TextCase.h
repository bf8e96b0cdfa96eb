#pragma once
// Case of UTF-8 text.
#include <string>
#include <string_view>

// Every cased letter raised to its upper case ("tăng tốc" to "TĂNG TỐC"), one code point for one, by the
// C library's "C.UTF-8" character tables. Bytes that are not valid UTF-8 pass through unchanged.
std::string ToUpperUtf8(std::string_view text);
