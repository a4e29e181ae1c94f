#include "documents/messagetext.h"

#include "documents/utf8.h"
#include "numbers/numerals.h"

#include <cstdint>

namespace gauss {

namespace {

// Characters that show nothing, or only a space, or act on the terminal.
bool hidden(std::int32_t c) noexcept {
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) return true; // C0, DEL, C1, no-break space
    if (c < 0xAD) return false;
    return c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

void appendHex(std::string &out, std::uint32_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int d = digits - 1; d >= 0; --d) out += kDigits[(value >> (4 * d)) & 0xF];
}

// Appends the units of text from i on, at most limit of them; returns where it stopped.
std::size_t appendUnits(std::string_view text, std::size_t i, std::size_t limit, std::string &out) {
    for (std::size_t units = 0; i < text.size() && units < limit; ++units) {
        const unsigned char first = static_cast<unsigned char>(text[i]);
        // Plain ASCII in one step: almost every character of a number text.
        if (first >= 0x20 && first < 0x7F && first != '\\') {
            out += char(first);
            ++i;
            continue;
        }
        const Utf8Char unit = utf8At(text, i);
        const auto code = static_cast<std::int32_t>(unit.code);
        if (!unit.valid) {
            out += "\\x";
            appendHex(out, first, 2);
        } else if (code == '\\') {
            out += "\\\\";
        } else if (code < 0x80 && hidden(code)) {
            out += "\\x";
            appendHex(out, std::uint32_t(code), 2);
        } else if (hidden(code)) {
            out += code > 0xFFFF ? "\\U" : "\\u";
            appendHex(out, std::uint32_t(code), code > 0xFFFF ? 8 : 4);
        } else {
            out.append(text.substr(i, unit.size));
        }
        i += unit.size;
    }
    return i;
}

} // namespace

void appendEscaped(std::string_view text, std::string &out) { appendUnits(text, 0, std::size_t(-1), out); }

std::string escaped(std::string_view text) {
    std::string out;
    appendEscaped(text, out);
    return out;
}

std::string quoteForMessage(std::string_view text) {
    std::string out = "'";
    // Counting the units of a long text costs one pass; a short one needs none.
    const std::size_t units = text.size() <= kQuotedCharacters ? kQuotedCharacters : utf8Count(text);
    if (units <= kQuotedCharacters) {
        appendEscaped(text, out);
        return out + "'";
    }
    appendUnits(text, 0, kQuotedHead, out);
    out += "…' (";
    out += countOf(static_cast<long long>(units), {"символ", "символа", "символов"});
    out += ')';
    return out;
}

std::string safeMessage(std::string_view message) {
    static constexpr std::string_view kQuoteEnd = "' is not a valid ";
    const std::size_t end = message.rfind(kQuoteEnd);
    if (!message.starts_with('\'') || end == std::string_view::npos || end == 0) return escaped(message);
    return quoteForMessage(message.substr(1, end - 1)) + escaped(message.substr(end + 1));
}

} // namespace gauss
