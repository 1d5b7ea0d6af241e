// AttributeValueTraits: per-kind rules of attribute values (equality, difference, text, name).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "framework/text/JsonValueIO.h"
#include "framework/values/DateTime.h"
#include "framework/values/Decimal.h"
#include "framework/values/InvalidOperationError.h"
#include "framework/values/NumberFormat.h"

namespace Quarn::Framework {

/// The rules that differ between the value kinds an attribute can hold: bool, 32- and 64-bit
/// integers, float, double, decimal, date-time and a text that may be absent.
template <class T>
struct AttributeValueTraits {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double> || std::is_same_v<T, Decimal> ||
                      std::is_same_v<T, DateTime> || std::is_same_v<T, NullableText>,
                  "unsupported attribute value kind");

    /// Integer kinds are held masked and have no equality test on assignment.
    static constexpr bool kMasked =
        std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>;
    /// Kinds with a difference (and with Add/Set on logged attributes).
    static constexpr bool kNumeric = kMasked || std::is_same_v<T, float> ||
                                     std::is_same_v<T, double> || std::is_same_v<T, Decimal>;

    /// The kind's name as error messages show it.
    static const char* TypeName() {
        if constexpr (std::is_same_v<T, bool>) {
            return "Boolean";
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return "Int32";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return "Int64";
        } else if constexpr (std::is_same_v<T, float>) {
            return "Single";
        } else if constexpr (std::is_same_v<T, double>) {
            return "Double";
        } else if constexpr (std::is_same_v<T, Decimal>) {
            return "Decimal";
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return "DateTime";
        } else {
            return "String";
        }
    }

    /// Whether assigning `next` over the held `held` changes nothing: floats equal or both
    /// NaN, decimals numerically, date-times by ticks, texts ordinally (an absent held text is
    /// never equal).
    static bool Same(const T& held, const T& next) {
        if constexpr (std::is_floating_point_v<T>) {
            return held == next || (std::isnan(held) && std::isnan(next));
        } else if constexpr (std::is_same_v<T, NullableText>) {
            return held.has_value() && next.has_value() && *held == *next;
        } else {
            return held == next;
        }
    }

    /// Value equality for searches: as `Same`, but two absent texts match.
    static bool Matches(const T& element, const T& wanted) {
        if constexpr (std::is_same_v<T, NullableText>) {
            return element == wanted;
        } else {
            return Same(element, wanted);
        }
    }

    /// a - b; integers wrap in their width, decimals may overflow; kinds without a difference
    /// raise "Type {0} is not supported".
    static T Subtract(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) -
                                             static_cast<std::uint32_t>(b));
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) -
                                             static_cast<std::uint64_t>(b));
        } else if constexpr (kNumeric) {
            return a - b;
        } else {
            (void)a;
            (void)b;
            throw InvalidOperationError(std::string("Type ") + TypeName() + " is not supported");
        }
    }

    /// a + b with the same rules as Subtract.
    static T Sum(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                             static_cast<std::uint32_t>(b));
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) +
                                             static_cast<std::uint64_t>(b));
        } else if constexpr (kNumeric) {
            return a + b;
        } else {
            (void)a;
            (void)b;
            throw InvalidOperationError(std::string("Type ") + TypeName() + " is not supported");
        }
    }

    /// a + b held to the kind's range for integers (a balance never wraps from the largest
    /// amount to the most negative one); other kinds as Sum.
    static T SaturatingSum(const T& a, const T& b) {
        if constexpr (kMasked) {
            T sum{};
            if (__builtin_add_overflow(a, b, &sum)) {
                return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
            }
            return sum;
        } else {
            return Sum(a, b);
        }
    }

    /// The value's sign: -1, 0 or 1 (numeric kinds).
    static int Sign(const T& value) {
        if constexpr (std::is_same_v<T, Decimal>) {
            return value.IsZero() ? 0 : (value.IsNegative() ? -1 : 1);
        } else if constexpr (kNumeric) {
            return value > T{} ? 1 : (value < T{} ? -1 : 0);
        } else {
            (void)value;
            return 0;
        }
    }

    /// The magnitude as a 32-bit float (what analytics receives).
    static float MagnitudeAsFloat(const T& value) {
        if constexpr (std::is_same_v<T, Decimal>) {
            return Decimal::Abs(value).ToFloat();
        } else if constexpr (kMasked) {
            using U = std::make_unsigned_t<T>;
            U magnitude =
                value < 0 ? static_cast<U>(~static_cast<U>(value) + 1) : static_cast<U>(value);
            return static_cast<float>(magnitude);
        } else if constexpr (kNumeric) {
            return static_cast<float>(std::fabs(value));
        } else {
            (void)value;
            return 0.0f;
        }
    }

    /// The standard text: digits for integers, the shortest round-trip text for floats, the
    /// scale-keeping text of a decimal, "True"/"False", the general date-time text, and the
    /// empty text for an absent text.
    static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (kMasked) {
            return std::to_string(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return NumberFormat::RoundTrip(value);
        } else if constexpr (std::is_same_v<T, NullableText>) {
            return value.value_or(std::string());
        } else {
            return value.ToString();
        }
    }
};

}  // namespace Quarn::Framework
