// The lab's three kinds of arithmetic, as the engine in labpass.cpp uses
// them: reading a cell, the elimination's row operations, the back pass's
// terms, exact comparisons and texts. Internal to the solver.
#ifndef GAUSS_LAB_ARITH_H
#define GAUSS_LAB_ARITH_H

#include "numbers/errors.h"
#include "lab/decimal.h"
#include "lab/text.h"
#include "numbers/numtext.h"
#include "solver/passsupport.h"
#include "solver/rowops.h"

#include <bit>
#include <emmintrin.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace gauss::lab {

// The faults of a quotient with a zero divisor: 0/0 is invalid, the rest divide by zero.
[[noreturn]] inline void throwZeroDivisor(bool dividendIsZero) {
    if (dividendIsZero) throw EInvalidOp();
    throw EZeroDivide();
}

// x87: the forward and back passes' own arithmetic and texts. Elements are
// doubles, every intermediate extended.
class X87Arithmetic {
public:
    using Value = double;
    using Multiplier = long double;
    using Sum = long double;
    using Bound = long double;

    // The global separator is copied once, here. Texts going in and out are swapped only when the
    // two separators differ, and an existing object keeps the pair it was built with.
    explicit X87Arithmetic(char separator) : separator_(separator), global_(decimalSeparator()) {}

    double read(std::string_view text) const {
        long double value;
        if (separator_ == global_) {
            value = TextToReal(text);
        } else {
            try {
                value = TextToReal(swapSeparators(text, separator_, global_));
            } catch (const EConvertError &) {
                // Raised again with the caller's own text in place of the swapped one.
                throwConvertError(text, "floating point value");
            }
        }
        double element;
        gauss::detail::store(element, value);
        return element;
    }
    static bool isZero(double v) { return v == 0.0; }
    static double zero() { return 0.0; }
    // The cast widens a before the division, so the multiplier stays extended and is not first
    // rounded to a double.
    long double quotient(double a, double b) const { return static_cast<long double>(a) / b; }

    static Bound bound(const double *row, int count) { return gauss::detail::largestMagnitude(row, count); }
    // t[c] := t[c] - m * s[c] for c from `from` below count; returns the first
    // column not stored (count when all were).
    int subtractRow(double *t, const double *s, long double m, int from, int count, Bound &bt, Bound bs) const {
        // No updated column can exceed the bound of t plus |m| times the bound of s: with bt = 10,
        // m = -2 and bs = 3, reach is 16. One comparison thus covers the whole row, and a NaN
        // reach fails it and takes the checked path.
        const long double reach = bt + std::fabs(m) * bs;
        if (reach < gauss::detail::kSafeBound) {
            gauss::detail::subtractRow(t + from, s + from, m, count - from);
            // An upper bound, not the true maximum: it saves a scan of the row and can only grow
            // from one update to the next. Columns before `from` are covered too, since reach is
            // never below the old bt.
            bt = reach;
            return count;
        }
        // The checked routine counts from its own first column, so `from` is added back to give a
        // column of the whole row.
        const int stored = from + gauss::detail::subtractRowChecked(t + from, s + from, m, count - from);
        // The rescan replaces the accumulated bound by the row's real maximum, so that later
        // updates can take the quick path again.
        bt = gauss::detail::largestMagnitude(t, count);
        return stored;
    }
    int divideRow(double *t, double d, int count) const {
        if (gauss::detail::largestMagnitude(t, count) / std::fabs(static_cast<long double>(d)) < gauss::detail::kSafeBound) {
            gauss::detail::divideRow(t, d, count);
            return count;
        }
        return gauss::detail::divideRowChecked(t, d, count);
    }
    bool backTerm(double &x, double a, double y) const {
        // x is written only once the new value proves finite; on false it still holds the old one.
        const double value = gauss::detail::backTermValue(x, a, y);
        if (!std::isfinite(value)) return false;
        x = value;
        return true;
    }
    // The textbook's back substitution: the sum held extended, x_i stored as a double.
    Sum product(double a, double x) const { return static_cast<long double>(a) * x; }
    Sum addProduct(Sum s, double a, double x) const { return s + static_cast<long double>(a) * x; }
    double finish(double b, Sum s, bool hasSum, double d) const {
        // Without a sum, s is not read at all and b is the dividend as it stands.
        const long double difference = hasSum ? static_cast<long double>(b) - s : static_cast<long double>(b);
        // Tested after the subtraction because the dividend decides which of the two errors is
        // thrown.
        if (d == 0.0) throwZeroDivisor(difference == 0);
        double x;
        gauss::detail::store(x, difference / d);
        return x;
    }

    static int compareMagnitude(double a, double b) {
        const double x = std::fabs(a), y = std::fabs(b);
        return (x > y) - (x < y);
    }
    // Defined after the class, since it calls compareDoubleProducts, which comes further down.
    static int compareProducts(double a, double b, double c, double d);

    std::string text(double v) const { return own(RealToText(v)); }
    std::size_t writeText(double v, char *out) const {
        const std::size_t length = doubleToText(v, out);
        // Both separators are single characters, so replacing them in place leaves the length as
        // it was.
        if (separator_ != global_)
            for (std::size_t i = 0; i < length; ++i)
                if (out[i] == global_) out[i] = separator_;
        return length;
    }
    std::string multiplierText(long double m) const { return own(RealToText(m)); }

private:
    // The opposite direction to read: from the global separator to this object's.
    std::string own(std::string_view text) const {
        return separator_ == global_ ? std::string(text) : swapSeparators(text, global_, separator_);
    }
    char separator_;
    char global_;
};

// Sign of |a| * |b| - |c| * |d| for finite doubles, exactly: each product of
// two 53-bit significands is whole in 128 bits.
inline int compareDoubleProducts(double a, double b, double c, double d) {
    // The magnitude is m * 2^e, with m below 2^53.
    struct Parts {
        std::uint64_t m;
        int e;
    };
    const auto parts = [](double v) {
        // Clearing the sign bit leaves the magnitude, and the shift by 52 then yields the biased
        // exponent alone.
        const auto bits = std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t{1} << 63);
        const int biased = int(bits >> 52);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        // Zero and the subnormals have no implicit leading bit and share one fixed exponent.
        if (biased == 0) return Parts{fraction, -1074};
        // For 1.0 the biased exponent is 1023, giving m = 2^52 and e = -52.
        return Parts{fraction | (std::uint64_t{1} << 52), biased - 1075};
    };
    const Parts pa = parts(a), pb = parts(b), pc = parts(c), pd = parts(d);
    u128 left = u128(pa.m) * pb.m, right = u128(pc.m) * pd.m;
    // Zeros must leave here: the bit count below is undefined for 0, and so would be the shift by
    // 128 that a length of 0 leads to.
    if (left == 0 || right == 0) return (left != 0) - (right != 0);
    const auto length = [](u128 x) {
        const auto high = std::uint64_t(x >> 64);
        return high ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(std::uint64_t(x));
    };
    const int leftLength = length(left), rightLength = length(right);
    // A product lies in [2^(top-1), 2^top), so unequal tops settle the order. 1.5 * 1.5 against 1
    // * 1 gives lengths 106 and 105 with exponents of -104 each, hence tops 2 and 1, and the
    // answer 1.
    const int leftTop = leftLength + pa.e + pb.e, rightTop = rightLength + pc.e + pd.e;
    if (leftTop != rightTop) return leftTop > rightTop ? 1 : -1;
    // With equal tops, moving each leading bit to bit 127 brings both products to the same scale.
    // No bit is lost, so the integer comparison is exact.
    left <<= 128 - leftLength;
    right <<= 128 - rightLength;
    return (left > right) - (left < right);
}

inline int X87Arithmetic::compareProducts(double a, double b, double c, double d) {
    return compareDoubleProducts(a, b, c, d);
}

// IEEE binary64 or binary32 throughout, every operation rounded on its own.
// Built without contraction, and on x86-64 double and float arithmetic is
// SSE's, in the type itself.
template <class T>
class BinaryArithmetic {
public:
    using Value = T;
    using Multiplier = T;
    using Sum = T;
    using Bound = double;

    explicit BinaryArithmetic(char separator) : separator_(separator) {}

    T read(std::string_view text) const {
        if constexpr (std::is_same_v<T, double>) return readDouble(text, separator_);
        else return readFloat(text, separator_);
    }
    static bool isZero(T v) { return v == 0; }
    static T zero() { return T(0); }
    // Infinity and NaN alike become EOverflow. The row operations and backTerm do not use this;
    // they report a non-finite result through their return value.
    static T checked(T v) {
        if (!std::isfinite(v)) throw EOverflow();
        return v;
    }
    T quotient(T a, T b) const { return checked(a / b); }

    static Bound bound(const T *row, int count) {
        T largest = 0;
        for (int c = 0; c < count; ++c) {
            const T magnitude = std::fabs(row[c]);
            largest = magnitude > largest ? magnitude : largest;
        }
        return largest;
    }
    // Below this no result can round past the largest value: the bounds gain
    // at most a few units in the last place per update.
    static constexpr double kSafe = double(std::numeric_limits<T>::max()) / 4;

    // t and s are two rows of the matrix, never the same.
    int subtractRow(T *__restrict t, const T *__restrict s, T m, int from, int count, Bound &bt, Bound bs) const {
        // Computed in double even for float rows, so the bound itself can pass the float range.
        // For float kSafe is about 8.5e37: bt = 6e37, m = 2 and bs = 2e37 give 1e38, and the row
        // goes through the checked loop.
        const double reach = bt + std::fabs(double(m)) * bs;
        if (reach < kSafe) {
            int c = from;
            // SSE2, several columns to an instruction: each lane rounds its
            // product and its difference on its own, as the scalar code does.
            if constexpr (std::is_same_v<T, double>) {
                const __m128d factor = _mm_set1_pd(m);
                // Unaligned loads and stores, because `from` may be any column.
                for (; c + 2 <= count; c += 2)
                    _mm_storeu_pd(t + c, _mm_sub_pd(_mm_loadu_pd(t + c), _mm_mul_pd(factor, _mm_loadu_pd(s + c))));
            } else {
                const __m128 factor = _mm_set1_ps(m);
                for (; c + 4 <= count; c += 4)
                    _mm_storeu_ps(t + c, _mm_sub_ps(_mm_loadu_ps(t + c), _mm_mul_ps(factor, _mm_loadu_ps(s + c))));
            }
            // Takes the columns left over by the vector loop. For floats with from = 1 and count =
            // 8, one instruction handles columns 1 to 4 and this loop 5 to 7.
            for (; c < count; ++c) {
                const T product = m * s[c];
                t[c] = t[c] - product;
            }
            bt = reach;
            return count;
        }
        int c = from;
        for (; c < count; ++c) {
            const T product = m * s[c];
            const T value = t[c] - product;
            // Leaves before the store: column c keeps its old value, while those from `from` up to
            // c are already updated.
            if (!std::isfinite(value)) break;
            t[c] = value;
        }
        // Rescanned even after a break, so bt describes the partly updated row as it now stands.
        bt = bound(t, count);
        return c;
    }
    int divideRow(T *t, T d, int count) const {
        // The largest magnitude over |d| bounds every quotient. A zero d makes this infinite or
        // NaN, which fails the test and leads to the checked loop.
        if (bound(t, count) / std::fabs(double(d)) < kSafe) {
            for (int c = 0; c < count; ++c) t[c] = t[c] / d;
            return count;
        }
        for (int c = 0; c < count; ++c) {
            const T value = t[c] / d;
            if (!std::isfinite(value)) return c;
            t[c] = value;
        }
        return count;
    }
    bool backTerm(T &x, T a, T y) const {
        const T product = a * y;
        const T value = x - product;
        if (!std::isfinite(value)) return false;
        x = value;
        return true;
    }
    Sum product(T a, T x) const { return checked(a * x); }
    // Product and sum are checked separately, and either one throws, unlike backTerm, which
    // returns false.
    Sum addProduct(Sum s, T a, T x) const { return checked(s + checked(a * x)); }
    T finish(T b, Sum s, bool hasSum, T d) const {
        const T difference = hasSum ? checked(b - s) : b;
        if (d == 0) throwZeroDivisor(difference == 0);
        return checked(difference / d);
    }

    static int compareMagnitude(T a, T b) {
        const T x = std::fabs(a), y = std::fabs(b);
        return (x > y) - (x < y);
    }
    static int compareProducts(T a, T b, T c, T d) {
        if constexpr (std::is_same_v<T, float>) {
            // A product of two floats is exact in a double, range included.
            const double left = std::fabs(double(a) * double(b)), right = std::fabs(double(c) * double(d));
            return (left > right) - (left < right);
        } else {
            return compareDoubleProducts(a, b, c, d);
        }
    }

    std::string text(T v) const { return binaryText(v, separator_); }
    std::size_t writeText(T v, char *out) const { return writeBinaryText(v, separator_, out); }
    std::string multiplierText(T m) const { return binaryText(m, separator_); }

private:
    char separator_;
};

// K significant decimal digits.
class DecimalArithmetic {
public:
    using Value = Dec;
    using Multiplier = Dec;
    using Sum = Dec;
    // Empty: overflow shows as an exception from DecFormat, so there is no magnitude to track. The
    // type and bound() keep the calls in the same form as in the other two classes.
    struct Bound {};

    // The row routine is chosen once, with the same digits and chop as format_, so both round
    // alike.
    DecimalArithmetic(char separator, int digits, bool chop)
        : separator_(separator), format_(digits, chop), subtractRow_(decSubtractRow(digits, chop)) {}

    Dec read(std::string_view text) const { return readDec(text, separator_, format_); }
    static bool isZero(const Dec &v) { return v.significand == 0; }
    static Dec zero() { return {}; }
    // b must not be zero; divide leaves that to its caller and nothing is tested here.
    Dec quotient(Dec a, Dec b) const { return format_.divide(a, b); }

    static Bound bound(const Dec *, int) { return {}; }
    int subtractRow(Dec *t, const Dec *s, Dec m, int from, int count, Bound &, Bound) const {
        return subtractRow_(t, s, m, from, count);
    }
    int divideRow(Dec *t, Dec d, int count) const {
        // Declared outside the try so that it survives the exception. If column 3 overflows, 3 is
        // returned, columns 0 to 2 are divided and t[3] is unchanged, as the assignment never took
        // place.
        int c = 0;
        try {
            for (; c < count; ++c) t[c] = format_.divide(t[c], d);
        } catch (const EOverflow &) {
        }
        return c;
    }
    bool backTerm(Dec &x, Dec a, Dec y) const {
        try {
            // Either operation may overflow, and x is assigned only after both have succeeded.
            x = format_.subtract(x, format_.multiply(a, y));
            return true;
        } catch (const EOverflow &) {
            return false;
        }
    }
    Sum product(Dec a, Dec x) const { return format_.multiply(a, x); }
    Sum addProduct(Sum s, Dec a, Dec x) const { return format_.add(s, format_.multiply(a, x)); }
    Dec finish(Dec b, Sum s, bool hasSum, Dec d) const {
        const Dec difference = hasSum ? format_.subtract(b, s) : b;
        // Must come before divide, which looks at its dividend first and would return zero for
        // 0/0.
        if (d.significand == 0) throwZeroDivisor(difference.significand == 0);
        return format_.divide(difference, d);
    }

    // The lab:: is needed: the bare name would find this member and call itself without end.
    static int compareMagnitude(const Dec &a, const Dec &b) { return lab::compareMagnitude(a, b); }
    static int compareProducts(const Dec &a, const Dec &b, const Dec &c, const Dec &d) {
        return lab::compareProducts(a, b, c, d);
    }

    std::string text(const Dec &v) const { return format_.text(v, separator_); }
    std::size_t writeText(const Dec &v, char *out) const { return format_.writeText(v, separator_, out); }
    std::string multiplierText(const Dec &m) const { return format_.text(m, separator_); }

private:
    char separator_;
    DecFormat format_;
    DecSubtractRow subtractRow_;
};

} // namespace gauss::lab

#endif // GAUSS_LAB_ARITH_H
