// Loads of short texts in whole vector registers: a text of a few characters
// is read, compared or copied without a loop over its characters.
//
// A load of W bytes at a text of n < W bytes reads W - n bytes past its end.
// Why that cannot fault, step by step:
// 1. The hardware grants or refuses reads a whole page at a time: within one
//    page, every byte is readable or none is.
// 2. Pages on x86-64 are 4096 bytes (kSmallestPage) or larger (2 MiB, 1 GiB),
//    each aligned to its size, so an aligned block of 4096 bytes never
//    straddles two pages.
// 3. The text's first byte is readable, as n >= 1. When the W bytes from p on
//    stay inside p's aligned 4096-byte block (withinPage<W>), they lie in the
//    first byte's page and are readable too.
// 4. Otherwise the load is made only when n >= W, all of it inside the text;
//    a shorter text near a block's end is copied to a buffer of W bytes first.
// The bytes past the text are whatever lies there: callers mask them off by n.
// The sanitizers check each byte against its object, and would report the
// bytes past the text; under them the loads always go through the copy.
#ifndef GAUSS_NUMBERS_SHORTLOAD_H
#define GAUSS_NUMBERS_SHORTLOAD_H

#include "numbers/extended.h" // GAUSS_ASSUME_RANGE

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define GAUSS_NO_OVERREAD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define GAUSS_NO_OVERREAD 1
#endif
#endif

namespace gauss {

// The smallest page on x86-64: memory is protected in aligned units of at
// least this many bytes.
inline constexpr std::size_t kSmallestPage = 4096;

// Returns whether the Size bytes from p on lie in p's aligned kSmallestPage
// block, and so in p's page: reading them cannot fault when p is readable.
template <std::size_t Size>
[[gnu::always_inline]] inline bool withinPage(const void *p) {
    static_assert(Size >= 1 && Size <= kSmallestPage);
    return (reinterpret_cast<std::uintptr_t>(p) & (kSmallestPage - 1)) <= kSmallestPage - Size;
}

namespace detail {
// Returns the 16 bytes at p, which the caller has shown readable. Through asm:
// what lies past a text is no object the compiler knows of.
[[gnu::always_inline]] inline __m128i load16(const char *p) {
    __m128i bytes;
    __asm__("movdqu %1, %0" : "=x"(bytes) : "m"(*reinterpret_cast<const char(*)[16]>(p)));
    return bytes;
}
} // namespace detail

// Returns the 16 bytes from p on, for a text of n >= 1 readable bytes at p;
// the bytes from p + n on are unspecified.
[[gnu::always_inline]] inline __m128i loadShort16(const void *p, std::size_t n) {
    GAUSS_ASSUME_RANGE(p != nullptr && n >= 1);
#ifndef GAUSS_NO_OVERREAD
    if (n >= 16 || withinPage<16>(p)) return detail::load16(static_cast<const char *>(p));
#endif
    alignas(16) char copy[16] = {};
    std::memcpy(copy, p, n < 16 ? n : 16);
    return _mm_load_si128(reinterpret_cast<const __m128i *>(copy));
}

// The 16 * Count bytes from p on, 16 to a register, the first 16 in part[0].
template <std::size_t Count>
struct ShortBytes {
    __m128i part[Count];
};

// Returns the 16 * Count bytes from p on, for a text of n >= 1 readable bytes
// at p; the bytes from p + n on are unspecified. One page test for all Count
// registers: the grids' texts of up to 32 characters take one branch.
template <std::size_t Count>
[[gnu::always_inline]] inline ShortBytes<Count> loadShort(const void *p, std::size_t n) {
    static_assert(Count >= 1);
    GAUSS_ASSUME_RANGE(p != nullptr && n >= 1);
    constexpr std::size_t kSize = 16 * Count;
    const char *const bytes = static_cast<const char *>(p);
#ifndef GAUSS_NO_OVERREAD
    if (n >= kSize || withinPage<kSize>(p)) {
        // Each part straight into its register: a loop over part[i] would make
        // the compiler keep them in memory.
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return ShortBytes<Count>{{detail::load16(bytes + 16 * I)...}};
        }(std::make_index_sequence<Count>());
    }
#endif
    alignas(16) char copy[kSize] = {};
    std::memcpy(copy, bytes, n < kSize ? n : kSize);
    ShortBytes<Count> loaded;
    for (std::size_t i = 0; i < Count; ++i)
        loaded.part[i] = _mm_load_si128(reinterpret_cast<const __m128i *>(copy + 16 * i));
    return loaded;
}

} // namespace gauss

#endif // GAUSS_NUMBERS_SHORTLOAD_H
