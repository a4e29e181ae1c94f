// The lab's steps kept for showing them one by one: each step with the one
// text its words need, and no matrix; the matrix after a step is worked out
// again from the cells by running the pass up to it, so that 32,131 steps at
// 254 unknowns cost a few megabytes rather than a matrix each.
#ifndef GAUSS_LAB_STEPRECORD_H
#define GAUSS_LAB_STEPRECORD_H

#include "lab/pass.h"
#include "solver/stephistory.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

enum class LabStepKind : std::uint8_t {
    Read,         // row: n
    ZeroDiagonal, // row: k
    Exchange,     // row: k, pivot: the row exchanged with it, column: the column exchanged with it
    Eliminate,    // row i := row i - m * row pivot; text: m
    Normalise,    // row := row / d; text: d
    BackTerm,     // x of row := x of row - A(row, pivot) * x of pivot; text: A(row, pivot)
    Solved,       // x of row found; text: x
    Failure,      // text: the message; the failure itself in LabSteps::failure()
};

struct LabStep {
    LabStepKind kind = LabStepKind::Read;
    std::int32_t row = 0;
    std::int32_t pivot = 0;
    std::int32_t column = 0;
    // The unknowns named by the step, numbered as typed: Exchange: those now
    // in columns k and `column`; BackTerm: x of row and of pivot; Solved: x of row.
    std::int32_t unknown = 0;
    std::int32_t otherUnknown = 0;
};

// The matrix after a step: n rows of n + 1 texts in the working column
// order, which unknown each column holds, and, once the back pass has begun,
// x of each working row (empty until found).
struct LabMatrix {
    LabTexts cells;
    std::vector<std::int32_t> unknowns; // unknowns[c - 1]: the unknown in column c
    bool solution = false;
    std::vector<std::string> x; // x[r - 1]: of working row r, with solution
    std::int32_t rows() const noexcept { return cells.rows(); }
};

// The run was given up: its cancel flag was set.
struct LabCancelled {};

class LabSteps {
public:
    // Runs the lab's pass on cells (n rows of n + 1 texts) and keeps its
    // steps. Throws LabCancelled once *cancel is set (checked at every
    // step), std::invalid_argument as solveLab does.
    static LabSteps record(std::vector<std::vector<std::string>> cells, LabChoice choice, char separator,
                           const std::atomic<bool> *cancel = nullptr);

    const LabChoice &choice() const noexcept { return choice_; }
    std::int32_t n() const noexcept { return n_; }
    std::size_t size() const noexcept { return steps_.size(); }
    const LabStep &step(std::size_t index) const { return steps_.at(index); }
    std::string_view text(std::size_t index) const;
    // The index of the failure's step, if the pass failed.
    std::optional<std::size_t> failureStep() const noexcept { return failureStep_; }
    const std::optional<LabFailure> &failure() const noexcept { return result_.failure; }
    // x_j as typed, x[j - 1]; empty unless the pass succeeded.
    const std::vector<std::string> &x() const noexcept { return result_.x; }

    // The matrix after step index, as the pass had it: the pass run again up
    // to it. A failure in reading leaves none (out.rows() == 0). Throws
    // LabCancelled once *cancel is set.
    void matrixAfter(std::size_t index, LabMatrix &out, const std::atomic<bool> *cancel = nullptr) const;

    // Runs the pass again, telling listener its events.
    void replay(LabListener &listener) const;

private:
    std::vector<std::vector<std::string>> cells_;
    LabChoice choice_;
    char separator_ = ',';
    std::int32_t n_ = 0;
    std::vector<LabStep> steps_;
    std::string chars_;               // the steps' texts one after another
    std::vector<std::uint32_t> ends_; // where step i's text ends in chars_
    std::optional<std::size_t> failureStep_;
    LabResult result_;
};

// Step index in words, numbers in the arithmetic's own texts and the
// unknowns numbered as typed: «Строка 2 := строка 2 − 1763 × строка 1».
std::string labStepTitle(const LabSteps &steps, std::size_t index);

// Every step as text, as gauss-solve --steps writes its own: a line "# " and
// the words; the rows the step changed (every row with wholeMatrices), cells
// between tabs; an empty line. One pass run again, nothing held but out.
void writeLabStepsText(const LabSteps &steps, std::string &out, bool wholeMatrices,
                       const std::atomic<bool> *cancel = nullptr);

// The rows a step marks in the matrix after it, as the program's own steps mark theirs.
StepMarks labMarks(const LabStep &step);

} // namespace gauss

#endif // GAUSS_LAB_STEPRECORD_H
