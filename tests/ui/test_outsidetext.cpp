// Outside texts (file names) as the window quotes them: what would act
// instead of showing is written out, exactly as gauss-solve writes it.
#include "ui/outsidetext.h"

#include "documents/messagetext.h"

#include <QString>

#include <gtest/gtest.h>

namespace gauss {
namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

TEST(OutsideText, ActingCharactersAreWrittenOutTheRestStays) {
    const struct {
        const char *name;
        QString text;
        QString shown;
    } cases[] = {
        {"a Russian name", QStringLiteral("система 1.txt"), QStringLiteral("система 1.txt")},
        {"right-to-left override", QStringLiteral("x\u202Etxt.exe"), QStringLiteral("x\\u202Etxt.exe")},
        {"isolates and the Arabic mark", QStringLiteral("\u2066a\u2069\u061C"), QStringLiteral("\\u2066a\\u2069\\u061C")},
        {"marks and zero widths", QStringLiteral("\u200Ea\u200Fb\u200Bc\uFEFF"),
         QStringLiteral("\\u200Ea\\u200Fb\\u200Bc\\uFEFF")},
        {"line breaks", QStringLiteral("x\nСистема открыта.\r\n.txt"),
         QStringLiteral("x\\x0AСистема открыта.\\x0D\\x0A.txt")},
        {"Unicode line and paragraph separators", QStringLiteral("a\u2028b\u2029"),
         QStringLiteral("a\\u2028b\\u2029")},
        {"ESC of a terminal sequence", QStringLiteral("\x1B[31mred"), QStringLiteral("\\x1B[31mred")},
        {"tab, DEL and a C1 control", QStringLiteral("a\tb\x7F\u0085"), QStringLiteral("a\\x09b\\x7F\\u0085")},
        {"a no-break space", QStringLiteral("a\u00A0b"), QStringLiteral("a\\u00A0b")},
        {"a backslash, so that an escape always means the character", QStringLiteral("a\\u202E"),
         QStringLiteral("a\\\\u202E")},
        {"a pair beyond the basic plane kept whole", QStringLiteral("\U0001F600\U0001D7CF.txt"),
         QStringLiteral("\U0001F600\U0001D7CF.txt")},
        {"a tag character beyond the basic plane", QStringLiteral("a\U000E0041"), QStringLiteral("a\\U000E0041")},
        {"a lone high surrogate", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), QStringLiteral("a\\uD83Db")},
        {"a lone low surrogate after a pair", QStringLiteral("\U0001F600") + QChar(0xDE00) + QStringLiteral("\n"),
         QStringLiteral("\U0001F600\\uDE00\\x0A")},
        {"a high surrogate at the end", QStringLiteral("a") + QChar(0xDBFF), QStringLiteral("a\\uDBFF")},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownOutsideText(c.text), c.shown);
    }
}

// The window and gauss-solve write the same forms: every character of the
// basic plane alone (where the window's shortcut decides), and all the
// others in one text.
TEST(OutsideText, EveryCharacterIsShownAsGaussSolveShowsIt) {
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QString text = QString::fromUcs4(&c, 1);
        const QByteArray utf8 = text.toUtf8();
        ASSERT_EQ(shownOutsideText(text), fromUtf8(escaped(std::string_view(utf8.constData(), utf8.size()))))
            << "U+" << std::hex << std::uint32_t(c);
    }
    QString beyond;
    for (char32_t c = 0x10000; c <= 0x10FFFF; ++c) beyond += QString::fromUcs4(&c, 1);
    const QByteArray utf8 = beyond.toUtf8();
    EXPECT_EQ(shownOutsideText(beyond), fromUtf8(escaped(std::string_view(utf8.constData(), utf8.size()))));
}

TEST(OutsideText, FileNameIsTheLastPartOfThePathShown) {
    EXPECT_EQ(shownFileName(QStringLiteral("/tmp/a\nb/x\u202Ey.txt")), QStringLiteral("x\\u202Ey.txt"));
    EXPECT_EQ(shownFileName(QStringLiteral("система.txt")), QStringLiteral("система.txt"));
}

} // namespace
} // namespace gauss
