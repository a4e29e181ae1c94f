/*
 * Cuts a long text down to its two ends and gives long words places to wrap. Hints go through the
 * label's shortening, which cuts first and breaks afterwards, so breaking costs by the cut length,
 * not the text's.
 */
#include "ui/shorttext.h"

#include <QTextDocument>

namespace gauss {

namespace {

constexpr qsizetype kLongestLabelRun = 40;
constexpr QChar kZeroWidthSpace(0x200B);
// Longer hints wrap.
constexpr qsizetype kLongestHintLine = 80;

} // namespace

KeptEnds keptEnds(const QString &text, qsizetype head, qsizetype tail) {
    KeptEnds ends{head, text.size() - tail};
    if (ends.headEnd > 0 && text.at(ends.headEnd - 1).isHighSurrogate()) --ends.headEnd;
    // With a tail of 0, tailStart equals the size and there is no character to look at.
    if (ends.tailStart < text.size() && text.at(ends.tailStart).isLowSurrogate()) ++ends.tailStart;
    return ends;
}

QString shortened(const QString &text, qsizetype longest, qsizetype head, qsizetype tail, QStringView marker) {
    if (text.size() <= longest) return text;
    const KeptEnds ends = keptEnds(text, head, tail);
    QString shown;
    shown.reserve(ends.headEnd + marker.size() + (text.size() - ends.tailStart));
    shown.append(QStringView(text).first(ends.headEnd));
    shown.append(marker);
    shown.append(QStringView(text).sliced(ends.tailStart));
    return shown;
}

QString withBreakChances(const QString &text, qsizetype longestRun) {
    QString out;
    out.reserve(text.size() + text.size() / longestRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestRun && !c.isLowSurrogate()) {
            out += kZeroWidthSpace;
            // The character after the break opens the new run: at 40, a word of 81 letters gets
            // breaks before its 41st and 81st.
            run = 1;
        }
        out += c;
    }
    return out;
}

QString shortenedForLabel(const QString &text, qsizetype longest) {
    // At 300 the tail is 75 and the head 225.
    const qsizetype tail = longest / 4;
    return withBreakChances(shortened(text, longest, longest - tail, tail), kLongestLabelRun);
}

QString hintText(const QString &text) {
    if (text.size() <= kLongestHintLine) return text;
    return Qt::convertFromPlainText(shortenedForLabel(text), Qt::WhiteSpaceNormal);
}

} // namespace gauss
