// The x87 80-bit extended format and the x87 control and status words: the
// one place that knows their bit layouts and the only inline assembly that
// reads or loads them.
#ifndef GAUSS_NUMBERS_EXTENDED_H
#define GAUSS_NUMBERS_EXTENDED_H

#include <bit>
#include <cstdint>

// Checks a helper's verified input range in checked builds (Debug, sanitizers,
// fuzzing); costs nothing in the others.
#ifdef GAUSS_CHECKED_ACCESS
#define GAUSS_ASSUME_RANGE(condition) ((condition) ? void(0) : __builtin_trap())
#else
#define GAUSS_ASSUME_RANGE(condition) void(0)
#endif

namespace gauss {

// --- The format -------------------------------------------------------------

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF; // all ones: infinities and NaNs
// Unbiased exponent of the smallest normal value; denormals share it, stored as 0.
inline constexpr int kMinNormalExponent = 1 - kExponentBias;
inline constexpr int kMaxExponent = kExponentBias;

// An extended value as its two fields, in the order they are written in hex.
struct ExtendedBits {
    std::uint16_t signAndExponent;
    std::uint64_t significand;
    bool operator==(const ExtendedBits &) const = default;
};

namespace detail {
// The value as it lies in memory; the padding bytes carry nothing.
struct ExtendedLayout {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    unsigned char padding[sizeof(long double) - 10];
};
static_assert(sizeof(ExtendedLayout) == sizeof(long double));
} // namespace detail

// Returns the fields of x.
inline ExtendedBits bitsOf(long double x) noexcept {
    const auto layout = std::bit_cast<detail::ExtendedLayout>(x);
    return {layout.signAndExponent, layout.significand};
}

// Returns the extended value with these fields; constexpr for the build-time tables.
constexpr long double extended(std::uint16_t signAndExponent, std::uint64_t significand) noexcept {
    return std::bit_cast<long double>(detail::ExtendedLayout{significand, signAndExponent, {}});
}

// A positive extended value as significand * 2^(exponent - 63), the
// significand's top bit set.
struct ExtendedParts {
    std::uint64_t significand;
    int exponent;
};

// Returns the parts truncated + up, truncated a significand cut to 64 bits
// and up 1 when it rounds up, else 0. All ones rounded up carry out of the
// 64 bits: the result is then 2^63 with the next exponent. The one ending of
// every step that rounds a wider result to 64 bits.
constexpr ExtendedParts roundedParts(std::uint64_t truncated, std::uint64_t up, int exponent) noexcept {
    const std::uint64_t m = truncated + up;
    if (m == 0) return {std::uint64_t{1} << 63, exponent + 1}; // rare: a plain branch
    return {m, exponent};
}

// Returns the magnitude of a finite value with a non-zero significand as
// normalised parts, whatever its encoding: denormals, pseudo-denormals and
// unnormals stand for m * 2^(e - 63) like any other value.
inline ExtendedParts magnitudeParts(ExtendedBits bits) noexcept {
    GAUSS_ASSUME_RANGE(bits.significand != 0 && (bits.signAndExponent & kExponentMask) != kExponentMask);
    const int biased = bits.signAndExponent & kExponentMask;
    const int zeros = std::countl_zero(bits.significand);
    return {bits.significand << zeros, (biased == 0 ? 1 : biased) - kExponentBias - zeros};
}

// Returns the extended value of normal parts with that sign bit (0 or kSignBit).
inline long double extendedFromNormalParts(ExtendedParts parts, std::uint16_t sign = 0) noexcept {
    GAUSS_ASSUME_RANGE(parts.exponent >= kMinNormalExponent && parts.exponent <= kMaxExponent);
    return extended(static_cast<std::uint16_t>((parts.exponent + kExponentBias) | sign), parts.significand);
}

// Scale factors beyond this only ever give zero or infinity for an extended
// value: a text whose power of ten is at most -(kMaxScale + 1) reads as zero.
inline constexpr int kMaxScale = 5119;
inline constexpr int kZeroScale = -(kMaxScale + 1);

// --- The x87 control and status words ----------------------------------------

// Control word: exception masks, precision and rounding control, infinity control.
inline constexpr std::uint16_t kX87ExceptionMasks = 0x003F;
inline constexpr std::uint16_t kX87PrecisionControl = 0x0300;
inline constexpr std::uint16_t kX87RoundingControl = 0x0C00;
inline constexpr std::uint16_t kX87InfinityControl = 0x1000; // ignored by the FPU since the 387
// The bits that decide the results of arithmetic.
inline constexpr std::uint16_t kX87ArithmeticBits = kX87ExceptionMasks | kX87PrecisionControl | kX87RoundingControl;
// Every defined bit: what a caller may have set and expects back.
inline constexpr std::uint16_t kX87ModeBits = kX87ArithmeticBits | kX87InfinityControl;

// The program's mode: all exceptions masked, 64-bit significand, round to
// nearest (bit 6 is reserved and reads as set).
inline constexpr std::uint16_t kX87ControlWord = 0x037F;

// Status word: the six sticky exception flags.
inline constexpr std::uint16_t kX87ExceptionFlags = 0x003F;

// The memory clobbers keep the compiler's own floating-point code on its side
// of every read, load and clear.
inline std::uint16_t x87ControlWord() noexcept {
    std::uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

inline void setX87ControlWord(std::uint16_t word) noexcept { __asm__ volatile("fldcw %0" : : "m"(word) : "memory"); }

inline std::uint16_t x87StatusWord() noexcept {
    std::uint16_t word;
    __asm__ volatile("fnstsw %0" : "=a"(word) : : "memory");
    return word;
}

inline void clearX87Flags() noexcept { __asm__ volatile("fnclex" : : : "memory"); }

// Clears the flags once value's arithmetic is done: value passes through st(0)
// here, so nothing that computes it can move past the clear.
inline void clearX87FlagsAfter(long double &value) noexcept { __asm__ volatile("fnclex" : "+t"(value) : : "memory"); }

} // namespace gauss

#endif // GAUSS_NUMBERS_EXTENDED_H
