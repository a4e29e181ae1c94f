// The one UTF-8 decoder of messages and documents: every byte of any text
// is a character of its own or part of exactly one valid character.
#include "documents/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gauss {
namespace {

// A decoded piece: its code point, or -1 for a byte that starts no valid character.
struct Piece {
    long code;
    std::size_t size;
};

std::vector<Piece> pieces(const std::string &text) {
    std::vector<Piece> out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = utf8At(text, i);
        out.push_back({c.valid ? long(c.code) : -1, c.size});
        i += c.size;
    }
    return out;
}

TEST(Utf8, DecodesValidCharactersAndTakesEveryOtherByteAlone) {
    const struct {
        std::string text;
        std::vector<Piece> pieces;
    } cases[] = {
        {"a\x7F", {{'a', 1}, {0x7F, 1}}},
        {"\xD0\xB6\xE2\x82\xAC\xF0\x9F\x98\x80", {{0x436, 2}, {0x20AC, 3}, {0x1F600, 4}}}, // ж € 😀
        {"\xC2\x80\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {{0x80, 2}, {0x7FF, 2}, {0xFFFF, 3}, {0x10FFFF, 4}}},
        // Overlong forms, a surrogate, beyond U+10FFFF, leads that start nothing.
        {"\xC0\xB1", {{-1, 1}, {-1, 1}}},
        {"\xE0\x80\x80", {{-1, 1}, {-1, 1}, {-1, 1}}},
        {"\xF0\x8F\xBF\xBF", {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
        {"\xED\xA0\x80", {{-1, 1}, {-1, 1}, {-1, 1}}},
        {"\xF4\x90\x80\x80", {{-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
        {"\xF5\xFF", {{-1, 1}, {-1, 1}}},
        // Cut short, at the end or by a byte that continues nothing.
        {"1\xE2\x82", {{'1', 1}, {-1, 1}, {-1, 1}}},
        {"\xD0" "A\xE2\x82" "b", {{-1, 1}, {'A', 1}, {-1, 1}, {-1, 1}, {'b', 1}}},
        {std::string("\0\xD0\xB6", 3), {{0, 1}, {0x436, 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const std::vector<Piece> got = pieces(c.text);
        ASSERT_EQ(got.size(), c.pieces.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].code, c.pieces[k].code) << k;
            EXPECT_EQ(got[k].size, c.pieces[k].size) << k;
        }
        EXPECT_EQ(utf8Count(c.text), c.pieces.size());
        std::size_t bytes = 0;
        for (std::size_t k = 0; k <= c.pieces.size(); ++k) {
            EXPECT_EQ(utf8Prefix(c.text, k), bytes) << k;
            if (k < c.pieces.size()) bytes += c.pieces[k].size;
        }
        EXPECT_EQ(utf8Prefix(c.text, c.pieces.size() + 5), c.text.size());
    }
}

} // namespace
} // namespace gauss
