#include "ui/shorttext.h"

#include <QTextDocument>

namespace gauss {

namespace {

constexpr qsizetype kLongestRun = 40;
constexpr QChar kZeroWidthSpace(0x200B);
// Longer hints wrap.
constexpr qsizetype kLongestHintLine = 80;

} // namespace

QString shortenedForLabel(const QString &text, qsizetype longest) {
    QString shown = text;
    if (text.size() > longest) {
        // The end of a message says what went wrong; its beginning what with.
        const qsizetype tail = longest / 4;
        qsizetype head = longest - tail;
        // A surrogate pair is not cut in two.
        if (text.at(head - 1).isHighSurrogate()) --head;
        qsizetype from = text.size() - tail;
        if (text.at(from).isLowSurrogate()) ++from;
        shown = text.left(head) + QStringLiteral(" … ") + text.mid(from);
    }
    QString out;
    out.reserve(shown.size() + shown.size() / kLongestRun);
    qsizetype run = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun && !c.isLowSurrogate()) {
            out += kZeroWidthSpace;
            run = 1;
        }
        out += c;
    }
    return out;
}

QString hintText(const QString &text) {
    if (text.size() <= kLongestHintLine) return text;
    return Qt::convertFromPlainText(shortenedForLabel(text), Qt::WhiteSpaceNormal);
}

} // namespace gauss
