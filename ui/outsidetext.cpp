#include "ui/outsidetext.h"

#include "documents/messagetext.h"

#include <QFileInfo>

#include <algorithm>

namespace gauss {

namespace {

// Characters that may need an escape; anything above them that gauss-solve
// escapes lies in one of the ranges it tests.
bool mayNeedEscape(char16_t c) noexcept { return c < 0x20 || c >= 0x7F || c == u'\\'; }

QString loneSurrogate(char16_t c) {
    return QStringLiteral("\\u") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace

QString shownOutsideText(const QString &text) {
    // Most names need nothing: they are returned without a copy.
    const auto plain = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return mayNeedEscape(c.unicode()); });
    if (plain == text.cend()) return text;

    // One escape for the window and gauss-solve: the text goes through
    // gauss-solve's own, a run of whole characters at a time, for UTF-8
    // cannot carry a lone surrogate.
    QString out;
    out.reserve(text.size() + 16);
    qsizetype from = 0;
    const auto escapeRun = [&](qsizetype to) {
        if (to <= from) return;
        const QByteArray utf8 = QStringView(text).sliced(from, to - from).toUtf8();
        out += QString::fromStdString(escaped(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        escapeRun(i);
        out += loneSurrogate(c.unicode());
        from = i + 1;
    }
    escapeRun(text.size());
    return out;
}

QString shownFileName(const QString &path) { return shownOutsideText(QFileInfo(path).fileName()); }

} // namespace gauss
