/*
 * Makes plain text from a check's outcome: the lines of the whole page, the exact solution for
 * copying and the rows of a document's table. The functions keep no state and only read what they
 * are given, so they may be called in any order. checkPageText puts the page together from the
 * smaller ones, where an empty string means that the part gets no line.
 */
#include "ui/checkreport.h"

#include "documents/steptext.h"

namespace gauss {

namespace {

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// A table's row: its cells between tabs, those after the first headed by their column's title.
template <std::size_t N>
QString tableLine(const std::array<QString, N> &cells, const QStringList &titles) {
    // titles needs at least N entries, and its first is not used: the cells x1, 0.5 and 1/2 give
    // x1, a tab, "Выведено: 0.5", a tab, "Точно: 1/2".
    QString row;
    for (std::size_t c = 0; c < N; ++c) {
        if (c > 0) row += QLatin1Char('\t') + titles[qsizetype(c)] + QStringLiteral(": ");
        row += cells[c];
    }
    return row;
}

} // namespace

QString staleText() {
    return QStringLiteral("Система или результат изменились после проверки: показана прежняя проверка.");
}

QStringList checkColumnTitles() {
    return {QStringLiteral("Неизвестное"), QStringLiteral("Выведено"), QStringLiteral("Точно"),
            QStringLiteral("Верных цифр"), QStringLiteral("Погрешность")};
}

QStringList pivotColumnTitles() {
    return {QStringLiteral("Неизвестное"), QStringLiteral("Значение"), QStringLiteral("Верных цифр"),
            QStringLiteral("Погрешность")};
}

// The last character of kPivotingHeading is cut whatever it is.
QString pivotHeadingText() { return QString::fromUtf8(exact::kPivotingHeading).chopped(1); }

QString residualText(const exact::Report &report) {
    if (report.residual.empty()) return {};
    return QStringLiteral("Невязка выведенного решения, max|b − A·x|: ") + fromStd(report.residual);
}

QString checkPageText(const CheckOutcome *shown, const QString &verdict, bool stale, bool withTable) {
    QString text;
    // Inside this lambda shown is the text, not the check. Skipping empty texts keeps blank lines
    // out where a part is absent.
    const auto line = [&text](const QString &shown) {
        if (!shown.isEmpty()) text += shown + QLatin1Char('\n');
    };
    // A label's own places to wrap are not the text's; the verdict comes as it was made.
    const auto labelLine = [&line](QString shown) { line(shown.remove(QChar(0x200B))); };
    if (stale) labelLine(staleText());
    line(verdict);
    // singularLines only tells whether there is a singular part; the text comes from singularText,
    // since singularShown may be cut short.
    if (shown && shown->singularLines > 0) line(singularText(*shown));
    if (shown && withTable) {
        const QStringList titles = checkColumnTitles();
        for (const auto &row : shown->rows) line(tableLine(row, titles));
    }
    if (shown) {
        labelLine(residualText(shown->check.report));
        labelLine(shown->accuracyText);
    }
    // With fractions the pivoting pass reads the cells no more than the program's own.
    const bool unread = shown && !shown->check.programUnread.empty();
    // Without a check the heading still appears, with no rows under it. For unread fractions
    // prepareTexts has left pivotRows and pivotNote empty, so neither is left without its heading.
    if (!unread) labelLine(pivotHeadingText());
    if (shown) {
        const QStringList titles = pivotColumnTitles();
        for (const auto &row : shown->pivotRows) line(tableLine(row, titles));
        labelLine(shown->pivotNote);
        labelLine(shown->labHeading);
        for (const auto &row : shown->labRows) line(tableLine(row, titles));
        labelLine(shown->labNote);
    }
    return text;
}

QString singularText(const CheckOutcome &shown) {
    const exact::Report &report = shown.check.report;
    // A contradiction wins over general lines, as in prepareTexts.
    if (!report.contradiction.empty()) return fromStd(report.contradiction);
    QString text;
    for (const std::string &line : report.general) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += fromStd(line);
    }
    return text;
}

QString exactText(const CheckOutcome &shown) {
    QString text;
    for (const exact::UnknownReport &u : shown.check.report.unknowns)
        if (!u.exact.empty()) text += QStringLiteral("x%1=").arg(u.index) + fromStd(u.exact) + QLatin1Char('\n');
    // Unlike in singularText, each line ends in a newline and a contradiction is left out.
    for (const std::string &line : shown.check.report.general) text += fromStd(line) + QLatin1Char('\n');
    return text;
}

CheckDocument checkDocument(const CheckOutcome &shown, const QString &lines) {
    CheckDocument check;
    // A missing value becomes an empty string here, not the dash of the page's table.
    for (const exact::UnknownReport &u : shown.check.report.unknowns)
        check.rows.push_back({u.index, u.printed.value_or(std::string()), u.exact, u.approximate,
                              u.digits ? std::to_string(*u.digits) : std::string()});
    // The table stands for the page's own; the rest as the page says it.
    check.lines = lines.toStdString();
    return check;
}

} // namespace gauss
