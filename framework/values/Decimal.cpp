// Decimal: a 128-bit decimal floating-point number (96-bit mantissa, scale 0..28).
#include "framework/values/Decimal.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Quarn::Framework {

namespace {

// Carries out decimal arithmetic, rounding, parsing and conversion on a 96-bit integer mantissa
// with a decimal scale and a sign, so 1.20 is mantissa 120 with scale 2. Sums and products are
// computed exactly in 256 bits, then Finish rounds them back to 96 bits and a scale of at most 28;
// division instead produces digits until the mantissa or the scale is full. DecimalMath holds this
// arithmetic, and the operators and rounding functions of Decimal forward to it. The sign is kept
// apart from the magnitude, and Make clears it for zero. Results that are too large throw
// DecimalOverflow.
__extension__ typedef unsigned __int128 U128;

constexpr U128 kMantissaLimit = static_cast<U128>(1) << 96;  // first value that does not fit

// A 256-bit magnitude, least significant limb first: wide enough for a 96-bit mantissa times
// 10^28 (alignment of scales) and for the 192-bit product of two mantissas.
struct U256 {
    std::array<std::uint64_t, 4> w{};

    static U256 From(U128 v) {
        U256 r;
        r.w[0] = static_cast<std::uint64_t>(v);
        r.w[1] = static_cast<std::uint64_t>(v >> 64);
        return r;
    }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool FitsMantissa() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    U128 Low128() const { return (static_cast<U128>(w[1]) << 64) | w[0]; }
    // Multiplies in place; false when the product leaves 256 bits.
    bool MulSmall(std::uint64_t factor) {
        U128 carry = 0;
        for (auto& limb : w) {
            U128 p = static_cast<U128>(limb) * factor + carry;
            limb = static_cast<std::uint64_t>(p);
            carry = p >> 64;
        }
        return carry == 0;
    }
    // Divides in place and gives the remainder.
    std::uint64_t DivSmall(std::uint64_t divisor) {
        U128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            // rem is below divisor, so each partial quotient fits one 64-bit limb. The long
            // division has to run from the top limb down.
            U128 cur = (rem << 64) | w[i];
            w[i] = static_cast<std::uint64_t>(cur / divisor);
            rem = cur % divisor;
        }
        return static_cast<std::uint64_t>(rem);
    }
    void AddSmall(std::uint64_t v) {
        for (auto& limb : w) {
            std::uint64_t before = limb;
            limb += v;
            if (limb >= before) {
                return;
            }
            v = 1;
        }
    }
    static U256 Add(const U256& a, const U256& b) {
        U256 r;
        unsigned carry = 0;
        for (int i = 0; i < 4; ++i) {
            U128 s = static_cast<U128>(a.w[i]) + b.w[i] + carry;
            r.w[i] = static_cast<std::uint64_t>(s);
            carry = static_cast<unsigned>(s >> 64);
        }
        // A carry out of the top limb is dropped. Callers stay below that: aligned mantissas are
        // under 2^190 and the product of two mantissas under 2^192.
        return r;
    }
    // a - b for a >= b.
    static U256 Sub(const U256& a, const U256& b) {
        U256 r;
        std::uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint64_t bi = b.w[i] + borrow;
            // When b's limb is all ones, adding the borrow gives 0. The result limb is then a's
            // limb unchanged, but one must still be borrowed from the next, which the comparison
            // alone would miss.
            bool wrapped = borrow != 0 && bi == 0;
            r.w[i] = a.w[i] - bi;
            borrow = (wrapped || a.w[i] < bi) ? 1 : 0;
        }
        return r;
    }
    static int Compare(const U256& a, const U256& b) {
        for (int i = 3; i >= 0; --i) {
            if (a.w[i] != b.w[i]) {
                return a.w[i] < b.w[i] ? -1 : 1;
            }
        }
        return 0;
    }
};

constexpr std::array<std::uint64_t, 20> kPow10 = {1ull,
                                                  10ull,
                                                  100ull,
                                                  1000ull,
                                                  10000ull,
                                                  100000ull,
                                                  1000000ull,
                                                  10000000ull,
                                                  100000000ull,
                                                  1000000000ull,
                                                  10000000000ull,
                                                  100000000000ull,
                                                  1000000000000ull,
                                                  10000000000000ull,
                                                  100000000000000ull,
                                                  1000000000000000ull,
                                                  10000000000000000ull,
                                                  100000000000000000ull,
                                                  1000000000000000000ull,
                                                  10000000000000000000ull};

// Multiplies by 10^n; false on overflow of 256 bits.
bool MulPow10(U256& m, int n) {
    while (n > 0) {
        // 10^19 is the largest power of ten that fits a 64-bit factor, so 10^28 is done as 10^19
        // times 10^9.
        int step = n > 19 ? 19 : n;
        if (!m.MulSmall(kPow10[step])) {
            return false;
        }
        n -= step;
    }
    return true;
}

enum class Rounding { HalfEven, HalfAway, Truncate };

// Removes `digits` decimal digits from m, rounding the discarded part by the mode.
void DropDigits(U256& m, int digits, Rounding mode) {
    int last = 0;
    bool sticky = false;
    for (int i = 0; i < digits; ++i) {
        // sticky remembers whether a digit below the latest one was not zero, so it must be
        // updated before last is overwritten. Dropping two digits from 251 leaves last 5 with
        // sticky set, which gives 3; 250 is an exact tie, which gives 2 with HalfEven and 3 with
        // HalfAway.
        sticky = sticky || last != 0;
        last = static_cast<int>(m.DivSmall(10));
    }
    if (digits == 0 || mode == Rounding::Truncate) {
        return;
    }
    bool up = false;
    if (last > 5 || (last == 5 && sticky)) {
        up = true;
    } else if (last == 5) {
        up = mode == Rounding::HalfAway || (m.w[0] & 1) != 0;
    }
    if (up) {
        m.AddSmall(1);
    }
}

std::uint64_t FloatExponentBits(float f) {
    return (std::bit_cast<std::uint32_t>(f) >> 23) & 0xFF;
}
std::uint64_t DoubleExponentBits(double d) {
    return (std::bit_cast<std::uint64_t>(d) >> 52) & 0x7FF;
}

double Pow10Double(int n) {
    static const std::array<double, 29> table = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};
    return table[static_cast<std::size_t>(n)];
}

}  // namespace

// Internal arithmetic with access to the representation.
class DecimalMath {
public:
    static U128 Mag(const Decimal& d) { return (static_cast<U128>(d.hi_) << 64) | d.lo_; }

    // Does no checks: it expects a magnitude below 2^96 and a scale of 0 to 28, since the casts
    // would cut anything wider. Zero keeps its scale but loses its sign.
    static Decimal Make(U128 mag, int scale, bool negative) {
        Decimal d;
        d.lo_ = static_cast<std::uint64_t>(mag);
        d.hi_ = static_cast<std::uint32_t>(mag >> 64);
        d.scale_ = static_cast<std::uint8_t>(scale);
        d.negative_ = negative && mag != 0;
        return d;
    }

    // Brings an exact wide result into range: drops digits (half to even) while the mantissa
    // does not fit or the scale exceeds 28; overflow when even scale 0 does not fit.
    static Decimal Finish(U256 m, int scale, bool negative) {
        int drop = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 0;
        if (drop > 0 || !m.FitsMantissa()) {
            // Find how many digits must go, then round once over the whole discarded tail.
            U256 probe = m;
            for (int i = 0; i < drop; ++i) {
                probe.DivSmall(10);
            }
            // Counts on a copy so that the original is rounded only once. Rounding digit by digit
            // would go wrong: 149 would become 15 and then 2, while dropping both digits at once
            // gives 1.
            while (!probe.FitsMantissa() && drop < scale) {
                probe.DivSmall(10);
                ++drop;
            }
            if (!probe.FitsMantissa()) {
                throw DecimalOverflow("Value was either too large or too small for a Decimal.");
            }
            DropDigits(m, drop, Rounding::HalfEven);
            if (!m.FitsMantissa()) {
                // Rounding carried up to 2^96.
                if (drop >= scale) {
                    throw DecimalOverflow("Value was either too large or too small for a Decimal.");
                }
                DropDigits(m, 1, Rounding::HalfEven);
                ++drop;
            }
        }
        return Make(m.Low128(), scale - drop, negative);
    }

    static Decimal AddSub(const Decimal& a, const Decimal& b, bool negateB) {
        bool bNeg = b.negative_ != negateB;
        int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
        U256 am = U256::From(Mag(a));
        U256 bm = U256::From(Mag(b));
        // Brings both operands to the larger scale: 1.20 + 1.3 becomes 120 + 130 at scale 2,
        // giving 2.50. The results of MulPow10 are not tested because a mantissa times 10^28 stays
        // under 2^190.
        MulPow10(am, scale - a.scale_);
        MulPow10(bm, scale - b.scale_);
        if (a.negative_ == bNeg) {
            return Finish(U256::Add(am, bm), scale, a.negative_);
        }
        // With different signs the smaller magnitude is subtracted from the larger, as Sub
        // requires, and the result takes the sign of the larger.
        if (U256::Compare(am, bm) >= 0) {
            return Finish(U256::Sub(am, bm), scale, a.negative_);
        }
        return Finish(U256::Sub(bm, am), scale, bNeg);
    }

    static Decimal Mul(const Decimal& a, const Decimal& b) {
        std::uint64_t a0 = a.lo_, b0 = b.lo_;
        std::uint64_t a1 = a.hi_, b1 = b.hi_;
        // Schoolbook multiplication with a low 64-bit and a high 32-bit part per operand: the low
        // product, the two cross products shifted by 64 bits, and the high product shifted by 128.
        U256 r = U256::From(static_cast<U128>(a0) * b0);
        U256 mid = U256::From(static_cast<U128>(a0) * b1 + 0);
        U256 mid2 = U256::From(static_cast<U128>(a1) * b0);
        U256 midSum = U256::Add(mid, mid2);
        // shift midSum left by 64 bits
        U256 shifted;
        // The top limb of midSum is lost in the shift; it is zero, as the sum of two 96-bit
        // products stays below 2^97.
        shifted.w[1] = midSum.w[0];
        shifted.w[2] = midSum.w[1];
        shifted.w[3] = midSum.w[2];
        r = U256::Add(r, shifted);
        U128 high = static_cast<U128>(a1) * b1;
        U256 highShifted;
        highShifted.w[2] = static_cast<std::uint64_t>(high);
        highShifted.w[3] = static_cast<std::uint64_t>(high >> 64);
        r = U256::Add(r, highShifted);
        // The scales add up to at most 56, which Finish brings back to 28. 1.5 * 0.25 is 15 * 25 =
        // 375 at scale 3, or 0.375.
        return Finish(r, a.scale_ + b.scale_, a.negative_ != b.negative_);
    }

    static Decimal Div(const Decimal& a, const Decimal& b) {
        if (b.IsZero()) {
            throw DecimalDivideByZero("Attempted to divide by zero.");
        }
        bool negative = a.negative_ != b.negative_;
        // Negative when the divisor has more decimals. 1 / 0.5 starts as 1 / 5 at scale -1 with
        // quotient 0 and remainder 1; one more digit gives 10 / 5 = 2 at scale 0.
        int scale = static_cast<int>(a.scale_) - static_cast<int>(b.scale_);
        if (a.IsZero()) {
            return Make(0, scale > 0 ? scale : 0, false);
        }
        U128 n = Mag(a);
        U128 d = Mag(b);
        U128 q = n / d;
        U128 r = n % d;
        while (r != 0 || scale < 0) {
            if (r != 0 && scale >= Decimal::kMaxScale) {
                break;
            }
            U128 r10 = r * 10;
            U128 q10 = q * 10 + r10 / d;
            // Another digit would not fit 96 bits. With scale 0 or more the digits so far are kept
            // and rounded; below 0 the integer part itself is too large.
            if (q10 >= kMantissaLimit) {
                if (scale < 0) {
                    throw DecimalOverflow("Value was either too large or too small for a Decimal.");
                }
                break;
            }
            q = q10;
            r = r10 % d;
            ++scale;
            if (r == 0 && scale >= 0) {
                break;
            }
        }
        if (r != 0) {
            // Rounds half to even by comparing twice the remainder with the divisor: 2 / 3 stops
            // after 28 sixes with remainder 2, and 4 > 3 makes the last digit 7.
            U128 twice = r * 2;
            if (twice > d || (twice == d && (q & 1) != 0)) {
                ++q;
            }
            if (q >= kMantissaLimit) {
                U256 m = U256::From(q);
                DropDigits(m, 1, Rounding::HalfEven);
                q = m.Low128();
                --scale;
            }
        }
        return Make(q, scale, negative);
    }

    static int Compare(const Decimal& a, const Decimal& b) {
        bool aZero = a.IsZero();
        bool bZero = b.IsZero();
        if (aZero && bZero) {
            return 0;
        }
        bool aNeg = a.negative_ && !aZero;
        bool bNeg = b.negative_ && !bZero;
        if (aNeg != bNeg) {
            return aNeg ? -1 : 1;
        }
        int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
        U256 am = U256::From(Mag(a));
        U256 bm = U256::From(Mag(b));
        // Aligning the scales makes 1.0 and 1.00 compare equal.
        MulPow10(am, scale - a.scale_);
        MulPow10(bm, scale - b.scale_);
        int c = U256::Compare(am, bm);
        return aNeg ? -c : c;
    }

    static Decimal Round(const Decimal& v, int decimals, Rounding mode) {
        if (decimals < 0 || decimals > Decimal::kMaxScale) {
            throw std::invalid_argument("Decimal places must be between 0 and 28.");
        }
        // A value with few enough decimals is returned with its own scale, so 1.5 rounded to 3
        // places stays 1.5 and is not padded to 1.500.
        if (v.scale_ <= decimals) {
            return v;
        }
        U256 m = U256::From(Mag(v));
        DropDigits(m, v.scale_ - decimals, mode);
        return Make(m.Low128(), decimals, v.negative_);
    }

    // The float conversions of the platform: scale the value into a 7 (or 15) digit integer in
    // double arithmetic, round half to even, then drop trailing zeros.
    static Decimal FromBinary(double input, bool single) {
        double dbl = std::fabs(input);
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused along with infinity and values beyond the range.
        if (!(dbl < 7.9228162514264338e28)) {
            throw DecimalOverflow("Value was either too large or too small for a Decimal.");
        }
        if (dbl == 0.0) {
            return Decimal();
        }
        int digits = single ? 7 : 15;
        // For normal numbers this gives the exponent e with the value between 2^(e-1) and 2^e.
        // Float and double have exponent fields of different width and bias, hence the two
        // branches.
        int exp = single ? static_cast<int>(FloatExponentBits(static_cast<float>(input))) - 126
                         : static_cast<int>(DoubleExponentBits(input)) - 1022;
        // 19728 / 65536 is about 0.30103, log10 of 2, so this estimates the decimal exponent and
        // picks the power that gives a 15 (or 7) digit integer. The double 1.0 has exp 1 and power
        // 14, so it becomes 10^14, and the loop at the end strips 14 zeros to leave 1 at scale 0.
        int power = (digits - 1) - ((exp * 19728) >> 16);
        double upper = Pow10Double(digits);
        double lower = Pow10Double(digits - 1);
        if (power >= 0) {
            if (power > Decimal::kMaxScale) {
                power = Decimal::kMaxScale;
            }
            dbl *= Pow10Double(power);
        } else {
            if (power != -1 || dbl >= upper) {
                dbl /= Pow10Double(-power);
            } else {
                power = 0;
            }
        }
        // The estimate can be one too low; multiplying once more gains the missing digit.
        if (dbl < lower && power < Decimal::kMaxScale) {
            dbl *= 10;
            ++power;
        }
        auto mant = static_cast<std::uint64_t>(static_cast<std::int64_t>(dbl));
        dbl -= static_cast<double>(mant);
        if (dbl > 0.5 || (dbl == 0.5 && (mant & 1) != 0)) {
            ++mant;
        }
        // Values too small for scale 28 round to zero here, because power was capped.
        if (mant == 0) {
            return Decimal();
        }
        bool negative = input < 0;
        // A large value was divided down, so its lost places come back as zeros: 1e20 is held as
        // 10^14 with power -6 and becomes 10^20 at scale 0.
        if (power < 0) {
            U256 m = U256::From(mant);
            MulPow10(m, -power);
            if (!m.FitsMantissa()) {
                throw DecimalOverflow("Value was either too large or too small for a Decimal.");
            }
            return Make(m.Low128(), 0, negative);
        }
        // Strips at most `power` zeros, so the scale cannot go negative and zeros of the integer
        // part stay.
        int maxStrip = power < digits - 1 ? power : digits - 1;
        while (maxStrip > 0 && mant % 10 == 0) {
            mant /= 10;
            --power;
            --maxStrip;
        }
        return Make(mant, power, negative);
    }
};

Decimal Decimal::FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative,
                           int scale) {
    if (scale < 0 || scale > kMaxScale) {
        throw std::invalid_argument("Decimal's scale value must be between 0 and 28, inclusive.");
    }
    U128 mag = (static_cast<U128>(hi) << 64) | (static_cast<U128>(mid) << 32) | lo;
    return DecimalMath::Make(mag, scale, negative);
}

Decimal Decimal::FromFloat(float value) {
    return DecimalMath::FromBinary(value, true);
}

Decimal Decimal::FromDouble(double value) {
    return DecimalMath::FromBinary(value, false);
}

Decimal Decimal::MaxValue() {
    return FromParts(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 0);
}

Decimal Decimal::MinValue() {
    return FromParts(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true, 0);
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    U256 m;
    int scale = 0;
    int significant = 0;
    bool anyDigit = false;
    bool droppedNonZero = false;
    auto takeDigit = [&](int digit, bool fraction) {
        anyDigit = true;
        // Leading zeros do not use up the 60 digits kept, but after the point they still move the
        // scale: "0.05" is 5 at scale 2.
        if (significant == 0 && digit == 0) {
            if (fraction) {
                ++scale;
            }
            return;
        }
        if (significant >= 60) {
            // Beyond any representable precision: integer digits still count, fraction
            // digits only matter for rounding.
            if (fraction) {
                droppedNonZero = droppedNonZero || digit != 0;
            } else {
                --scale;
            }
            return;
        }
        m.MulSmall(10);
        m.AddSmall(static_cast<std::uint64_t>(digit));
        ++significant;
        if (fraction) {
            ++scale;
        }
    };
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        takeDigit(text[i] - '0', false);
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            takeDigit(text[i] - '0', true);
            ++i;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            expNegative = text[i] == '-';
            ++i;
        }
        if (i >= text.size()) {
            return std::nullopt;
        }
        int exponent = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Stops growing beyond five digits, so a long exponent cannot overflow the int. The
            // remaining digits are still consumed to reach the end of the text.
            if (exponent < 10000) {
                exponent = exponent * 10 + (text[i] - '0');
            }
            ++i;
        }
        scale += expNegative ? exponent : -exponent;
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    if (droppedNonZero) {
        // A tail beyond 60 digits only breaks a tie in the rounding below.
        m.MulSmall(10);
        m.AddSmall(1);
        ++scale;
    }
    if (scale < 0) {
        if (m.IsZero()) {
            return Decimal();
        }
        if (scale < -40 || !MulPow10(m, -scale) || !m.FitsMantissa()) {
            throw DecimalOverflow("Value was either too large or too small for a Decimal.");
        }
        scale = 0;
    }
    // m has at most 61 digits, so such a value is far below half of 10^-28 and becomes zero
    // without Finish dividing digit by digit.
    if (scale > 200) {
        return DecimalMath::Make(0, kMaxScale, false);
    }
    return DecimalMath::Finish(m, scale, negative);
}

std::string Decimal::ToString() const {
    U128 mag = DecimalMath::Mag(*this);
    char buffer[64];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + static_cast<int>(mag % 10));
        mag /= 10;
    } while (mag != 0);
    // Digits are stored lowest first. Padding to one more than the scale ensures a digit before
    // the point: 5 at scale 3 becomes "5000", which is written backwards as "0.005".
    while (n <= scale_) {
        buffer[n++] = '0';
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(n) + 2);
    if (negative_ && !IsZero()) {
        out.push_back('-');
    }
    for (int k = n - 1; k >= 0; --k) {
        out.push_back(buffer[k]);
        // The digit at k == scale_ is the units digit; the point follows it unless there are no
        // decimals. Trailing zeros are kept, so 2.50 prints as "2.50".
        if (k == scale_ && k != 0) {
            out.push_back('.');
        }
    }
    return out;
}

double Decimal::ToDouble() const {
    // Goes through the text so that from_chars picks the nearest double in one rounding; dividing
    // the mantissa by a power of ten as doubles could round more than once.
    std::string text = ToString();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

float Decimal::ToFloat() const {
    return static_cast<float>(ToDouble());
}

std::int64_t Decimal::ToInt64() const {
    Decimal t = Truncate(*this);
    U128 mag = DecimalMath::Mag(t);
    if (t.negative_) {
        // The negative side reaches one further, to -2^63. The negation below is unsigned because
        // +2^63 does not fit a signed 64-bit integer.
        if (mag > (static_cast<U128>(1) << 63)) {
            throw DecimalOverflow("Value was either too large or too small for an Int64.");
        }
        return static_cast<std::int64_t>(~static_cast<std::uint64_t>(mag) + 1);
    }
    if (mag > static_cast<U128>(INT64_MAX)) {
        throw DecimalOverflow("Value was either too large or too small for an Int64.");
    }
    return static_cast<std::int64_t>(mag);
}

std::int32_t Decimal::ToInt32() const {
    Decimal t = Truncate(*this);
    U128 mag = DecimalMath::Mag(t);
    if ((t.negative_ && mag > 2147483648u) || (!t.negative_ && mag > 2147483647u)) {
        throw DecimalOverflow("Value was either too large or too small for an Int32.");
    }
    auto v = static_cast<std::int64_t>(mag);
    return static_cast<std::int32_t>(t.negative_ ? -v : v);
}

Decimal Decimal::Truncate(Decimal value) {
    return DecimalMath::Round(value, 0, Rounding::Truncate);
}

Decimal Decimal::RoundHalfEven(Decimal value, int decimals) {
    return DecimalMath::Round(value, decimals, Rounding::HalfEven);
}

Decimal Decimal::RoundHalfAwayFromZero(Decimal value, int decimals) {
    return DecimalMath::Round(value, decimals, Rounding::HalfAway);
}

Decimal Decimal::Floor(Decimal value) {
    Decimal t = Truncate(value);
    // Truncation moves toward zero, so only a negative value with a fraction needs the extra step.
    // The sign is taken from the input, since truncating -0.5 gives a 0 without a sign that must
    // still go down to -1.
    if (value.negative_ && t != value) {
        return t - Decimal(1);
    }
    return t;
}

Decimal Decimal::Ceiling(Decimal value) {
    Decimal t = Truncate(value);
    if (!value.negative_ && t != value) {
        return t + Decimal(1);
    }
    return t;
}

Decimal Decimal::Abs(Decimal value) {
    value.negative_ = false;
    return value;
}

Decimal Decimal::operator-() const {
    Decimal r = *this;
    r.negative_ = !negative_ && !IsZero();
    return r;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return DecimalMath::AddSub(a, b, false);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return DecimalMath::AddSub(a, b, true);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    return DecimalMath::Mul(a, b);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    return DecimalMath::Div(a, b);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    return DecimalMath::Compare(a, b);
}

}  // namespace Quarn::Framework
