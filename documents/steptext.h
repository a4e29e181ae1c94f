// The steps of the passes as texts: in words for people (the window's list,
// gauss-solve --steps), and whole step lists as plain text, LaTeX or HTML,
// written one step at a time so that nothing grows with the list.
#ifndef GAUSS_DOCUMENTS_STEPTEXT_H
#define GAUSS_DOCUMENTS_STEPTEXT_H

#include "solver/stephistory.h"
#include "solver/steps.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gauss {

class Matrix;

// Returns the step in words, numbers as RealToText writes them with the
// current separator: «Строка 3 := строка 3 − 0,5 × строка 1». row is the
// step's row of the matrix after it, columns 1 to n + 2 (the back pass's
// steps read A(row, k), the right-hand side and x_row there); message is the
// failure's.
std::string stepTitle(const Step &step, std::int32_t n, const double *row, std::string_view message);

// The words of step index of history.
std::string stepTitle(const StepHistory &history, std::size_t index);

// Up to this n a step list shows whole matrices; above it only the rows each
// step changes (32,131 eliminations at 254 unknowns).
inline constexpr std::int32_t kWholeMatricesUpTo = 20;

enum class StepFormat { Text, Latex, Html };

// Up to this n a LaTeX or HTML document shows whole matrices; a wider one
// would be too small to read at a page's width.
inline constexpr std::int32_t kWholeMatricesInDocumentsUpTo = 12;
// Above this n a LaTeX document runs to hundreds of pages: gauss-solve
// writes it only when told to, the window asks first.
inline constexpr std::int32_t kLatexLargestN = 40;

// No line of a LaTeX document is longer than this many bytes (TeX reads a
// line whole into a buffer of its own).
inline constexpr std::size_t kLatexLongestLine = 2000;

// Whether a step list of n unknowns in format shows whole matrices by default.
bool wholeMatricesByDefault(StepFormat format, std::int32_t n);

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

// Row r of the matrix after a step, from column 1 on.
using StepRowSource = std::function<const double *(std::int32_t r)>;

class StepWriter {
public:
    // wholeMatrices: every row of a changed matrix, not only the changed ones.
    StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices);
    // A section of a problem set: begin() and end() write the section's
    // heading (the title, escaped) and nothing of the document's head or end,
    // which writeDocumentHead and writeDocumentEnd write once for the set.
    // An empty section: a document of its own, as above.
    StepWriter(std::ostream &out, StepFormat format, bool wholeMatrices, std::string section);

    // The system's cells as typed, n rows of n + 1 texts row after row: the
    // system at the top shows a cell that is a plain decimal number as typed
    // (its trailing zeros kept, the decimal mark the document's), any other
    // by its value. Read when the matrix as read comes, if it is n x (n + 1).
    void setTypedCells(std::vector<std::string> cells) { typed_ = std::move(cells); }

    // The document's head (LaTeX, HTML); nothing for text.
    void begin();
    // One step. rows: the matrix's rows (its columns are rows + 1); message:
    // the failure's. Text: a line "# " and the title; the matrix's rows (all
    // or the changed ones) when the step changed it, cells between tabs;
    // one empty line. A document (LaTeX, HTML) opens with the system as
    // equations, gives each step as its title and its matrix, folds a run
    // of eliminations by a multiplier of 0 into one line, and ends the
    // steps with the unknowns as the back pass printed them. A cell quoted
    // in a failure of more than 64 characters shows its first 48 and its
    // length. In LaTeX a wide matrix comes in parts of as many columns as
    // fit the page at 8 pt or more (at most 13) and at most 40 rows, and no
    // line is longer than kLatexLongestLine, so that TeX holds every one at
    // any n. Numbers in a document have the minus sign of print.
    void step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message);
    // Lines of text after the steps (the check's) under heading, each a
    // paragraph of its own in a document, escaped for its markup, with a
    // long quoted cell cut and an exact number of more than 40 characters
    // shown by its value and length; in text the lines alone, as they are.
    void textLines(std::string_view heading, std::string_view lines);
    // The check under heading: in a document a table (unknown, printed value,
    // exact value as a decimal with the fraction when it is short, correct
    // digits), then its lines as textLines gives them; in text the lines
    // alone, as they are.
    void checkTable(std::string_view heading, const CheckDocument &check);
    // Paragraphs in the steps' place (why a system of a problem set has none).
    void paragraphs(std::string_view lines);
    // The document's end (LaTeX, HTML); nothing for text.
    void end();

private:
    void flushUnchanged();
    // Writes LaTeX with its long lines broken.
    void latex(std::string_view text);
    void finishSteps();
    std::string heading(std::string_view title) const;
    void lineParagraphs(std::string_view lines);

    std::ostream &out_;
    StepFormat format_;
    bool whole_;
    // A run of eliminations by 0 not written yet: its rows, and while it has
    // one row, the pivot rows.
    std::vector<std::int32_t> unchanged_, unchangedPivots_;
    // x_i as the back pass printed them, for the answer.
    std::vector<std::pair<std::int32_t, std::string>> answer_;
    bool stepsFinished_ = false;
    std::string section_;
    bool inSet_ = false;
    std::vector<std::string> typed_;
};

// The head and the end of a document of several systems' sections.
void writeDocumentHead(std::ostream &out, StepFormat format);
void writeDocumentEnd(std::ostream &out, StepFormat format);

// Writes each step of the passes it listens to as it happens, reading the
// matrix after it from source (WorkMatrix for the commands themselves).
class StepStream : public StepEvents {
public:
    StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source);
    // A section of a problem set (StepWriter's).
    StepStream(std::ostream &out, StepFormat format, bool wholeMatrices, const Matrix &source, std::string section);

    void begin() { writer_.begin(); }
    void end() { writer_.end(); }
    StepWriter &writer() { return writer_; }

protected:
    void take(const Step &step, std::int32_t rows, std::string_view message) override;

private:
    StepWriter writer_;
    const Matrix &source_;
};

// The whole history in one format, for copying and saving.
void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format);

// A document of lines of text alone (the check's) under heading, in format.
void writeTextLines(std::ostream &out, std::string_view heading, std::string_view lines, StepFormat format);

// The whole history with the system at the top as typed (typed: its cells,
// or empty) and, when check is given, the check after the steps.
void writeSteps(std::ostream &out, const StepHistory &history, StepFormat format,
                const std::vector<std::string> &typed, const CheckDocument *check);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_STEPTEXT_H
