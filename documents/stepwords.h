// The steps in words, as the window's list, gauss-solve --steps and every
// document word them: one place for the titles and the lines about them.
#ifndef GAUSS_DOCUMENTS_STEPWORDS_H
#define GAUSS_DOCUMENTS_STEPWORDS_H

#include "solver/stephistory.h"
#include "solver/steps.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

inline constexpr std::string_view kMinus = "−"; // U+2212, as in print
inline constexpr std::string_view kTimes = "×";

// Returns the step in words, numbers as RealToText writes them with the
// current separator: «Строка 3 := строка 3 − 0,5 × строка 1». row is the
// step's row of the matrix after it, columns 1 to n + 2 (the back pass's
// steps read A(row, k), the right-hand side and x_row there); message is the
// failure's.
std::string stepTitle(const Step &step, std::int32_t n, const double *row, std::string_view message);

// The words of step index of history.
std::string stepTitle(const StepHistory &history, std::size_t index);

// The same words for a document: its numbers' minus signs as in print.
std::string documentStepTitle(const Step &step, std::int32_t n, const double *row, std::string_view message);

// A number's text with its minus signs (the number's, the exponent's) as
// print has them, for documents.
std::string printMinus(std::string_view text);

// "3", "3, 5", "3–6, 8": rows in order, runs as ranges.
std::string rowList(const std::vector<std::int32_t> &rows);

// The line for a run of eliminations that subtract 0 × a row: nothing changes.
std::string unchangedTitle(const std::vector<std::int32_t> &rows, const std::vector<std::int32_t> &pivots);

// Why a document's matrices show only the rows each step changed, for a
// system of n unknowns.
std::string changedRowsNote(std::int32_t n);

// How a document shows a wide matrix: parts of at most columns columns, at
// most rows rows.
std::string matrixPartsNote(std::int32_t columns, std::int32_t rows);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_STEPWORDS_H
