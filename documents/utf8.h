// UTF-8 read one character at a time, for the texts of cells and files
// quoted in messages and documents: whatever bytes they hold.
#ifndef GAUSS_DOCUMENTS_UTF8_H
#define GAUSS_DOCUMENTS_UTF8_H

#include <cstddef>
#include <string_view>

namespace gauss {

// One character at the front of a text: its code point and length; for a
// byte that starts no valid character (a stray continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF, cut off) valid is false and
// size 1, so that the byte counts as a character of its own.
struct Utf8Char {
    char32_t code;
    std::size_t size;
    bool valid;
};

inline Utf8Char utf8At(std::string_view text, std::size_t i) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t size;
    char32_t code, least;
    if (lead >= 0xC2 && lead <= 0xDF) size = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) size = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) size = 4, code = lead & 0x07, least = 0x10000;
    else return {lead, 1, false};
    if (text.size() - i < size) return {lead, 1, false};
    for (std::size_t k = 1; k < size; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) return {lead, 1, false};
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {lead, 1, false};
    return {code, size, true};
}

// How many characters text holds, a stray byte counting as one.
std::size_t utf8Count(std::string_view text) noexcept;

// The bytes of text's first count characters (all of it when it has fewer).
std::size_t utf8Prefix(std::string_view text, std::size_t count) noexcept;

} // namespace gauss

#endif // GAUSS_DOCUMENTS_UTF8_H
