// A text cut into the pieces a document shows one by one: characters of
// valid UTF-8 as they are, and what a reader could not see or a program
// could not read named instead.
#ifndef GAUSS_DOCUMENTS_TEXTPIECES_H
#define GAUSS_DOCUMENTS_TEXTPIECES_H

#include "documents/utf8.h"

#include <string>
#include <string_view>
#include <utility>

namespace gauss {

// One piece: its bytes and code point, and, for control characters, bytes
// that are not part of valid UTF-8 and format characters that show nothing
// or turn the text's direction, the name it is shown by ("\x7F", "\u0085",
// "\u202E" or, for a stray byte, "\xFF").
struct TextPiece {
    std::string_view bytes;
    char32_t code;
    std::string hidden;
};

// Format characters (Unicode's Cf): they show nothing, and some turn the
// order of the text after them (U+202E) or hide where a word ends.
inline bool invisibleFormat(char32_t c) noexcept {
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F}};
    if (c < 0xAD) return false;
    for (const auto &[from, to] : kRanges)
        if (c >= from && c <= to) return true;
    return false;
}

template <class Visit>
void forEachPiece(std::string_view text, Visit visit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    while (!text.empty()) {
        const Utf8Char c = utf8At(text, 0);
        const char32_t code = c.valid ? c.code : 0;
        TextPiece piece{text.substr(0, c.size), code, {}};
        if (!c.valid || code < 0x20 || code == 0x7F) {
            const auto b = static_cast<unsigned char>(text[0]);
            piece.hidden = {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
        } else if ((code >= 0x80 && code <= 0x9F) || invisibleFormat(code)) {
            const bool wide = code > 0xFFFF;
            piece.hidden = wide ? "\\U" : "\\u";
            for (int shift = wide ? 28 : 12; shift >= 0; shift -= 4) piece.hidden += kHex[(code >> shift) & 15];
        }
        visit(piece);
        text.remove_prefix(piece.bytes.size());
    }
}

} // namespace gauss

#endif // GAUSS_DOCUMENTS_TEXTPIECES_H
