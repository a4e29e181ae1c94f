// The one shortener of long texts, with the lengths each of its callers uses:
// both ends kept, a surrogate pair never cut in two.
#include "ui/shorttext.h"

#include <gtest/gtest.h>

namespace gauss {
namespace {

using namespace Qt::StringLiterals;

const QString kPair = QString::fromUcs4(U"\U0001F600"); // two UTF-16 units

QString repeated(const QString &piece, qsizetype times) { return piece.repeated(times); }

TEST(ShortenedTest, KeepsBothEndsAndNeverHalvesAPair) {
    struct Case {
        const char *name;
        QString text;
        qsizetype longest, head, tail;
        QString marker;
        QString shown;
    };
    const QString digits = QStringLiteral("0123456789");
    const Case cases[] = {
        {"short enough", digits, 10, 6, 2, u" … "_s, digits},
        {"one over", digits + u"A"_s, 10, 6, 2, u" … "_s, u"012345 … 9A"_s},
        {"empty", QString(), 10, 6, 2, u" … "_s, QString()},
        // The head's cut falls between the halves of a pair: the pair goes.
        {"pair at the head's cut", u"abcde"_s + kPair + repeated(u"x"_s, 10), 10, 6, 2, u" … "_s,
         u"abcde … xx"_s},
        // The tail's cut falls between the halves: the pair goes.
        {"pair at the tail's cut", repeated(u"x"_s, 10) + kPair + u"y"_s, 10, 6, 2, u" … "_s,
         u"xxxxxx … y"_s},
        {"pairs kept whole inside the ends", kPair + kPair + repeated(u"x"_s, 10) + kPair, 10, 4, 2, u" … "_s,
         kPair + kPair + u" … "_s + kPair},
        // The steps list: the beginning only, and an ellipsis.
        {"head only", digits + digits, 16, 16, 0, u"\u2026"_s, u"0123456789012345\u2026"_s},
        {"head only, pair at the cut", repeated(u"x"_s, 15) + kPair + digits, 16, 16, 0, u"\u2026"_s,
         repeated(u"x"_s, 15) + u"\u2026"_s},
        {"tail only, pair at the cut", digits + kPair + repeated(u"x"_s, 3), 4, 0, 4, u"…"_s, u"…xxx"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(shortened(c.text, c.longest, c.head, c.tail, c.marker), c.shown) << c.name;
    }
}

// Each caller's lengths, on a text of lone units and one where every cut
// lands inside a pair: what is kept is the ends, and only whole characters.
TEST(ShortenedTest, EveryCallersLengthsCutBetweenCharacters) {
    struct Lengths {
        const char *caller;
        qsizetype longest, head, tail;
    };
    const Lengths callers[] = {
        {"label", kLongestShownText, kLongestShownText - kLongestShownText / 4, kLongestShownText / 4},
        {"error box", 480, 320, 120},
        {"error box details", 100'000, 80'000, 20'000},
        {"steps list", 1 << 14, 1 << 14, 0},
        {"steps window's line", 1 << 16, (1 << 16) - (1 << 14), 1 << 14},
    };
    for (const Lengths &l : callers) {
        const QString plain = repeated(u"7"_s, l.longest + 1);
        const QString cut = shortened(plain, l.longest, l.head, l.tail, u" … "_s);
        EXPECT_EQ(cut, plain.left(l.head) + u" … "_s + plain.right(l.tail)) << l.caller;
        // "a" puts the pairs off the even positions, so that some cuts land inside one.
        const QString wide = u"a"_s + repeated(kPair, l.longest / 2 + 1);
        const QString wideCut = shortened(wide, l.longest, l.head, l.tail, u" … "_s);
        for (qsizetype i = 0; i < wideCut.size(); ++i) {
            if (wideCut.at(i).isHighSurrogate()) {
                ASSERT_TRUE(i + 1 < wideCut.size() && wideCut.at(i + 1).isLowSurrogate()) << l.caller << " " << i;
            }
            if (wideCut.at(i).isLowSurrogate()) {
                ASSERT_TRUE(i > 0 && wideCut.at(i - 1).isHighSurrogate()) << l.caller << " " << i;
            }
        }
        EXPECT_TRUE(wideCut.startsWith(u"a"_s)) << l.caller;
        EXPECT_TRUE(wideCut.endsWith(l.tail > 0 ? kPair : u" … "_s)) << l.caller;
    }
}

TEST(WithBreakChancesTest, RunsLongerThanTheLimitGetAPlaceToWrap) {
    const QString zw(QChar(0x200B));
    struct Case {
        const char *name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"run at the limit", u"1234"_s, u"1234"_s},
        {"one over", u"12345"_s, u"1234"_s + zw + u"5"_s},
        {"twice over", u"123456789"_s, u"1234"_s + zw + u"5678"_s + zw + u"9"_s},
        {"blanks end runs", u"1234 5678\t1234"_s, u"1234 5678\t1234"_s},
        {"never inside a pair", u"123"_s + kPair + u"4"_s, u"123"_s + kPair + zw + u"4"_s},
    };
    for (const Case &c : cases) EXPECT_EQ(withBreakChances(c.text, 4), c.shown) << c.name;
}

} // namespace
} // namespace gauss
