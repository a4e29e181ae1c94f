// Lines of text in a document (a failure's, the check's) and the check's
// table: a long quoted cell cut, a long exact number shown by its value,
// minus signs as in print.
#ifndef GAUSS_DOCUMENTS_DOCUMENTLINES_H
#define GAUSS_DOCUMENTS_DOCUMENTLINES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

// The check of a system as a document shows it: a row per unknown, then
// the verdict and the explanations.
struct CheckTableRow {
    std::int32_t index = 0;  // i of x_i
    std::string printed;     // as the program printed it; empty: none
    std::string exact;       // "4/3", "-2"; empty: none
    std::string approximate; // the exact value to 20 significant digits
    std::string digits;      // correct significant digits of kRealTextDigits, "15"; empty: none
};
struct CheckDocument {
    std::vector<CheckTableRow> rows;
    std::string lines; // under the table, a paragraph each
};

// text with a long quoted cell cut: "'1111…' (60000000 символов) is not a
// valid …"; a document quotes a cell of up to 64 characters whole, of a
// longer one its first 48 and its length, as standard error does.
std::string shortQuoted(std::string_view text);

// A line of text for a document: a long quoted cell cut, exact numbers of
// more than 40 characters outside it shown by their value and length, minus
// signs as in print.
std::string documentLine(std::string_view text);

// Whether text is a number the program or the check writes, "-1,5E-7", "4/3".
bool plainNumber(std::string_view text);

// The check table's cells: a number in math, anything else as words; the
// exact value as a decimal, "≈" where it is rounded, with a short fraction.
struct CheckCells {
    std::string printed, exact, fraction;
};
CheckCells checkCells(const CheckTableRow &row);

// Each non-empty line of lines, as documentLine shows it, to take.
template <class Take>
void forEachDocumentLine(std::string_view lines, Take take) {
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view given = lines.substr(0, end);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        if (!given.empty()) take(documentLine(given));
    }
}

// A line's columns (parted by tabs), each escaped by the markup, with gap between them.
template <class Escape>
std::string documentColumns(std::string_view line, Escape escape, std::string_view gap) {
    std::string shown;
    for (std::string_view rest = line; !rest.empty();) {
        const std::size_t tab = rest.find('\t');
        shown += escape(rest.substr(0, tab));
        if (tab == std::string_view::npos) break;
        shown += gap;
        rest.remove_prefix(tab + 1);
    }
    return shown;
}

} // namespace gauss

#endif // GAUSS_DOCUMENTS_DOCUMENTLINES_H
