// Texts from files in messages: escaped where a terminal would act on them
// or show nothing, cut when long, with the full length given.
#include "documents/messagetext.h"
#include "numbers/concat.h"

#include <gtest/gtest.h>

#include <string>

namespace gauss::cli {
namespace {

TEST(MessageText, EscapesWhatATerminalWouldNotShow) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"1.5E-3 abc", "1.5E-3 abc"},
        {"кириллица \xE2\x88\x92" "5", "кириллица \xE2\x88\x92" "5"}, // U+2212 is seen
        {"\x1B[31m", "\\x1B[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\x7F", "\\x09\\x0D\\x7F"},
        {"\\", "\\\\"},
        {"\xC2\x85\xC2\x9B", "\\u0085\\u009B"},                 // C1: next line, CSI
        {"\xC2\xA0\xE2\x80\xAF\xE3\x80\x80", "\\u00A0\\u202F\\u3000"}, // no-break, narrow, ideographic spaces
        {"\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8D\xE2\x81\xA0", "\\u200B\\u200C\\u200D\\u2060"},
        {"\xEF\xBB\xBF" "1", "\\uFEFF1"},
        {"\xE2\x80\xAE\xE2\x81\xA6", "\\u202E\\u2066"},           // direction override, isolate
        {"\xC2\xAD", "\\u00AD"},                                 // soft hyphen
        {"\xF3\xA0\x80\x81", "\\U000E0001"},                     // language tag
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                // an emoji is seen
        {"\xFF\xC0\xAF", "\\xFF\\xC0\\xAF"},                      // never UTF-8, overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                      // a surrogate
        {"\xE2\x88", "\\xE2\\x88"},                               // cut short
        {"\x9B" "2J", "\\x9B2J"},                                 // a lone C1 byte
    };
    for (const Case &c : cases) EXPECT_EQ(escaped(c.text), c.shown) << c.shown;
}

TEST(MessageText, QuotesCutLongTexts) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"", "''"},
        {std::string(64, '7'), concat({"'", std::string(64, '7'), "'"})},
        {std::string(65, '7'), concat({"'", std::string(48, '7'), "…' (65 символов)"})},
        {std::string(1001, 'x'), concat({"'", std::string(48, 'x'), "…' (1001 символ)"})},
        {std::string(102, 'x'), concat({"'", std::string(48, 'x'), "…' (102 символа)"})},
        {std::string(111, 'x'), concat({"'", std::string(48, 'x'), "…' (111 символов)"})},
        {std::string(121, 'x'), concat({"'", std::string(48, 'x'), "…' (121 символ)"})},
        // Characters, not bytes; an escape is never split.
        {[] { std::string s; for (int i = 0; i < 70; ++i) s += "я"; return s; }(),
         [] { std::string s = "'"; for (int i = 0; i < 48; ++i) s += "я"; return s + "…' (70 символов)"; }()},
        {std::string(47, '1') + "\x1B" + std::string(30, '1'), concat({"'", std::string(47, '1'), "\\x1B…' (78 символов)"})},
    };
    for (const Case &c : cases) EXPECT_EQ(quoteForMessage(c.text), c.shown);

    EXPECT_EQ(safeMessage("'1\x1B' is not a valid floating point value"),
              "'1\\x1B' is not a valid floating point value");
    EXPECT_EQ(safeMessage("'it's' is not a valid integer value"), "'it's' is not a valid integer value");
    EXPECT_EQ(safeMessage("Floating point overflow"), "Floating point overflow");
    EXPECT_EQ(safeMessage(concat({"'", std::string(100, '5'), "' is not a valid floating point value"})),
              concat({"'", std::string(48, '5'), "…' (100 символов) is not a valid floating point value"}));
}

} // namespace
} // namespace gauss::cli
