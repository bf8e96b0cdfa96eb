// "0.#"-style number texts: half away from zero on the shortest decimal text, '#' trimming, '0' padding.
#include "game/foundation/NumberFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Rounding works on the decimal digits, not the binary value. The double nearest 1.005 lies
// slightly below it and would round to 1.00, but its shortest text "1.005" is a true midpoint and
// gives "1.01".
TEST(NumberFormatTest, RoundsMidpointsAwayFromZeroOnTheShortestDecimal) {
    struct Case {
        double value;
        int maxDecimals;
        int minDecimals;
        const char* text;
    };
    // A carry can add a digit and leave zeros to trim: 9.95 becomes 10.0, then "10". A result of
    // zero loses its minus sign, as -0.04 shows. With three decimals allowed and two required, 1.2
    // is padded to "1.20". Large and tiny values are written out without an exponent.
    const Case cases[] = {
        {1.25, 1, 0, "1.3"},     {2.25, 1, 0, "2.3"},    {-1.25, 1, 0, "-1.3"},  {0.15, 1, 0, "0.2"},
        {0.05, 1, 0, "0.1"},     {9.95, 1, 0, "10"},     {-9.95, 1, 0, "-10"},   {1.24, 1, 0, "1.2"},
        {2.5, 0, 0, "3"},        {-0.5, 0, 0, "-1"},     {0.4, 0, 0, "0"},       {999.5, 0, 0, "1000"},
        {1.0, 1, 0, "1"},        {1.10, 2, 0, "1.1"},    {1.005, 2, 0, "1.01"},  {1.0, 1, 1, "1.0"},
        {1.2, 3, 2, "1.20"},     {0, 1, 0, "0"},         {-0.0, 1, 0, "0"},      {-0.04, 1, 0, "0"},
        {1e-05, 1, 0, "0"},      {5e-05, 4, 0, "0.0001"}, {1.5e20, 1, 0, "150000000000000000000"},
        {123456.78, 1, 0, "123456.8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCustom(c.value, c.maxDecimals, c.minDecimals), c.text)
            << c.value << " max " << c.maxDecimals << " min " << c.minDecimals;
}

TEST(NumberFormatTest, FloatsRoundOnTheirOwnShortestText) {
    // 1.15f is stored below 1.15 and as a double would print 1.149999976158142.
    EXPECT_EQ(FormatCustom(1.15f, 1), "1.2");
    // 75/60 is exactly 1.25, a midpoint that goes up to 1.3.
    EXPECT_EQ(FormatCustom(75.0f / 60.0f, 1), "1.3");
    EXPECT_EQ(FormatCustom(66.0f / 60.0f, 1), "1.1");
}

// These have no digits to round or pad, so the name is the whole text, with the sign kept for
// negative infinity.
TEST(NumberFormatTest, NotANumberAndInfinityReadAsTheirNames) {
    EXPECT_EQ(FormatCustom(std::numeric_limits<double>::quiet_NaN(), 1), "NaN");
    EXPECT_EQ(FormatCustom(std::numeric_limits<double>::infinity(), 1), "Infinity");
    EXPECT_EQ(FormatCustom(-std::numeric_limits<double>::infinity(), 1), "-Infinity");
}

} // namespace
