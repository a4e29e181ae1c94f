// The rows a step marks, alike in every view of it: the window's matrix, the
// HTML page and the LaTeX document mark the same changed and pivot rows, and
// the plain text prints the same rows (above 20 unknowns only the changed).
#include "documents/steptext.h"
#include "tests/ui/support.h"
#include "ui/stepswindow.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::BoxAnswerer;
using testing::FailureRecorder;
using testing::Rows;
using testing::freshWindowWith;
using testing::settle;

// A row of a step's matrix as a view shows it: its cell texts and its mark,
// 'c' for the changed row, 'p' for the pivot row, '.' for neither.
struct ShownRow {
    QStringList cells;
    char mark = '.';
    bool operator==(const ShownRow &) const = default;
};
void PrintTo(const ShownRow &row, std::ostream *out) {
    *out << row.mark << ' ' << row.cells.join(QLatin1Char(' ')).toStdString();
}

// One step's matrix in a view; none when the view shows no matrix for it.
using Shown = std::optional<std::vector<ShownRow>>;

QString marksOf(const std::vector<ShownRow> &rows) {
    QString text;
    for (const ShownRow &row : rows) text += QLatin1Char(row.mark);
    return text;
}

// The window's matrix after step index: the columns of the n x (n + 1)
// matrix, the mark read from the row's header, where the colours must agree.
std::vector<ShownRow> windowRows(StepsWindow &window, int index) {
    window.selectStep(index);
    const QAbstractItemModel *model = window.matrixView()->model();
    std::vector<ShownRow> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        ShownRow row;
        for (int c = 0; c <= model->rowCount() && c < model->columnCount(); ++c)
            row.cells << model->index(r, c).data().toString();
        const QString tip = model->headerData(r, Qt::Vertical, Qt::ToolTipRole).toString();
        row.mark = tip == QStringLiteral("Строка, изменённая шагом") ? 'c'
                   : tip == QStringLiteral("Ведущая строка")         ? 'p'
                                                                     : '.';
        EXPECT_EQ(model->index(r, 0).data(Qt::BackgroundRole).isValid(), row.mark != '.')
            << "step " << index << " row " << r + 1;
        EXPECT_EQ(model->index(r, 0).data(Qt::FontRole).isValid(), row.mark == 'c')
            << "step " << index << " row " << r + 1;
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> split(const std::string &text, const std::string &separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::string between(const std::string &text, const std::string &open, const std::string &close, std::size_t from = 0) {
    const std::size_t start = text.find(open, from);
    if (start == std::string::npos) return {};
    const std::size_t end = text.find(close, start + open.size());
    return text.substr(start + open.size(), end - start - open.size());
}

// A document's line that is no step of its own: eliminations by 0 folded,
// or the note that matrices show only their changed rows.
bool folded(const std::string &part) {
    const std::string title = part.substr(0, part.find('\n'));
    return title.find(" не меня") != std::string::npos || title.starts_with("В системе ");
}

// Every step's table of the HTML page, from its <p>.
std::vector<Shown> htmlSteps(const std::string &page) {
    std::vector<Shown> steps;
    const std::vector<std::string> parts = split(page, "<p>");
    for (std::size_t j = 1; j < parts.size(); ++j) {
        if (folded(parts[j])) continue;
        Shown shown;
        if (parts[j].find("<table>") != std::string::npos) {
            shown.emplace();
            for (const std::string &tr : split(between(parts[j], "<table>\n", "</table>"), "</tr>\n")) {
                if (tr.empty()) continue;
                ShownRow row;
                row.mark = tr.starts_with("<tr class=\"changed\">") ? 'c'
                           : tr.starts_with("<tr class=\"pivot\">") ? 'p'
                                                                    : '.';
                // The page writes a minus sign where the window shows a hyphen.
                for (std::size_t at = 0; (at = tr.find("<td>", at)) != std::string::npos; at += 4)
                    row.cells << QString::fromStdString(between(tr, "<td>", "</td>", at))
                                     .replace(QChar(0x2212), QLatin1Char('-'));
                shown->push_back(row);
            }
        }
        steps.push_back(shown);
    }
    return steps;
}

// Every step's array of the LaTeX document, from its comment line; a row's
// mark is the wrapper of each of its cells. A wide matrix comes in parts of
// its columns ("[k = 14\ldots 22]"), each part's rows those of the first,
// in boxes of their own or, for a row or two, one under another in one.
std::vector<Shown> latexSteps(const std::string &document) {
    std::vector<Shown> steps;
    const std::vector<std::string> parts = split(document, "\n% ");
    for (std::size_t j = 1; j < parts.size(); ++j) {
        if (folded(parts[j])) continue;
        Shown shown;
        std::size_t partRows = 0;
        for (std::size_t at = 0; (at = parts[j].find("\\begin{array}", at)) != std::string::npos; ++at) {
            if (!shown) shown.emplace();
            // The box that holds a short matrix's parts one under another.
            if (std::string_view(parts[j]).substr(at).starts_with("\\begin{array}{@{}l@{}}\n")) continue;
            const std::size_t fit = parts[j].rfind("\\fit{$", at), before = parts[j].rfind("\\end{array}", at);
            const std::size_t head = before != std::string::npos && before > fit ? before : fit;
            const bool goesOn = parts[j].substr(head, at - head).find("[k = ") != std::string::npos &&
                                parts[j].substr(head, at - head).find("[k = 1\\ldots") == std::string::npos;
            const std::string body = between(between(parts[j], "\\begin{array}", "\\end{array}", at), "\n",
                                             "\\end{array}");
            std::size_t r = 0;
            if (!goesOn) partRows = shown->size();
            for (std::string line : split(body, "\n")) {
                if (line.empty()) continue;
                if (line.ends_with(" \\\\")) line.resize(line.size() - 3);
                ShownRow row;
                std::string marks;
                for (std::string cell : split(line, " & ")) {
                    char mark = '.';
                    for (const auto &[wrapper, m] : {std::pair{"\\mathbf{", 'c'}, std::pair{"\\mathit{", 'p'}})
                        if (cell.starts_with(wrapper) && cell.ends_with('}')) {
                            cell =
                                cell.substr(std::string(wrapper).size(), cell.size() - std::string(wrapper).size() - 1);
                            mark = m;
                        }
                    marks += mark;
                    QString text = QString::fromStdString(cell);
                    text.replace(QStringLiteral("{,}"), QStringLiteral(","))
                        .replace(QStringLiteral("\\mathrm{E}"), QStringLiteral("E"))
                        .replace(QStringLiteral("E{-}"), QStringLiteral("E-"));
                    row.cells << text;
                }
                EXPECT_EQ(marks.find_first_not_of(marks[0]), std::string::npos) << "a row marked in part: " << line;
                row.mark = marks[0];
                if (!goesOn) {
                    shown->push_back(row);
                } else {
                    EXPECT_LT(partRows + r, shown->size()) << "a part with rows the first has not";
                    if (partRows + r >= shown->size()) break;
                    ShownRow &whole = (*shown)[partRows + r];
                    EXPECT_EQ(whole.mark, row.mark) << "a row marked in part: " << line;
                    whole.cells << row.cells;
                }
                ++r;
            }
        }
        steps.push_back(shown);
    }
    return steps;
}

// Every step's rows of the plain text, from its "# " line; text marks nothing.
std::vector<Shown> textSteps(const std::string &text) {
    std::vector<Shown> steps;
    for (const std::string &block : split(text, "\n\n")) {
        if (!block.starts_with("# ")) continue;
        const std::vector<std::string> lines = split(block, "\n");
        Shown shown;
        if (lines.size() > 1) shown.emplace();
        for (std::size_t l = 1; l < lines.size(); ++l)
            shown->push_back({QString::fromStdString(lines[l]).split(QLatin1Char('\t')), '.'});
        steps.push_back(shown);
    }
    return steps;
}

std::string written(const StepHistory &history, StepFormat format) {
    std::ostringstream out;
    writeSteps(out, history, format);
    return out.str();
}

struct Example {
    const char *name;
    Rows rows;
    bool back; // the back pass after the forward one
    int step;  // a step whose marks are given, from the end when negative
    const char *marks;
};

TEST(StepMarks, EveryViewMarksTheSameRows) {
    Rows large(21, std::vector<QString>(22, QStringLiteral("1")));
    for (int r = 0; r < 21; ++r) {
        large[std::size_t(r)][std::size_t(r)] = QString::number(r + 2);
        large[std::size_t(r)][21] = QString::number(r);
    }
    const Example examples[] = {
        {"the 3 x 3 system", {{"1", "1", "1", "6"}, {"1", "2", "2", "11"}, {"1", "2", "3", "14"}}, true, 3, ".pc"},
        {"x1 of the 3 x 3 system",
         {{"1", "1", "1", "6"}, {"1", "2", "2", "11"}, {"1", "2", "3", "14"}},
         true,
         -1,
         "c.."},
        {"a zero on the diagonal warned of", {{"1", "1", "3"}, {"1", "0", "1"}}, true, 1, ".."},
        {"the term of x2 in x1", {{"1", "1", "3"}, {"1", "0", "1"}}, true, -2, "cp"},
        {"overflow inside row 2", {{"1e-300", "1e10", "1"}, {"1", "1", "1"}}, false, -1, "pc"},
        {"a zero pivot: nothing changed", {{"0", "1", "2"}, {"1", "1", "3"}}, false, -1, "p."},
        {"a zero divisor: nothing changed", {{"1", "2", "3"}, {"2", "4", "6"}}, false, -1, ".."},
        {"overflow in the back pass", {{"1", "1e300", "1"}, {"0", "1", "1e300"}}, true, -1, ".p"},
        {"21 unknowns: only changed rows listed", large, true, 1, "pc..................."},
    };
    for (const Example &example : examples) {
        SCOPED_TRACE(example.name);
        const auto form = freshWindowWith(example.rows);
        {
            const FailureRecorder failures;
            const BoxAnswerer boxes;
            form->Button3Click();
            if (example.back) form->Button4Click();
        }
        form->solutionSteps()->action()->trigger();
        settle();
        StepsWindow *window = form->solutionSteps()->window();
        ASSERT_NE(window, nullptr);
        const StepHistory &history = *window->history();
        const int count = int(history.size());
        const bool whole = history.n() <= kWholeMatricesUpTo;
        std::vector<Shown> html = htmlSteps(written(history, StepFormat::Html));
        std::vector<Shown> latex = latexSteps(written(history, StepFormat::Latex));
        const std::vector<Shown> text = textSteps(written(history, StepFormat::Text));
        // The documents fold eliminations by 0, which change nothing, into
        // lines of their own: each such step stands for nothing there.
        const auto byZero = [&](int j) {
            const Step step = history.step(std::size_t(j)); // with its multiplier, replayed
            return step.kind == StepKind::Eliminate && step.value == 0;
        };
        for (int j = 0; j < count; ++j) {
            if (!byZero(j)) continue;
            html.insert(html.begin() + j, Shown{});
            latex.insert(latex.begin() + j, Shown{});
        }
        ASSERT_EQ(int(html.size()), count);
        ASSERT_EQ(int(latex.size()), count);
        ASSERT_EQ(int(text.size()), count);

        for (int j = 0; j < count; ++j) {
            SCOPED_TRACE("step " + std::to_string(j));
            const Step &step = history.steps()[std::size_t(j)];
            const std::vector<ShownRow> shown = windowRows(*window, j);
            if (j == (example.step < 0 ? count + example.step : example.step)) {
                EXPECT_EQ(marksOf(shown).toStdString(), example.marks);
            }

            // The lists show a matrix when the step changed the n x (n + 1)
            // one: every changed row the window marks outside the solution column.
            ASSERT_EQ(html[j].has_value(), latex[j].has_value());
            if (byZero(j)) continue;
            ASSERT_EQ(html[j].has_value(), text[j].has_value());
            if (!html[j]) {
                if (step.stage != PassStage::Back) {
                    EXPECT_EQ(marksOf(shown).count(QLatin1Char('c')), 0) << qPrintable(marksOf(shown));
                }
                continue;
            }
            // Whole, the window's matrix; else the rows it marks changed (all of the matrix as read).
            std::vector<ShownRow> expected;
            for (const ShownRow &row : shown)
                if (whole || row.mark == 'c' || step.kind == StepKind::Read) expected.push_back(row);
            EXPECT_EQ(*html[j], expected);
            EXPECT_EQ(*latex[j], expected);
            for (ShownRow &row : expected) row.mark = '.';
            EXPECT_EQ(*text[j], expected);
        }
    }
}

} // namespace
} // namespace gauss
