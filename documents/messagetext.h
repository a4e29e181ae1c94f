// Texts from a file quoted in messages for a terminal: nothing in them may
// move the cursor, change colours or hide itself, and a huge one is cut.
#ifndef GAUSS_DOCUMENTS_MESSAGETEXT_H
#define GAUSS_DOCUMENTS_MESSAGETEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace gauss {

// Appends text to out with every character that a terminal would act on or
// not show escaped: C0 and C1 controls and DEL ("\x1B", "\u0085"), blanks and
// marks that look like nothing or like a space (no-break and other spaces,
// zero-width characters, direction marks, the byte order mark: "\u200B",
// "\uFEFF"), and each byte that is not part of valid UTF-8 ("\xFF"). A
// backslash becomes "\\", so that an escape always means the character.
void appendEscaped(std::string_view text, std::string &out);
std::string escaped(std::string_view text);

// Texts longer than this many characters are cut when quoted.
inline constexpr std::size_t kQuotedCharacters = 64;
// How many characters of a cut text are shown.
inline constexpr std::size_t kQuotedHead = 48;

// Returns text in single quotes, escaped; when it has more than
// kQuotedCharacters characters (a byte not part of valid UTF-8 counts as one),
// only the first kQuotedHead are shown, then "…", and its full length follows
// the closing quote: "'1111…' (60000000 символов)".
std::string quoteForMessage(std::string_view text);

// A message quoting a text as TextToReal and TextToInteger do,
// "'<text>' is not a valid ...", with the text quoteForMessage(); any other message
// escaped whole.
std::string safeMessage(std::string_view message);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_MESSAGETEXT_H
