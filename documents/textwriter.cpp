/*
 * Writes each part of a document straight to out_ as plain text, one line a table row with tabs
 * between its cells. Steps and check tables open with a "# " title line, while ready-made lines
 * pass through unchanged. The class keeps no state of its own, so the parts stand in the order of
 * the calls.
 */
#include "documents/textwriter.h"

#include "documents/stepwords.h"
#include "numbers/numlayout.h"
#include "numbers/numtext.h"

#include <ostream>

namespace gauss {

void TextWriter::step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message) {
    const StepLayout layout = stepLayout(step, rows, rowOf, whole_);
    out_ << "# " << stepTitle(step, layout.n, layout.own, message) << '\n';
    if (layout.shows) {
        for (std::int32_t r = layout.first; r <= layout.last; ++r) {
            const std::string_view line = rowTexts(rowOf(r), layout.columns).joined('\t', '\n');
            out_.write(line.data(), std::streamsize(line.size()));
        }
    }
    // Ends the step even when layout.shows is false and only the title was written.
    out_ << '\n';
}

// The heading is dropped, and no newline is added: lines must bring its own.
void TextWriter::textLines(std::string_view, std::string_view lines) { out_ << lines; }

void TextWriter::checkTable(std::string_view heading, const CheckDocument &check) {
    if (check.rows.empty()) {
        textLines(heading, check.lines);
        return;
    }
    // As the steps' titles: a line "# ", then the table's lines, cells between tabs.
    out_ << "# " << heading << "\nНеизвестная\tНапечатано\tТочное значение\tВерных цифр из "
         << IntegerToText(kRealTextDigits) << '\n';
    for (const CheckTableRow &row : check.rows) {
        const CheckCells cells = checkCells(row);
        // An empty fraction takes its leading space with it.
        out_ << 'x' << IntegerToText(row.index) << '\t' << cells.printed << '\t' << cells.exact
             << (cells.fraction.empty() ? "" : " ") << cells.fraction << '\t' << (row.digits.empty() ? "—" : row.digits)
             << '\n';
    }
    out_ << check.lines;
}

void TextWriter::paragraphs(std::string_view lines) { out_ << lines; }

} // namespace gauss
