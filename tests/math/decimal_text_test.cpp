/*
 * Checks the conversions between decimal text and doubles: which texts ParseDecimal accepts and
 * with what value, and which double ShortestDecimal gives for a float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/decimal_text.h"
#include "platform/math/shortest_decimal.h"

namespace {

using platform::ParseDecimal;

TEST(DecimalTextTest, ReadsWhatFromCharsReadsAndRefusesTheRest) {
    struct Case {
        const char* text;
        double value;
    };
    const Case read[] = {
        {"0", 0.0},         {"-2.5", -2.5},          {"1.", 1.0},     {".25", 0.25},
        {"1e3", 1000.0},    {"6.02E-1", 0.602},      {"1e+2", 100.0}, {"0.1", 0.1},
        // Halfway between two doubles in the last digit: correct rounding picks the even one.
        {"9007199254740993", 9007199254740992.0},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    };
    for (const Case& c : read) {
        // No case expects -7, so a parse that reports success without writing its result is
        // caught.
        double out = -7;
        EXPECT_TRUE(ParseDecimal(c.text, out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    double out = 0;
    ASSERT_TRUE(ParseDecimal("-inf", out));
    EXPECT_EQ(out, -std::numeric_limits<double>::infinity());
    ASSERT_TRUE(ParseDecimal("nan", out));
    // NaN equals nothing, itself included, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(out));

    // The whole text must be a number: "1e" and "2.5s" are refused, not read as 1 and 2.5, and the
    // output keeps its 42.
    for (const char* bad : {"", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "0x10", "1,5", "2.5s",
                            "1e400", "--1", "e5"}) {
        double kept = 42;
        EXPECT_FALSE(ParseDecimal(bad, kept)) << '"' << bad << '"';
        EXPECT_EQ(kept, 42) << bad;
    }
}

TEST(DecimalTextTest, ShortestDecimalIsTheDoubleOfTheShortestText) {
    // Plain widening of 0.1f gives about 0.10000000149, which would fail this comparison.
    EXPECT_EQ(platform::ShortestDecimal(0.1f), 0.1);
    EXPECT_EQ(platform::ShortestDecimal(-1.5f), -1.5);
    EXPECT_EQ(platform::ShortestDecimal(3.4028235e38f), 3.4028235e38);
    EXPECT_TRUE(std::isinf(platform::ShortestDecimal(std::numeric_limits<float>::infinity())));
}

}  // namespace
