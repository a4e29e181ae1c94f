// Loads of short texts in whole vector registers: a text of a few characters
// is read, compared or copied without a loop over its characters.
#ifndef GAUSS_SOLVER_SHORTLOAD_H
#define GAUSS_SOLVER_SHORTLOAD_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#if defined(__SANITIZE_ADDRESS__)
#define GAUSS_NO_OVERREAD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define GAUSS_NO_OVERREAD 1
#endif
#endif

namespace gauss {

// Returns whether the Size bytes from p on lie in p's page: reading them cannot
// fault when p itself is readable.
template <std::size_t Size>
[[gnu::always_inline]] inline bool withinPage(const void *p) {
    return (reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - Size;
}

// Returns the 16 bytes from p on; those from p + n on are unspecified. n is at
// least 1. A text shorter than 16 bytes is read past its end only inside p's
// page; under the sanitizers, which would report that, from a copy.
[[gnu::always_inline]] inline __m128i loadShort16(const void *p, std::size_t n) {
#ifndef GAUSS_NO_OVERREAD
    if (n >= 16 || withinPage<16>(p)) {
        __m128i bytes;
        // Through asm: what lies past the text is no object the compiler knows of.
        __asm__("movdqu %1, %0" : "=x"(bytes) : "m"(*static_cast<const char(*)[16]>(p)));
        return bytes;
    }
#endif
    alignas(16) char copy[16] = {};
    std::memcpy(copy, p, n < 16 ? n : 16);
    return _mm_load_si128(reinterpret_cast<const __m128i *>(copy));
}

// The 16 * Count bytes from p on, as loadShort16 reads 16, in Count registers.
template <std::size_t Count>
struct ShortBytes {
    __m128i part[Count];
};

template <std::size_t Count>
[[gnu::always_inline]] inline ShortBytes<Count> loadShort(const void *p, std::size_t n) {
    constexpr std::size_t kSize = 16 * Count;
    const char *const bytes = static_cast<const char *>(p);
    ShortBytes<Count> loaded;
#ifndef GAUSS_NO_OVERREAD
    if (n >= kSize || withinPage<kSize>(p)) {
        for (std::size_t i = 0; i < Count; ++i)
            __asm__("movdqu %1, %0" : "=x"(loaded.part[i]) : "m"(*reinterpret_cast<const char(*)[16]>(bytes + 16 * i)));
        return loaded;
    }
#endif
    alignas(16) char copy[kSize] = {};
    std::memcpy(copy, bytes, n < kSize ? n : kSize);
    for (std::size_t i = 0; i < Count; ++i)
        loaded.part[i] = _mm_load_si128(reinterpret_cast<const __m128i *>(copy + 16 * i));
    return loaded;
}

} // namespace gauss

#endif // GAUSS_SOLVER_SHORTLOAD_H
