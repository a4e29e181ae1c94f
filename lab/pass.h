// The lab: Gaussian elimination in a chosen arithmetic, with a chosen choice
// of the leading element and order of operations, for showing how digits are
// lost. The default choice (x87, no exchange, the program's order) gives the
// digits of the forward and back passes; the passes themselves stay as they are.
#ifndef GAUSS_LAB_PASS_H
#define GAUSS_LAB_PASS_H

#include "solver/steps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

enum class LabArithmetic : std::uint8_t {
    X87,     // extended intermediates, every store rounded to a double
    Double,  // IEEE binary64, every operation rounded
    Float,   // IEEE binary32, every operation rounded
    Decimal, // K significant decimal digits
};

enum class LabPivot : std::uint8_t {
    None,     // no exchange
    First,    // the first non-zero from row k down, only when the pivot is zero
    Column,   // partial pivoting: the largest |a_ik|, the topmost among equals
    Scaled,   // scaled partial pivoting: the largest |a_ik| / s_i
    Row,      // the largest |a_kj| in row k, the leftmost; columns exchanged
    Complete, // the largest |a_ij| for i, j >= k, topmost row, then leftmost column
};

enum class LabOrder : std::uint8_t {
    Program,  // each row reduced in all n + 1 columns, rows divided, back pass without division
    Textbook, // below the pivot set to zero, columns k + 1 on updated, back substitution with division
};

struct LabChoice {
    LabArithmetic arithmetic = LabArithmetic::X87;
    int digits = 0;    // Decimal: K, 1 to 18
    bool chop = false; // Decimal: cut toward zero instead of rounding half away from zero
    LabPivot pivot = LabPivot::None;
    LabOrder order = LabOrder::Program;
    bool operator==(const LabChoice &) const = default;
};

// Reads the names: arithmetic "x87", "double", "float", "dec:K", "dec:K:chop";
// pivot "none", "first", "column", "scaled", "row", "complete"; order
// "program", "textbook". Throws Exception with a Russian message that names
// the valid ones.
LabChoice parseLabChoice(std::string_view arithmetic, std::string_view pivot, std::string_view order);
// The names back, as parseLabChoice reads them.
std::string labArithmeticName(const LabChoice &choice);
std::string_view labPivotName(LabPivot pivot);
std::string_view labOrderName(LabOrder order);

// An exchange at step k: row k with row `row`, column k with column `column`
// (each equal to k when that one was not exchanged).
struct LabExchange {
    std::int32_t step = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;
    bool operator==(const LabExchange &) const = default;
};

struct LabFailure {
    std::string message;
    // Where it stood, in the rows and columns of the working matrix (after
    // exchanges); for the back pass row is i and pivot the term's column.
    FailurePlace place;
    // The elimination step k (the pivot's index) for the elimination, the
    // normalisation and a zero pivot; the unknown's row in the back pass; 0 in reading.
    std::int32_t step = 0;
    bool singular = false; // no exchange could give a non-zero pivot
};

// The matrix as the pass has it now, for the listener: rows 1 to n, columns
// 1 to n + 1 in the working order (columns(c) tells which unknown is in
// column c), and the unknowns found so far.
class LabView {
public:
    virtual ~LabView() = default;
    virtual std::int32_t n() const = 0;
    virtual std::string text(std::int32_t row, std::int32_t column) const = 0;
    // The unknown whose coefficients stand in column c (1 to n), as typed.
    virtual std::int32_t unknownOfColumn(std::int32_t column) const = 0;
    // x of working row i once the back pass has found it; empty before.
    virtual std::string solutionText(std::int32_t row) const = 0;
    // The multiplier of the last elimination.
    virtual std::string multiplierText() const = 0;
};

// The steps as they happen, each after it changed the matrix; the events
// follow StepListener's, with the view of the matrix they left.
class LabListener {
public:
    virtual ~LabListener() = default;
    virtual void matrixRead(const LabView &) {}
    // The pivot A(k, k) as read is zero (no exchange chosen): the forward pass's warning.
    virtual void zeroDiagonal(std::int32_t /*k*/, const LabView &) {}
    virtual void exchanged(const LabExchange &, const LabView &) {}
    // Row i := row i - m * row k (the multiplier in view.multiplierText()).
    virtual void eliminated(std::int32_t /*i*/, std::int32_t /*k*/, const LabView &) {}
    virtual void eliminationEnds(const LabView &) {}
    // Row k := row k / A(k, k) (the program's order only).
    virtual void normalised(std::int32_t /*k*/, const LabView &) {}
    virtual void backStarts(const LabView &) {}
    // x_i := x_i - A(i, k) * x_k (the program's order only).
    virtual void backTerm(std::int32_t /*i*/, std::int32_t /*k*/, const LabView &) {}
    // x of working row i is found.
    virtual void solved(std::int32_t /*i*/, const LabView &) {}
    virtual void failed(const LabFailure &, const LabView &) {}
};

// The texts of a matrix side by side in one buffer: no string per cell.
class LabTexts {
public:
    std::int32_t rows() const noexcept { return rows_; }
    std::int32_t columns() const noexcept { return columns_; }
    bool empty() const noexcept { return rows_ == 0; }
    // Row r, column c, both from 1.
    std::string_view operator()(std::int32_t r, std::int32_t c) const {
        const std::size_t i = std::size_t(r - 1) * std::size_t(columns_) + std::size_t(c - 1);
        const std::size_t begin = i == 0 ? 0 : ends_.at(i - 1);
        return std::string_view(chars_).substr(begin, ends_.at(i) - begin);
    }
    std::vector<std::string> row(std::int32_t r) const {
        std::vector<std::string> texts;
        for (std::int32_t c = 1; c <= columns_; ++c) texts.emplace_back((*this)(r, c));
        return texts;
    }

    // Starts again with that shape; the texts then come row after row.
    void reset(std::int32_t rows, std::int32_t columns) {
        rows_ = rows;
        columns_ = columns;
        chars_.clear();
        ends_.clear();
        ends_.reserve(std::size_t(rows) * std::size_t(columns));
        chars_.reserve(std::size_t(rows) * std::size_t(columns) * 24 + 64);
    }
    // Room for a text of up to room bytes at the end; commit() takes the length written.
    char *room(std::size_t room) {
        used_ = chars_.size();
        chars_.resize(used_ + room);
        return chars_.data() + used_;
    }
    void commit(std::size_t length) {
        chars_.resize(used_ + length);
        ends_.push_back(std::uint32_t(chars_.size()));
    }

private:
    std::int32_t rows_ = 0, columns_ = 0;
    std::string chars_;
    std::vector<std::uint32_t> ends_;
    std::size_t used_ = 0;
};

struct LabResult {
    std::int32_t n = 0;
    // The triangular matrix the elimination left, n rows of n + 1 texts, in
    // the working column order; empty when the elimination failed.
    LabTexts matrix;
    // columns[c - 1]: the unknown in column c, numbered as typed.
    std::vector<std::int32_t> columns;
    // x[i - 1]: x_i as typed; empty unless the whole pass succeeded.
    std::vector<std::string> x;
    std::vector<LabExchange> exchanges;
    std::optional<LabFailure> failure;
};

// Solves the system whose cells are given, n rows of n + 1 texts (n from 1
// to 254), with that separator. Throws std::invalid_argument for rows of the
// wrong shape or n out of range; every failure of the pass is in the result.
LabResult solveLab(const std::vector<std::vector<std::string>> &cells, LabChoice choice, char separator);
LabResult solveLab(const std::vector<std::vector<std::string>> &cells, LabChoice choice, char separator,
                   LabListener &listener);

// The message for a pivot that stays zero at step k.
std::string labSingularMessage(std::int32_t step);

} // namespace gauss

#endif // GAUSS_LAB_PASS_H
