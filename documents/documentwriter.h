// The steps of the passes written out one at a time, as plain text, LaTeX
// or HTML: one interface, a writer per format, chosen once by StepFormat.
#ifndef GAUSS_DOCUMENTS_DOCUMENTWRITER_H
#define GAUSS_DOCUMENTS_DOCUMENTWRITER_H

#include "documents/documentlines.h"
#include "documents/rowtexts.h"
#include "solver/stephistory.h"
#include "solver/steps.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gauss {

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

struct DocumentOptions {
    // Every row of a changed matrix, not only the changed ones.
    bool wholeMatrices = false;
    // A section of a problem set: begin() and end() write the section's
    // heading (the title, escaped) and nothing of the document's head or
    // end, which writeDocumentHead and writeDocumentEnd write once for the
    // set. Empty: a document of its own.
    std::string section;
    // The texts of the matrices' numbers.
    RowText rowText = realRowText;
};

// What every format makes of a step: the rows it shows and the row it is about.
struct StepLayout {
    StepMarks marked;
    bool shows;                 // the step shows rows of its matrix
    std::int32_t first, last;   // the rows shown
    std::int32_t columns;       // rows + 1
    std::int32_t n;             // the system's unknowns
    const double *own;          // the step's row of the matrix after it, or nullptr
};
StepLayout stepLayout(const Step &step, std::int32_t rows, const StepRowSource &rowOf, bool wholeMatrices);

class DocumentWriter {
public:
    virtual ~DocumentWriter() = default;
    DocumentWriter(const DocumentWriter &) = delete;
    DocumentWriter &operator=(const DocumentWriter &) = delete;

    // The system's cells as typed, n rows of n + 1 texts row after row: the
    // system at the top shows a cell that is a plain decimal number as typed
    // (its trailing zeros kept, the decimal mark the document's), any other
    // by its value. Read when the matrix as read comes, if it is n x (n + 1).
    void setTypedCells(std::vector<std::string> cells) { typed_ = std::move(cells); }

    // The document's head (LaTeX, HTML), or a section's heading; nothing for text.
    virtual void begin() = 0;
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
    virtual void step(const Step &step, std::int32_t rows, const StepRowSource &rowOf, std::string_view message) = 0;
    // Lines of text after the steps (the check's) under heading, each a
    // paragraph of its own in a document, escaped for its markup, with a
    // long quoted cell cut and an exact number of more than 40 characters
    // shown by its value and length; in text the lines alone, as they are.
    virtual void textLines(std::string_view heading, std::string_view lines) = 0;
    // The check under heading: in a document a table (unknown, printed value,
    // exact value as a decimal with the fraction when it is short, correct
    // digits), then its lines as textLines gives them; in text a line "# "
    // and the heading, the table's lines with cells between tabs, the lines.
    virtual void checkTable(std::string_view heading, const CheckDocument &check) = 0;
    // Paragraphs in the steps' place (why a system of a problem set has none).
    virtual void paragraphs(std::string_view lines) = 0;
    // The document's end (LaTeX, HTML); nothing for text.
    virtual void end() = 0;

protected:
    DocumentWriter(std::ostream &out, DocumentOptions options);

    // The texts of a row's first count numbers, valid until the next call.
    RowTexts &rowTexts(const double *values, std::int32_t count) {
        rowText_(values, count, texts_);
        return texts_;
    }

    std::ostream &out_;
    const bool whole_;
    const std::string section_;
    const bool inSet_; // a section of a problem set
    std::vector<std::string> typed_;

private:
    RowText rowText_;
    RowTexts texts_;
};

std::unique_ptr<DocumentWriter> makeDocumentWriter(std::ostream &out, StepFormat format, DocumentOptions options);

// The head and the end of a document of several systems' sections.
void writeDocumentHead(std::ostream &out, StepFormat format);
void writeDocumentEnd(std::ostream &out, StepFormat format);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_DOCUMENTWRITER_H
