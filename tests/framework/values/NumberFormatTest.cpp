// Tests of NumberFormat, Rounding and TextFormat: the invariant texts the screens and saves use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/values/NumberFormat.h"
#include "framework/values/Rounding.h"
#include "framework/values/TextFormat.h"

namespace {

using namespace Quarn::Framework;

// The rows fix half away from zero on the decimal text of the value. 1.005 is stored slightly
// below 1.005, yet "0.##" must give 1.01, so rounding the binary value directly would fail here.
TEST(NumberFormatTest, FormatsOfDoubles) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // Several rows sit on an edge. 999.5 carries into a fourth digit and so gains a separator,
    // -0.04 rounds to zero and loses its sign, "#.##" omits the zero before the point, and 1e21 is
    // too large to pass through a 64-bit integer.
    const Case cases[] = {
        {12345.6, "N0", "12,346"},
        {-1234567.0, "N0", "-1,234,567"},
        {0.5, "N0", "1"},
        {2.5, "N0", "3"},
        {999.5, "N0", "1,000"},
        {1234.5678, "N2", "1,234.57"},
        {12.345, "0.#", "12.3"},
        {0.05, "0.#", "0.1"},
        {1.0, "0.#", "1"},
        {999.96, "0.#", "1000"},
        {-0.04, "0.#", "0"},
        {1.005, "0.##", "1.01"},
        {0.125, "0.##", "0.13"},
        {5.0, "0.##", "5"},
        {1234.5, "#,0.00", "1,234.50"},
        {0.5, "#.##", ".5"},
        {3.14159, "F3", "3.142"},
        {1e21, "N0", "1,000,000,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::Format(c.value, c.format), c.expected)
            << c.value << " " << c.format;
    }
}

TEST(NumberFormatTest, FloatsRoundOnTheirSevenDigitText) {
    // 0.05f * 100 is 5.0000005 in float; at seven digits it is 5.
    EXPECT_EQ(NumberFormat::Format(0.05f * 100.0f, "0.##"), "5");
    // At seven digits this float reads 0.15, an exact half at one decimal, and the half goes away
    // from zero.
    EXPECT_EQ(NumberFormat::Format(0.15f, "0.#"), "0.2");
    // This number uses all seven digits, so none may be rounded off before the separators go in.
    EXPECT_EQ(NumberFormat::Format(1234567.0f, "N0"), "1,234,567");
}

TEST(NumberFormatTest, IntegersAndDecimals) {
    // The number after D is a minimum count of digits: 3 is padded to 03 and 123 stays whole. The
    // sign is not counted, so -3 becomes -03.
    EXPECT_EQ(NumberFormat::Format(std::int64_t{3}, "D2"), "03");
    EXPECT_EQ(NumberFormat::Format(std::int64_t{123}, "D2"), "123");
    EXPECT_EQ(NumberFormat::Format(std::int32_t{-3}, "D2"), "-03");
    EXPECT_EQ(NumberFormat::Format(std::int32_t{255}, "X2"), "FF");
    EXPECT_EQ(NumberFormat::Format(std::int32_t{10}, "X2"), "0A");
    // A negative number shows its two's complement bits at the width of its own type. Widening the
    // 32-bit argument to 64 bits first would print sixteen digits instead of eight.
    EXPECT_EQ(NumberFormat::Format(std::int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(NumberFormat::Format(std::int32_t{171}, "x4"), "00ab");
    EXPECT_EQ(NumberFormat::Format(std::int64_t{12345}, "N0"), "12,345");
    // Decimals follow the same half away from zero rule as doubles: 2.5 gives 3, and 1234.005
    // gives 1,234.01 at two places.
    EXPECT_EQ(NumberFormat::Format(Decimal::Parse("2.5").value(), "N0"), "3");
    EXPECT_EQ(NumberFormat::Format(Decimal::Parse("1234.005").value(), "N2"), "1,234.01");
    EXPECT_EQ(NumberFormat::Format(Decimal::Parse("1.50").value(), "0.#"), "1.5");
    EXPECT_EQ(NumberFormat::Format(Decimal::Parse("1.50").value(), ""), "1.50");
    // An unknown letter throws, and so does D on a double, although D2 is accepted for the
    // integers above.
    EXPECT_THROW(NumberFormat::Format(1.0, "Q7"), std::invalid_argument);
    EXPECT_THROW(NumberFormat::Format(1.0, "D2"), std::invalid_argument);
}

TEST(NumberFormatTest, RoundTripTextsAreShortestInThePlatformLayout) {
    struct Case {
        double value;
        const char* expected;
    };
    // Exponent form starts between 1e16 and 1e17 for large values and between 0.0001 and 0.00001
    // for small ones, with at least two exponent digits. Negative zero keeps its sign here, while
    // Format drops it.
    const Case cases[] = {
        {1.0, "1"},         {0.1, "0.1"},          {1e16, "10000000000000000"},
        {1e17, "1E+17"},    {1.5e300, "1.5E+300"}, {0.0001, "0.0001"},
        {0.00001, "1E-05"}, {-2.5, "-2.5"},        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "-0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::RoundTrip(c.value), c.expected) << c.value;
    }
    // The float overload needs only the digits that identify a float; widened to double, 0.1f
    // would print a long tail. Its exponent form also starts earlier, at 1e9.
    EXPECT_EQ(NumberFormat::RoundTrip(0.1f), "0.1");
    EXPECT_EQ(NumberFormat::RoundTrip(1e9f), "1E+09");
    EXPECT_EQ(NumberFormat::RoundTrip(123456790.0f), "123456790");
    EXPECT_EQ(NumberFormat::RoundTrip(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(NumberFormat::RoundTrip(std::nan("")), "NaN");
}

TEST(NumberFormatTest, ParsingIsStrictAndInvariant) {
    EXPECT_EQ(NumberFormat::ParseDouble("2.5"), 2.5);
    EXPECT_EQ(NumberFormat::ParseDouble("-1E-05"), -1e-05);
    // NaN is unequal to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(*NumberFormat::ParseDouble("NaN")));
    EXPECT_EQ(NumberFormat::ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
    // The whole text must be a number: a comma, a leading space or a trailing letter rejects it.
    // Special values are case-sensitive and use the spelling RoundTrip writes, so "nan" fails
    // where "NaN" parses.
    for (const char* bad : {"", "1,5", "abc", "inf", "nan", "1.5x", " 1"}) {
        EXPECT_FALSE(NumberFormat::ParseDouble(bad)) << bad;
    }
    EXPECT_EQ(NumberFormat::ParseInt32("2147483647"), 2147483647);
    // One above the largest 32-bit value gives no result instead of wrapping to a negative number.
    EXPECT_FALSE(NumberFormat::ParseInt32("2147483648"));
    EXPECT_EQ(NumberFormat::ParseInt64("+12"), 12);
}

TEST(RoundingTest, HalvesToEvenAndAwayFromZero) {
    // 2.5 tells the two modes apart, giving 2 to even and 3 away from zero; 3.5 would give 4 in
    // both.
    EXPECT_EQ(Rounding::ToEven(2.5), 2.0);
    EXPECT_EQ(Rounding::ToEven(3.5), 4.0);
    EXPECT_EQ(Rounding::ToEven(-2.5), -2.0);
    EXPECT_EQ(Rounding::ToEven(2.5f), 2.0f);
    EXPECT_EQ(Rounding::AwayFromZero(2.5), 3.0);
    EXPECT_EQ(Rounding::AwayFromZero(-2.5), -3.0);
    // Out-of-range input saturates and NaN becomes 0. A plain cast of either to an integer is
    // undefined behaviour in C++.
    EXPECT_EQ(Rounding::ToEvenInt64(1e30), INT64_MAX);
    EXPECT_EQ(Rounding::ToEvenInt32(std::nan("")), 0);
    EXPECT_EQ(Rounding::TruncateToInt64(-2.9), -2);
}

TEST(TextFormatTest, PlaceholdersFormatsAndBraces) {
    EXPECT_EQ(
        TextFormat::Format("Player {0}({1}) report player {2}({3}).", {"Ann", "u1", "Bob", "u2"}),
        "Player Ann(u1) report player Bob(u2).");
    EXPECT_EQ(TextFormat::Format("{0}{1}%", {"+", std::int64_t{25}}), "+25%");
    EXPECT_EQ(TextFormat::Format("{0:N0} gold, {1:0.#}", {12345.0, 1.25}), "12,345 gold, 1.3");
    // Doubled braces print one literal brace, so the first group gives {7}. A width of 4 pads on
    // the left and -4 pads on the right.
    EXPECT_EQ(TextFormat::Format("{{{0}}} {1} {0,4}|{0,-4}|", {7, true}), "{7} True    7|7   |");
    // An index past the arguments, an unclosed placeholder and a lone closing brace all throw.
    EXPECT_THROW(TextFormat::Format("{1}", {1}), std::invalid_argument);
    EXPECT_THROW(TextFormat::Format("{0", {1}), std::invalid_argument);
    EXPECT_THROW(TextFormat::Format("}", {}), std::invalid_argument);
}

}  // namespace
