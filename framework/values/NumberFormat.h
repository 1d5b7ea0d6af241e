// NumberFormat: invariant number texts in the format strings the game's screens and data use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/values/Decimal.h"

namespace Quarn::Framework {

/// Formats and parses numbers in the invariant culture ("." decimal point, "," group separator),
/// with the .NET format strings that the game's texts and stored data were made with:
///
/// - "N<d>" grouped thousands with exactly d decimals ("N0": 12345.6 -> "12,346");
/// - "F<d>" fixed with exactly d decimals, no grouping;
/// - "D<d>" integers with at least d digits ("D2": 3 -> "03");
/// - "X<d>" / "x<d>" integers in hexadecimal, at least d digits (negatives in two's complement
///   of the argument's width);
/// - "R", "G" and the empty format: the shortest text that reads back to the same value;
/// - custom patterns of '0', '#', ',' and one '.' ("0.#", "0.##", "#,0.00"): '0' a required
///   digit, '#' an optional one, ',' in the integer part turns grouping on.
///
/// Rounding to the digits a format keeps is half away from zero on the value's decimal digits:
/// a double is first taken to 15 significant digits and a float to 7 (the precision its text
/// forms carry), a decimal and an integer exactly. Callers that want halves to the even digit
/// round first with `Rounding::ToEven`. An unknown format throws std::invalid_argument.
class NumberFormat {
public:
    static std::string Format(double value, std::string_view format);
    static std::string Format(float value, std::string_view format);
    static std::string Format(std::int64_t value, std::string_view format);
    static std::string Format(std::int32_t value, std::string_view format);
    static std::string Format(const Decimal& value, std::string_view format);

    /// The shortest round-trip text of a double as the platform writes it ("R"): fixed notation
    /// for magnitudes from 1e-4 up to 1e17, otherwise "d.dddE+XX"; "NaN", "Infinity",
    /// "-Infinity" for the special values.
    static std::string RoundTrip(double value);
    /// The same for a float; fixed notation up to 1e9.
    static std::string RoundTrip(float value);

    /// Parses an invariant floating-point text (optional sign, digits, '.', exponent, also
    /// "NaN", "Infinity", "-Infinity"); nothing when malformed or trailing text remains.
    static std::optional<double> ParseDouble(std::string_view text);
    /// Parses as a double, then narrows to float (the platform's way of reading floats).
    static std::optional<float> ParseFloat(std::string_view text);
    /// Parses an optionally signed decimal integer; nothing when malformed or out of range.
    static std::optional<std::int64_t> ParseInt64(std::string_view text);
    /// Parses a 32-bit integer; nothing when malformed or out of range.
    static std::optional<std::int32_t> ParseInt32(std::string_view text);
};

}  // namespace Quarn::Framework
