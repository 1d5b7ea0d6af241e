// NumberFormat: invariant number texts in the format strings the game's screens and data use.
#include "framework/values/NumberFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace Quarn::Framework {

namespace {

// A number as decimal digits: value = 0.d1d2d3... * 10^scale, no trailing zeros; no digits
// means zero.
struct Digits {
    // The sign can be set on a zero: FromBinary keeps it for -0.0, and Render drops it again when
    // no digits are left.
    bool negative = false;
    std::string digits;
    // Position of the decimal point counted from the first digit: 123.4 is "1234" with scale 3,
    // and 0.05 is "5" with scale -1.
    int scale = 0;
};

// Removing digits at the end leaves the value alone because the scale counts from the front:
// "1500" with scale 4 becomes "15" with scale 4. An empty digit string gets scale 0, so zero has a
// single form.
void StripTrailingZeros(Digits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        d.scale = 0;
    }
}

// The digits with a minus sign in front when negative.
std::string Signed(bool negative, std::string digits) {
    if (!negative) {
        return digits;
    }
    std::string out;
    out.reserve(digits.size() + 1);
    out.push_back('-');
    out.append(digits);
    return out;
}

// Reads the digits and exponent of a "d.ddde[+-]x" text.
Digits FromScientific(std::string_view text, bool negative) {
    Digits d;
    d.negative = negative;
    std::size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view expText = text.substr(e + 1);
        // std::from_chars accepts no leading plus, so without this step "1.5e+03" would keep
        // exponent 0.
        if (!expText.empty() && expText[0] == '+') {
            expText.remove_prefix(1);
        }
        std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    }
    // Taking nothing but digits skips the separator, whichever character the C locale makes
    // snprintf print.
    for (char c : mantissa) {
        if (c >= '0' && c <= '9') {
            d.digits.push_back(c);
        }
    }
    std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        return Digits{negative, "", 0};
    }
    d.digits.erase(0, lead);
    // The text has one digit before its point, hence the 1; each leading zero dropped moves the
    // point one place left. "1.5e+03" gives "15" with scale 4, which is 0.15 * 10^4.
    d.scale = exponent + 1 - static_cast<int>(lead);
    StripTrailingZeros(d);
    return d;
}

// Rounds to `precision` significant digits first, and RoundTo later works on those decimal digits
// instead of the binary value. The double 2.675 is stored slightly below that number, but 15
// digits make it "2675", so "F2" gives 2.68.
Digits FromBinary(double value, int precision) {
    if (value == 0.0) {
        return Digits{std::signbit(value), "", 0};
    }
    char buffer[64];
    // "%e" prints one digit before the point, so `precision - 1` fraction digits make `precision`
    // in total.
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    return FromScientific(buffer, value < 0);
}

Digits FromInteger(std::uint64_t magnitude, bool negative) {
    Digits d;
    d.negative = negative;
    if (magnitude != 0) {
        d.digits = std::to_string(magnitude);
        // The scale has to be read before the zeros are stripped: 1200 has scale 4 and then keeps
        // just the digits "12".
        d.scale = static_cast<int>(d.digits.size());
        StripTrailingZeros(d);
    }
    return d;
}

Digits FromDecimal(const Decimal& value) {
    std::string text = value.ToString();
    Digits d;
    d.negative = value.IsNegative() && !value.IsZero();
    int intDigits = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            d.digits.push_back(c);
            if (!point) {
                ++intDigits;
            }
        }
    }
    std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        return Digits{false, "", 0};
    }
    d.digits.erase(0, lead);
    d.scale = intDigits - static_cast<int>(lead);
    StripTrailingZeros(d);
    return d;
}

// Keeps `decimals` fraction digits, rounding half away from zero on the digit after them.
void RoundTo(Digits& d, int decimals) {
    // How many digits survive, counted from the first one: 12.345 has scale 2, so two decimals
    // keep four digits.
    int keep = d.scale + decimals;
    if (static_cast<int>(d.digits.size()) <= keep) {
        return;
    }
    // The first digit lies at least one place beyond the rounding digit, so the value is too small
    // to round up and becomes zero. With `keep` equal to 0 the first digit itself decides: 0.5 at
    // no decimals goes on to become 1.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            --i;
        }
        // The carry ran through every kept digit, or none was kept. 9.96 at one decimal keeps
        // "99", which turns into "1" with scale 2, that is 10.
        if (i < 0) {
            d.digits.assign(1, '1');
            d.scale += 1;
        } else {
            // The nines after this digit would become zeros, so they are cut off instead: 1.296 at
            // two decimals keeps "129" and ends as "13", which is 1.3.
            d.digits[static_cast<std::size_t>(i)]++;
            d.digits.resize(static_cast<std::size_t>(i) + 1);
        }
    }
    StripTrailingZeros(d);
}

// Digit counts for Render: integer digits are padded up to `minInt`, and fraction digits are
// rounded to `maxFrac` and then trimmed of zeros down to `minFrac`.
struct Layout {
    int minInt = 1;
    int minFrac = 0;
    int maxFrac = 0;
    bool grouping = false;
};

// Rounds first, since a carry can add an integer digit and so change padding and grouping. The
// digits are taken by value because rounding alters them.
std::string Render(Digits d, const Layout& layout) {
    RoundTo(d, layout.maxFrac);
    std::string integer;
    // Places past the stored digits are the stripped zeros, written back here. A scale of 0 or
    // less leaves the integer part empty, so a layout with `minInt` 0 shows 0.5 as ".5".
    for (int i = 0; i < d.scale; ++i) {
        integer.push_back(
            i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
    }
    while (static_cast<int>(integer.size()) < layout.minInt) {
        integer.insert(integer.begin(), '0');
    }
    // Grouping follows the padding, so padded zeros are grouped too: 5 under "0,000" gives
    // "0,005". The text is built from the right, where the groups of three start, and then
    // reversed.
    if (layout.grouping && integer.size() > 3) {
        std::string grouped;
        int count = 0;
        for (auto it = integer.rbegin(); it != integer.rend(); ++it) {
            if (count != 0 && count % 3 == 0) {
                grouped.push_back(',');
            }
            grouped.push_back(*it);
            ++count;
        }
        integer.assign(grouped.rbegin(), grouped.rend());
    }
    std::string fraction;
    for (int k = 0; k < layout.maxFrac; ++k) {
        // A negative index stands for a zero between the point and the first digit: 0.001 has
        // scale -2, so its "1" is reached at k = 2.
        int index = d.scale + k;
        fraction.push_back(index >= 0 && index < static_cast<int>(d.digits.size())
                               ? d.digits[static_cast<std::size_t>(index)]
                               : '0');
    }
    while (static_cast<int>(fraction.size()) > layout.minFrac && !fraction.empty() &&
           fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string out;
    // Tested after rounding, so -0.004 at two decimals gives "0.00" without a sign.
    if (d.negative && !d.digits.empty()) {
        out.push_back('-');
    }
    out += integer;
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
    // A pattern without a '0', such as "#", leaves nothing to show for zero; the result is then
    // "0".
    if (out.empty() || out == "-") {
        out.assign(1, '0');
    }
    return out;
}

// Accepts only the characters '0', '#', '.' and ','. Standard formats start with a letter, so no
// format can count as both kinds.
bool IsCustomPattern(std::string_view format) {
    if (format.empty()) {
        return false;
    }
    for (char c : format) {
        if (c != '0' && c != '#' && c != '.' && c != ',') {
            return false;
        }
    }
    return true;
}

// Turns a pattern into a Layout. "#,##0.0#" gives at least one integer digit, grouping, and one to
// two fraction digits.
Layout ParseCustom(std::string_view format) {
    Layout layout;
    layout.minInt = 0;
    std::size_t point = format.find('.');
    std::string_view integer = format.substr(0, point);
    std::size_t firstZero = integer.find('0');
    if (firstZero != std::string_view::npos) {
        // Each digit place from the first '0' on is mandatory, even a '#': "0,000" asks for four
        // digits and "#,##0" for one.
        for (std::size_t i = firstZero; i < integer.size(); ++i) {
            if (integer[i] == '0' || integer[i] == '#') {
                ++layout.minInt;
            }
        }
    }
    std::size_t lastDigit = integer.find_last_of("0#");
    std::size_t comma = integer.find(',');
    // A comma turns grouping on only with a digit place after it, so "0," does not group.
    layout.grouping =
        comma != std::string_view::npos && lastDigit != std::string_view::npos && comma < lastDigit;
    if (point != std::string_view::npos) {
        std::string_view fraction = format.substr(point + 1);
        if (fraction.find('.') != std::string_view::npos) {
            throw std::invalid_argument("Format string contains more than one decimal point.");
        }
        std::size_t lastZero = fraction.find_last_of('0');
        // Mandatory fraction places reach up to the last '0', counting any '#' before it: ".#0"
        // always shows two digits.
        layout.minFrac = lastZero == std::string_view::npos ? 0 : static_cast<int>(lastZero) + 1;
        for (char c : fraction) {
            if (c == '0' || c == '#') {
                ++layout.maxFrac;
            }
        }
    }
    return layout;
}

// Splits "N2" into its letter and precision (-1 when absent).
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0]))) {
        return false;
    }
    letter = format[0];
    precision = -1;
    if (format.size() > 1) {
        int value = 0;
        auto [ptr, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), value);
        // The number must fill the rest of the format and lie within 0 to 99, so "N2x" and "N100"
        // are refused.
        if (ec != std::errc() || ptr != format.data() + format.size() || value < 0 || value > 99) {
            return false;
        }
        precision = value;
    }
    return true;
}

// Shared last step for all number types. Of the standard letters it knows only N and F; any other
// letter or malformed format throws std::invalid_argument.
std::string FormatDigits(const Digits& d, std::string_view format) {
    if (IsCustomPattern(format)) {
        return Render(d, ParseCustom(format));
    }
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(format, letter, precision)) {
        throw std::invalid_argument("Format specifier was invalid: " + std::string(format));
    }
    Layout layout;
    switch (letter) {
        case 'N':
        case 'n':
            layout.grouping = true;
            [[fallthrough]];
        case 'F':
        case 'f':
            // Equal minimum and maximum fix the number of fraction digits, two by default: 1234.5
            // under "N" gives "1,234.50".
            layout.minFrac = layout.maxFrac = precision < 0 ? 2 : precision;
            return Render(d, layout);
        default:
            break;
    }
    throw std::invalid_argument("Format specifier was invalid: " + std::string(format));
}

// Takes the value in two forms: the magnitude with its sign for decimal texts, and the raw bits
// for hexadecimal. D, X, G and R are handled here; N, F and custom patterns go on to FormatDigits.
std::string FormatInteger(std::uint64_t magnitude, bool negative, std::uint64_t twosComplement,
                          std::string_view format) {
    if (format.empty()) {
        return Signed(negative, std::to_string(magnitude));
    }
    char letter = 0;
    int precision = -1;
    if (!IsCustomPattern(format) && ParseStandard(format, letter, precision)) {
        if (letter == 'D' || letter == 'd') {
            std::string digits = std::to_string(magnitude);
            // An absent precision is -1, so no zeros are added. The sign comes after the padding
            // and is not counted: -5 under "D3" gives "-005".
            while (static_cast<int>(digits.size()) < precision) {
                digits.insert(digits.begin(), '0');
            }
            return Signed(negative, std::move(digits));
        }
        if (letter == 'X' || letter == 'x') {
            const char* alphabet = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            std::string digits;
            std::uint64_t v = twosComplement;
            // The body runs before the test so that zero still yields one digit.
            do {
                digits.insert(digits.begin(), alphabet[v & 0xF]);
                v >>= 4;
            } while (v != 0);
            while (static_cast<int>(digits.size()) < precision) {
                digits.insert(digits.begin(), '0');
            }
            return digits;
        }
        if (letter == 'G' || letter == 'g' || letter == 'R' || letter == 'r') {
            return Signed(negative, std::to_string(magnitude));
        }
    }
    return FormatDigits(FromInteger(magnitude, negative), format);
}

// Lays out shortest round-trip digits the way the platform's "R" does.
std::string LayoutRoundTrip(const char* begin, const char* end, bool negative, int maxFixed) {
    Digits d =
        FromScientific(std::string_view(begin, static_cast<std::size_t>(end - begin)), negative);
    std::string out = negative ? "-" : "";
    // The sign is already in place, so negative zero gives "-0".
    if (d.digits.empty()) {
        return out + "0";
    }
    int nMax =
        static_cast<int>(d.digits.size()) > maxFixed ? static_cast<int>(d.digits.size()) : maxFixed;
    // Plain notation covers scales from -3 to `nMax`; beyond them the exponent form is used.
    // 0.0001 has scale -3 and stays plain, while 0.00001 has scale -4 and becomes "1E-05".
    if (d.scale > nMax || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        // The exponent form puts one digit before the point where Digits has none, so the exponent
        // is one less than the scale.
        int exponent = d.scale - 1;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        return out + buffer;
    }
    if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.scale), '0');
        return out + d.digits;
    }
    for (int i = 0; i < d.scale; ++i) {
        out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)]
                                                            : '0');
    }
    if (static_cast<int>(d.digits.size()) > d.scale) {
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(d.scale));
    }
    return out;
}

// Callers test this before extracting digits, because the text of a NaN or infinity contains none
// and would be read as zero.
template <class T>
std::optional<std::string> SpecialText(T value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    return std::nullopt;
}

// The match is exact: "G" selects the shortest text, but "G5" does not and is refused by
// FormatDigits.
bool IsRoundTripFormat(std::string_view format) {
    return format.empty() || format == "R" || format == "r" || format == "G" || format == "g";
}

}  // namespace

// std::to_chars without a precision yields the fewest digits that read back as the same double.
// The sign is passed separately through signbit, which also sees the one on -0.0.
std::string NumberFormat::RoundTrip(double value) {
    if (auto special = SpecialText(value)) {
        return *special;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific);
    return LayoutRoundTrip(buffer, result.ptr, std::signbit(value), 17);
}

std::string NumberFormat::RoundTrip(float value) {
    if (auto special = SpecialText(value)) {
        return *special;
    }
    // The float overload finds the shortest digits for a float, so 0.1f gives "0.1"; widening to
    // double first would expose its longer expansion.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific);
    return LayoutRoundTrip(buffer, result.ptr, std::signbit(value), 9);
}

std::string NumberFormat::Format(double value, std::string_view format) {
    if (IsRoundTripFormat(format)) {
        return RoundTrip(value);
    }
    if (auto special = SpecialText(value)) {
        return *special;
    }
    return FormatDigits(FromBinary(value, 15), format);
}

std::string NumberFormat::Format(float value, std::string_view format) {
    if (IsRoundTripFormat(format)) {
        return RoundTrip(value);
    }
    if (auto special = SpecialText(value)) {
        return *special;
    }
    // Seven significant digits are kept before the format applies, so 16777216 under "F0" gives
    // "16777220".
    return FormatDigits(FromBinary(value, 7), format);
}

std::string NumberFormat::Format(std::int64_t value, std::string_view format) {
    auto bits = static_cast<std::uint64_t>(value);
    // Negating in unsigned arithmetic also works for the smallest value, whose magnitude of 2^63
    // does not fit a signed 64-bit integer.
    std::uint64_t magnitude = value < 0 ? ~bits + 1 : bits;
    return FormatInteger(magnitude, value < 0, bits, format);
}

std::string NumberFormat::Format(std::int32_t value, std::string_view format) {
    // Going through the unsigned 32-bit type stops sign extension, so -1 under "X" gives eight F
    // digits, not sixteen.
    auto bits = static_cast<std::uint64_t>(static_cast<std::uint32_t>(value));
    std::uint64_t magnitude = value < 0
                                  ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                  : static_cast<std::uint64_t>(value);
    return FormatInteger(magnitude, value < 0, bits, format);
}

std::string NumberFormat::Format(const Decimal& value, std::string_view format) {
    if (IsRoundTripFormat(format)) {
        // The decimal's own text keeps its scale, so 1.50 stays "1.50"; the other formats strip
        // trailing zeros and show only those the format asks for.
        return value.ToString();
    }
    return FormatDigits(FromDecimal(value), format);
}

std::optional<double> NumberFormat::ParseDouble(std::string_view text) {
    if (text == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == "Infinity" || text == "+Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    if (text == "-Infinity") {
        return -std::numeric_limits<double>::infinity();
    }
    bool negative = false;
    // The sign is taken off by hand because std::from_chars refuses a plus, and it is applied at
    // the end so that "-0" gives negative zero.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Rejects a second sign, and also words such as "inf" that std::from_chars would accept.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) {
        return std::nullopt;
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the number, trailing spaces included, makes the whole input malformed.
    if (ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        // Too small gives zero, too large infinity, as the platform's parser does.
        bool huge = false;
        // On a range error std::from_chars leaves `value` untouched, so the result is picked from
        // the exponent's sign: "1e400" gives infinity and "1e-400" zero.
        std::size_t e = text.find_first_of("eE");
        huge = e == std::string_view::npos || (e + 1 < text.size() && text[e + 1] != '-');
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<float> NumberFormat::ParseFloat(std::string_view text) {
    auto value = ParseDouble(text);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::optional<std::int64_t> NumberFormat::ParseInt64(std::string_view text) {
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        // With the plus removed, "+-5" would otherwise parse as -5.
        if (!text.empty() && text[0] == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty input, trailing characters and values beyond 64 bits all give nothing.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> NumberFormat::ParseInt32(std::string_view text) {
    auto value = ParseInt64(text);
    // Parsing in 64 bits first lets values just outside the 32-bit range be seen and refused
    // instead of cut down.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

}  // namespace Quarn::Framework
