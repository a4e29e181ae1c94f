// The one seam between the solver's UTF-8 texts and the grids' QStrings, for
// the cells a pass reads and writes by the thousand. ASCII texts of up to 32
// characters, which is what numbers are, are checked, compared and converted
// a whole text at a time, inline in the row loops that call them; anything
// else takes the long way in utf8text.cpp.
#ifndef GAUSS_UI_UTF8TEXT_H
#define GAUSS_UI_UTF8TEXT_H

#include "numbers/shortload.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <string>
#include <string_view>

namespace gauss {

// Sets out to the UTF-8 of text, reusing out's storage; writes nothing past
// out's new size.
inline void assignUtf8(std::string &out, const QString &text);

// Stores the UTF-8 text into target unless target already holds it; returns
// whether target changed. ASCII goes straight into target's own storage when
// that is unshared and large enough, so a grid rewritten with texts of the
// same lengths allocates nothing.
inline bool assignUtf8(QString &target, std::string_view text);

namespace utf8text {

// Texts of 1 to kShortText characters take the register paths below.
inline constexpr std::size_t kShortText = 32;

// The long ways, for any text: what assignUtf8 does.
void assignUtf8Long(std::string &out, const QString &text);
bool assignUtf8Long(QString &target, std::string_view text);

// Stores ASCII text into target, which does not hold it: in place when
// target's storage is unshared and large enough.
void storeAscii(QString &target, std::string_view text);

// Returns the bits of the first length lanes of a 64-lane mask, 1 <= length <= 64.
[[gnu::always_inline]] inline std::uint64_t firstLanes(std::size_t length) {
    return ~std::uint64_t{0} >> (64 - length);
}

// Copies n bytes, 1 <= n <= 16, in one move or two overlapping ones of the widest size
// that fits: no call, no loop, and not a byte past to + n.
[[gnu::always_inline]] inline void copyShort(char *to, const char *from, std::size_t n) {
    if (n == 16) {
        std::memcpy(to, from, 16);
        return;
    }
    const auto move = [&](auto word) {
        constexpr std::size_t size = sizeof word;
        std::memcpy(&word, from, size);
        std::memcpy(to, &word, size);
        std::memcpy(&word, from + n - size, size);
        std::memcpy(to + n - size, &word, size);
    };
    if (n >= 8) move(std::uint64_t{});
    else if (n >= 4) move(std::uint32_t{});
    else if (n >= 2) move(std::uint16_t{});
    else to[0] = from[0];
}

// Returns whether stored, as long as the ASCII text in narrow (1 to 32
// characters), holds the same characters: all compared at once.
[[gnu::always_inline]] inline bool holdsShortAscii(const QString &stored, const ShortBytes<2> &narrow,
                                                   std::size_t length) {
    const auto old = loadShort<4>(stored.constData(), 2 * length);
    const __m128i zero = _mm_setzero_si128();
    const auto same = [](__m128i wide, __m128i widened) {
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(wide, widened)));
    };
    const std::uint64_t lanes = same(old.part[0], _mm_unpacklo_epi8(narrow.part[0], zero)) |
                                same(old.part[1], _mm_unpackhi_epi8(narrow.part[0], zero)) << 16 |
                                std::uint64_t(same(old.part[2], _mm_unpacklo_epi8(narrow.part[1], zero))) << 32 |
                                std::uint64_t(same(old.part[3], _mm_unpackhi_epi8(narrow.part[1], zero))) << 48;
    // Two bits a character: the bits below 2 * length, or all 64 at 32 characters.
    return (~lanes & firstLanes(2 * length)) == 0;
}

} // namespace utf8text

[[gnu::always_inline]] inline void assignUtf8(std::string &out, const QString &text) {
    using namespace utf8text;
    const auto length = std::size_t(text.size());
    if (length - 1 < kShortText) {
        // Most cells: all characters narrowed at once. The packing saturates as
        // signed: from U+8000 on a character would come out as 0, so the ASCII
        // test looks at the characters themselves. Adding 0x7F80 with unsigned
        // saturation sets the top bit of exactly those from U+0080 on, and the
        // signed packing keeps that bit, one byte a character.
        const auto wide = loadShort<4>(text.constData(), 2 * length);
        const __m128i flag = _mm_set1_epi16(0x7F80);
        const auto nonAscii = [&](__m128i a, __m128i b) {
            return unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_adds_epu16(a, flag), _mm_adds_epu16(b, flag))));
        };
        const std::uint64_t high =
            nonAscii(wide.part[0], wide.part[1]) | std::uint64_t(nonAscii(wide.part[2], wide.part[3])) << 16;
        if ((high & firstLanes(length)) == 0) {
            // Whole registers go to a buffer of our own; the string takes only its
            // length of them, so nothing lands past its size. Each copy reads
            // within one of the two stores, which the processor then forwards.
            alignas(16) char narrow[kShortText];
            _mm_store_si128(reinterpret_cast<__m128i *>(narrow), _mm_packus_epi16(wide.part[0], wide.part[1]));
            _mm_store_si128(reinterpret_cast<__m128i *>(narrow + 16), _mm_packus_epi16(wide.part[2], wide.part[3]));
            out.resize(length);
            char *to = out.data();
            if (length > 16) {
                std::memcpy(to, narrow, 16);
                copyShort(to + 16, narrow + 16, length - 16);
            } else {
                copyShort(to, narrow, length);
            }
            return;
        }
    }
    assignUtf8Long(out, text);
}

[[gnu::always_inline]] inline bool assignUtf8(QString &target, std::string_view text) {
    using namespace utf8text;
    const auto length = text.size();
    if (length - 1 < kShortText) {
        // Most cells of a repeated pass already hold their text: a short text is
        // checked and compared in a few registers.
        const auto narrow = loadShort<2>(text.data(), length);
        const std::uint64_t high =
            unsigned(_mm_movemask_epi8(narrow.part[0])) | unsigned(_mm_movemask_epi8(narrow.part[1])) << 16;
        if ((high & firstLanes(length)) == 0) {
            if (std::size_t(target.size()) == length && holdsShortAscii(target, narrow, length)) return false;
            storeAscii(target, text);
            return true;
        }
    }
    return assignUtf8Long(target, text);
}

} // namespace gauss

#endif // GAUSS_UI_UTF8TEXT_H
