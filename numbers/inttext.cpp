// Integer texts: TextToInteger and IntegerToText, as the old program's
// run-time library read and wrote them.
#include "numbers/numtext.h"

#include "numbers/errors.h"

namespace gauss {

namespace {

using u64 = std::uint64_t;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void failInteger(std::string_view s) { throwConvertError(s, "integer value"); }

} // namespace

// Only leading blanks are skipped; a trailing blank fails as a non-digit. A sign is accepted only
// before decimal digits, so "-$10" fails. Failures quote the whole text, blanks included.
std::int32_t TextToInteger(std::string_view s) {
    const char *p = s.data();
    const char *const end = p + s.size();
    while (p != end && *p == ' ') ++p;
    if (p == end) failInteger(s);

    bool hex = false;
    if (*p == '$' || *p == 'x' || *p == 'X') {
        hex = true;
        ++p;
    } else if (*p == '0' && end - p >= 2 && (p[1] == 'x' || p[1] == 'X')) {
        hex = true;
        p += 2;
    }

    if (hex) {
        // A prefix with no digits after it, such as "$" or "0x", is a failure, not zero.
        if (p == end) failInteger(s);
        u64 value = 0;
        for (; p != end; ++p) {
            unsigned digit;
            const char c = *p;
            if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
            else failInteger(s);
            value = value * 16 + digit;
            // Checking after each digit keeps value within 32 bits before the next multiplication,
            // so the 64-bit sum cannot wrap however long the text is.
            if (value > 0xFFFFFFFFu) failInteger(s);
        }
        // The 32 bits are a two's-complement integer: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p == end) failInteger(s);
    // The negative range reaches one further: "-2147483648" passes, "2147483648" fails.
    const u64 limit = negative ? 2147483648u : 2147483647u;
    u64 value = 0;
    for (; p != end; ++p) {
        if (!isDigit(*p)) failInteger(s);
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > limit) failInteger(s);
    }
    // The subtraction wraps in 64 bits and the cast keeps the low 32: 5 becomes 0xFFFFFFFB, which
    // is -5.
    return static_cast<std::int32_t>(negative ? 0 - value : value);
}

std::string IntegerToText(std::int32_t value) {
    // Filled from the end; the longest text, "-2147483648", takes 11 characters.
    char text[12];
    char *p = text + sizeof text;
    // Negating as unsigned gives 2147483648 for the smallest value, where signed negation would
    // overflow.
    auto magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // The body runs once even for zero, giving "0".
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    return std::string(p, text + sizeof text);
}

} // namespace gauss
