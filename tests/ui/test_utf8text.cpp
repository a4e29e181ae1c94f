// The seam between the solver's UTF-8 and the grids' QStrings, both ways, on
// texts of every length class the short paths split on: each way must give
// what Qt's own conversion gives, into reused storage of any earlier state.
#include "ui/utf8text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gauss {
namespace {

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(Utf8Text, BothWaysAgreeWithQt) {
    const std::string x31 = repeat('7', 31), x32 = repeat('7', 32);
    struct Row {
        const char *why;
        std::string utf8;
    };
    const Row rows[] = {
        // Lengths around the 16 and 32 characters of the register paths.
        {"empty", ""},
        {"one character", "5"},
        {"a plain number", "-0.125"},
        {"15 characters", repeat('1', 15)},
        {"16 characters", repeat('2', 16)},
        {"17 characters", repeat('3', 17)},
        {"31 characters", x31},
        {"32 characters, the longest short text", x32},
        {"33 characters, the loop", repeat('4', 33)},
        {"64 characters", repeat('5', 64)},
        {"the longest number text", "-1.23456789012346E-4951"},
        // Bytes and characters at the edge of ASCII, first and last in a text.
        {"DEL is ASCII", "x\x7F"},
        {"U+0080 first", "\xC2\x80" "1"},
        {"U+00FF, 255 after narrowing", "1\xC3\xBF"},
        {"U+0100 saturates to 255", "\xC4\x80" "1"},
        {"Cyrillic ha at 32", x31 + "\xD1\x85"},
        {"e-acute at 33", x32 + "\xC3\xA9"},
        {"e-acute at 16", repeat('8', 15) + "\xC3\xA9"},
        {"U+8000 on: negative as a signed lane", "1\xE8\x80\x80"},
        {"fullwidth digit five", "\xEF\xBC\x95"},
        {"U+FFFF", "\xEF\xBF\xBF" "2"},
        {"outside the BMP, a surrogate pair", "1\xF0\x9F\x98\x80"},
        {"NUL inside", std::string("1\0" "2", 3)},
        // Invalid UTF-8: Qt's replacement characters, whichever way.
        {"a lone continuation byte", "\x80"},
        {"a cut sequence at the end", "2.5\xC3"},
        {"0xFF", "1\xFF"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const QString wide = QString::fromUtf8(row.utf8.data(), qsizetype(row.utf8.size()));
        const std::string narrow = wide.toStdString();

        // UTF-16 to UTF-8, into strings fresh, short, long and with room to spare.
        for (std::string out : {std::string(), std::string("ab"), repeat('#', 40), repeat('#', 100).substr(0, 3)}) {
            assignUtf8(out, wide);
            EXPECT_EQ(out, narrow);
            EXPECT_EQ(out.c_str()[out.size()], '\0');
        }

        // UTF-8 to UTF-16, into targets holding the same text, another of the
        // same length, a longer one, nothing, and one shared with a copy.
        const QString sameLength = QString(wide.size(), QChar('#'));
        for (const QString &before : {wide, sameLength, QString(40, QChar('#')), QString()}) {
            QString target = before;
            const QString copy = target; // shares target's storage
            const bool changed = assignUtf8(target, row.utf8);
            EXPECT_EQ(target, wide);
            EXPECT_EQ(changed, before != wide) << before.toStdString();
            EXPECT_EQ(copy, before) << "the shared storage was written";
        }
        // Storage of its own and large enough takes ASCII in place.
        QString own(40, QChar('#'));
        own.detach();
        const QChar *storage = own.constData();
        EXPECT_TRUE(assignUtf8(own, row.utf8));
        EXPECT_EQ(own, wide);
        const bool ascii = std::all_of(row.utf8.begin(), row.utf8.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii && !row.utf8.empty() && row.utf8.size() <= 40) {
            EXPECT_EQ(own.constData(), storage);
        }
    }
}

} // namespace
} // namespace gauss
