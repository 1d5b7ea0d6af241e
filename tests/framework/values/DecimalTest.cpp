// Tests of Decimal: scale-keeping text, scale-insensitive equality, arithmetic and conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/values/Decimal.h"

namespace {

using Quarn::Framework::Decimal;
using Quarn::Framework::DecimalDivideByZero;
using Quarn::Framework::DecimalOverflow;

// Decimal values are parsed from text, combined, rounded and converted, with results mostly
// compared as text because equality ignores the scale and would hide a wrong one. This helper
// turns literals into values for most of the tests and throws on malformed text, since it unwraps
// the optional that Parse returns. The limits checked throughout are a 96-bit magnitude, up to
// 79228162514264337593543950335, and a scale of at most 28. Excess digits are rounded half to
// even, while a value that is too large raises an error.
Decimal D(const char* text) {
    return Decimal::Parse(text).value();
}

TEST(DecimalTest, ParsingKeepsTheWrittenScaleInTheText) {
    struct Case {
        const char* text;
        const char* expected;
        int scale;
    };
    // The last three rows have 29 decimals and must drop one. A final 5 is a tie that goes to the
    // even neighbour: ...05 becomes ...0 and ...15 becomes ...2. An exponent moves the scale, so
    // 1.5E-2 has scale 3, and negative zero loses its sign.
    const Case cases[] = {
        {"10", "10", 0},
        {"10.0", "10.0", 1},
        {"1.50", "1.50", 2},
        {"-0.001", "-0.001", 3},
        {"0", "0", 0},
        {"-0", "0", 0},
        {"1e3", "1000", 0},
        {"1.5E-2", "0.015", 3},
        {"+7", "7", 0},
        {"79228162514264337593543950335", "79228162514264337593543950335", 0},
        {"0.00000000000000000000000000001", "0.0000000000000000000000000000", 28},
        {"1.00000000000000000000000000005", "1.0000000000000000000000000000", 28},
        {"1.00000000000000000000000000015", "1.0000000000000000000000000002", 28},
    };
    for (const Case& c : cases) {
        Decimal d = D(c.text);
        EXPECT_EQ(d.ToString(), c.expected) << c.text;
        EXPECT_EQ(d.Scale(), c.scale) << c.text;
    }
}

TEST(DecimalTest, MalformedAndOversizedTextIsRefused) {
    for (const char* text : {"", "-", ".", "abc", "1e", "1.2.3", "1 ", "0x10"}) {
        EXPECT_FALSE(Decimal::Parse(text).has_value()) << text;
    }
    // Well-formed text that is too large throws, whereas malformed text gives an empty optional.
    // This number is 2^96, one above the maximum.
    EXPECT_THROW(Decimal::Parse("79228162514264337593543950336"), DecimalOverflow);
    EXPECT_THROW(Decimal::Parse("1e29"), DecimalOverflow);
}

TEST(DecimalTest, EqualityAndOrderIgnoreTheScale) {
    EXPECT_EQ(D("1.5"), D("1.50"));
    EXPECT_EQ(D("0"), D("-0.000"));
    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("1.49"), D("1.5"));
    // Both sides have the same digits at different scales. Bringing them to one scale multiplies
    // the larger by ten, which no longer fits in 96 bits, so the comparison needs more room than a
    // Decimal has.
    EXPECT_GT(D("79228162514264337593543950335"), D("7922816251426433759354395033.5"));
    EXPECT_LT(D("-2"), D("-1.999"));
}

TEST(DecimalTest, ArithmeticKeepsScalesAsThePlatformDoes) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // Sums and differences take the larger scale, so 1 - 1.00 is 0.00. Products add the scales, so
    // 1.50 * 2 is 3.00. Quotients use as many digits as they need, up to the limit. The maximum
    // minus 0.5 is a tie between ...334 and ...335 and goes to the even ...334. The product of two
    // 1e-16 values is 1e-32, below the smallest step, and becomes zero with scale 28.
    const Case cases[] = {
        {"1.5", '+', "1.25", "2.75"},
        {"1.10", '+', "2.20", "3.30"},
        {"1", '-', "1.00", "0.00"},
        {"0.1", '*', "0.2", "0.02"},
        {"1.50", '*', "2", "3.00"},
        {"10", '/', "4", "2.5"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"1.00", '/', "1", "1.00"},
        {"1", '/', "0.5", "2"},
        {"100", '/', "0.01", "10000"},
        {"-7", '/', "2", "-3.5"},
        {"79228162514264337593543950335", '-', "0.5", "79228162514264337593543950334"},
        {"79228162514264337593543950334", '+', "0.5", "79228162514264337593543950334"},
        {"0.0000000000000001", '*', "0.0000000000000001", "0.0000000000000000000000000000"},
        {"1000.0", '+', "250", "1250.0"},
    };
    for (const Case& c : cases) {
        Decimal a = D(c.a), b = D(c.b), r;
        switch (c.op) {
            case '+':
                r = a + b;
                break;
            case '-':
                r = a - b;
                break;
            case '*':
                r = a * b;
                break;
            default:
                r = a / b;
                break;
        }
        EXPECT_EQ(r.ToString(), c.expected) << c.a << c.op << c.b;
    }
}

TEST(DecimalTest, OverflowIsAnErrorAndDivisionByZeroIsRefused) {
    Decimal max = Decimal::MaxValue();
    EXPECT_THROW(max + Decimal(1), DecimalOverflow);
    EXPECT_THROW(Decimal::MinValue() - Decimal(1), DecimalOverflow);
    EXPECT_THROW(max * Decimal(2), DecimalOverflow);
    // Dividing by a fraction can overflow too, as this doubles the maximum.
    EXPECT_THROW(max / D("0.5"), DecimalOverflow);
    EXPECT_THROW(Decimal(1) / Decimal(0), DecimalDivideByZero);
    EXPECT_THROW(D("1e20").ToInt64(), DecimalOverflow);
    EXPECT_THROW(D("2147483648").ToInt32(), DecimalOverflow);
}

TEST(DecimalTest, FloatConversionKeepsSevenSignificantDigits) {
    struct Case {
        float value;
        const char* expected;
    };
    // A float can't hold 16777217 and stores 16777216, which seven significant digits turn into
    // 16777220. The same cut hides binary noise, so 0.1f reads as 0.1.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {100.0f, "100"},
        {2.9f, "2.9"},
        {1234567.8f, "1234568"},
        {0.3333333f, "0.3333333"},
        {1e-10f, "0.0000000001"},
        {-12.5f, "-12.5"},
        {16777217.0f, "16777220"},
        {0.0f, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decimal::FromFloat(c.value).ToString(), c.expected) << c.value;
    }
    // The double sum is slightly above 0.3, with the excess in the 17th significant digit, so
    // rounding to fewer digits removes it.
    EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2).ToString(), "0.3");
    // NaN has no decimal form and is reported with the same error type as a value out of range.
    EXPECT_THROW(Decimal::FromFloat(std::numeric_limits<float>::quiet_NaN()), DecimalOverflow);
    EXPECT_THROW(Decimal::FromFloat(3e30f), DecimalOverflow);
}

TEST(DecimalTest, ConversionsToBinaryAndIntegers) {
    EXPECT_EQ(D("2.9").ToInt64(), 2);
    // Integer conversion cuts toward zero, so -2.9 gives -2, not -3.
    EXPECT_EQ(D("-2.9").ToInt32(), -2);
    // The magnitude 2^63 is one more than the largest positive 64-bit value, so a range check on
    // the magnitude alone would refuse this valid number.
    EXPECT_EQ(D("-9223372036854775808").ToInt64(), INT64_MIN);
    EXPECT_DOUBLE_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_FLOAT_EQ(D("0.1").ToFloat(), 0.1f);
}

TEST(DecimalTest, RoundingModes) {
    EXPECT_EQ(Decimal::RoundHalfEven(D("2.5")).ToString(), "2");
    EXPECT_EQ(Decimal::RoundHalfEven(D("3.5")).ToString(), "4");
    EXPECT_EQ(Decimal::RoundHalfAwayFromZero(D("2.5")).ToString(), "3");
    EXPECT_EQ(Decimal::RoundHalfAwayFromZero(D("-2.5")).ToString(), "-3");
    // With two decimals kept, 1.2350 is exactly halfway between 1.23 and 1.24, and the even last
    // digit wins.
    EXPECT_EQ(Decimal::RoundHalfEven(D("1.2350"), 2).ToString(), "1.24");
    // Floor moves toward negative infinity, so -1.1 becomes -2, while Truncate only drops the
    // fraction and turns -1.9 into -1.
    EXPECT_EQ(Decimal::Floor(D("-1.1")).ToString(), "-2");
    EXPECT_EQ(Decimal::Ceiling(D("1.1")).ToString(), "2");
    EXPECT_EQ(Decimal::Truncate(D("-1.9")).ToString(), "-1");
}

}  // namespace
