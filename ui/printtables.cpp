/*
 * Cuts wide tables in an HTML string into narrower ones by plain, case-sensitive text search,
 * without building a tree. fitTables moves one position through the text, copying what lies
 * between tables and handling a table at a time: readRows breaks its inside into rows and cells,
 * shownLength gives the longest cell, and the caller's callback turns that into a column count. A
 * cut table is rebuilt from the collected cells alone, so one that readRows cannot fully account
 * for is copied unchanged.
 */
#include "ui/printtables.h"

#include <QStringView>

#include <algorithm>
#include <vector>

namespace gauss {

namespace {

// Both fields are views into the html given to fitTables, so a Row must not outlive that string.
struct Row {
    QStringView open; // "<tr ...>"
    std::vector<QStringView> cells; // each "<td ...>...</td>" whole
};

// The characters a cell shows: outside tags, an entity as one.
qsizetype shownLength(QStringView cell) {
    qsizetype length = 0;
    bool inTag = false, inEntity = false;
    for (const QChar c : cell) {
        if (inTag) inTag = c != u'>';
        else if (c == u'<') inTag = true;
        else if (inEntity) inEntity = c != u';';
        else {
            // The entity is counted here, at its ampersand, and the rest up to the semicolon is
            // skipped: "<td>&lt;5</td>" gives 2.
            if (c == u'&') inEntity = true;
            ++length;
        }
    }
    return length;
}

// The cell tag opening at from in text ("<td" or "<th" and a blank or '>'), or -1.
qsizetype nextCell(QStringView text, qsizetype from) {
    for (qsizetype at = text.indexOf(u"<t", from); at >= 0; at = text.indexOf(u"<t", at + 1)) {
        if (at + 3 >= text.size()) return -1;
        const QChar kind = text[at + 2], after = text[at + 3];
        // The character after the kind is what rules out "<thead", which also has an 'h' in third
        // place.
        if ((kind == u'd' || kind == u'h') && (after == u'>' || after == u' ')) return at;
    }
    return -1;
}

bool blank(QStringView text) { return text.trimmed().isEmpty(); }

// The rows of a table's inside; false when it is not plain rows of cells
// with nothing but blanks between them, which a cut could lose.
bool readRows(QStringView inside, std::vector<Row> &rows) {
    qsizetype at = 0;
    while (true) {
        const qsizetype open = inside.indexOf(u"<tr", at);
        // No more rows: only blanks may remain. A <thead>, <tbody> or <caption> around or before
        // the rows fails this test or the next, and the table stays whole.
        if (open < 0) return blank(inside.sliced(at));
        if (!blank(inside.sliced(at, open - at))) return false;
        const qsizetype openEnd = inside.indexOf(u'>', open);
        const qsizetype close = inside.indexOf(u"</tr>", open);
        if (openEnd < 0 || close < 0 || openEnd > close) return false;
        Row row{inside.sliced(open, openEnd + 1 - open), {}};
        const QStringView body = inside.sliced(openEnd + 1, close - openEnd - 1);
        qsizetype from = 0;
        for (qsizetype cell = nextCell(body, 0); cell >= 0;) {
            if (!blank(body.sliced(from, cell - from))) return false;
            const QStringView end = body[cell + 2] == u'd' ? u"</td>" : u"</th>";
            const qsizetype cellEnd = body.indexOf(end, cell);
            if (cellEnd < 0) return false;
            row.cells.push_back(body.sliced(cell, cellEnd + end.size() - cell));
            from = cellEnd + end.size();
            cell = nextCell(body, from);
        }
        if (!blank(body.sliced(from))) return false;
        rows.push_back(row);
        at = close + 5;
    }
}

} // namespace

QString fitTables(const QString &html, const std::function<int(qsizetype longest)> &columnsThatFit, bool *split) {
    if (split) *split = false;
    const QStringView text(html);
    QString out;
    out.reserve(html.size() + html.size() / 8);
    std::vector<Row> rows;
    qsizetype at = 0;
    while (true) {
        const qsizetype open = text.indexOf(u"<table", at);
        const qsizetype openEnd = open < 0 ? -1 : text.indexOf(u'>', open);
        const qsizetype close = openEnd < 0 ? -1 : text.indexOf(u"</table>", openEnd);
        if (close < 0) break;
        const qsizetype after = close + 8;
        rows.clear();
        const QStringView inside = text.sliced(openEnd + 1, close - openEnd - 1);
        std::size_t columns = 0;
        qsizetype longest = 0;
        // On false, rows may hold just the rows read before the failure, so the counts below
        // decide nothing unless plain is true.
        const bool plain = readRows(inside, rows);
        for (const Row &row : rows) {
            columns = std::max(columns, row.cells.size());
            for (QStringView cell : row.cells) longest = std::max(longest, shownLength(cell));
        }
        out += text.sliced(at, open - at);
        // Asked only of a table that could be cut, never of a cell of no length.
        std::size_t fit = plain && columns > 1 ? std::size_t(std::max(columnsThatFit(std::max<qsizetype>(longest, 1)), 1)) : 1;
        if (!plain || columns <= fit) {
            out += text.sliced(open, after - open);
            at = after;
            continue;
        }
        if (split) *split = true;
        // Parts as even as they can be: 21 columns in 11 and 10, not 19 and 2.
        const std::size_t parts = (columns + fit - 1) / fit;
        // Both divisions round up, so the new fit never exceeds the one the page allows: 21
        // columns at 19 give 39 / 19 = 2 parts, then 22 / 2 = 11 columns each.
        fit = (columns + parts - 1) / parts;
        const QStringView openTag = text.sliced(open, openEnd + 1 - open);
        for (std::size_t first = 0; first < columns; first += fit) {
            const std::size_t last = std::min(first + fit, columns);
            // first counts from 0 and last is exclusive, so first + 1 and last are the inclusive
            // numbers a reader expects: 1–11, then 12–21.
            out += QStringLiteral("<p class=\"columns\">Столбцы %1–%2</p>\n").arg(first + 1).arg(last);
            out += openTag;
            out += u'\n';
            for (const Row &row : rows) {
                out += row.open;
                // A row shorter than the table gives later parts fewer cells or none, but its tags
                // are still written, so the parts keep the same number of rows.
                for (std::size_t c = first; c < last && c < row.cells.size(); ++c) out += row.cells[c];
                out += QStringLiteral("</tr>\n");
            }
            out += QStringLiteral("</table>");
            if (last < columns) out += u'\n';
        }
        at = after;
    }
    // Copies the tail after the last whole table, including a table that is never closed, or the
    // entire text when there was none.
    out += text.sliced(at);
    return out;
}

} // namespace gauss
