// Upper case of UTF-8 text: every cased letter, invalid bytes kept, the process's locale untouched.
#include "game/foundation/TextCase.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TextCaseTest, RaisesEveryCasedLetter) {
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"tăng tốc", "TĂNG TỐC"},
        {"Booster 1", "BOOSTER 1"},
        {"đổi màu ắ ơ ư", "ĐỔI MÀU Ắ Ơ Ư"},
        {"éàü çñ", "ÉÀÜ ÇÑ"},
        {"αβγ жук", "ΑΒΓ ЖУК"},
        {"ALREADY Ố", "ALREADY Ố"},
        {"straße", "STRAßE"}, // no one-letter upper case: kept
        {"", ""},
        {"x2 +50% ★", "X2 +50% ★"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUpperUtf8(c.text), c.upper) << c.text;
}

TEST(TextCaseTest, BytesThatAreNotUtf8PassThrough) {
    const struct {
        std::string text;
        std::string upper;
    } cases[] = {
        {"a\xFF" "b", "A\xFF" "B"},           // a byte that never starts a sequence
        {"t\xE1\xBB", "T\xE1\xBB"},           // cut short at the end
        {"\xE1" "a\xBB" "c", "\xE1" "A\xBB" "C"}, // a lead byte followed by a plain letter
        {"\xC0\xAF" "z", "\xC0\xAF" "Z"},     // overlong
        {"\xED\xA0\x80" "q", "\xED\xA0\x80" "Q"}, // a surrogate
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"}, // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(ToUpperUtf8(c.text), c.upper);
}

TEST(TextCaseTest, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ToUpperUtf8("tăng tốc");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
}

} // namespace
