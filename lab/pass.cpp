// The lab's engine: one elimination over an arithmetic, a choice of the
// leading element and an order of operations.
#include "lab/pass.h"

#include "numbers/errors.h"
#include "numbers/fpmode.h"
#include "lab/arith.h"
#include "numbers/numtext.h"
#include "solver/state.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace gauss {

namespace {

using lab::DecimalArithmetic;
using lab::X87Arithmetic;
template <class T>
using BinaryArithmetic = lab::BinaryArithmetic<T>;

// The listener of a pass nobody watches: inlines away.
struct NoLabSteps {
    // Engine calls these by name on its Listener type, not through a virtual base, so each event
    // it raises needs an empty body here, or the unwatched instantiation stops compiling.
    void matrixRead(const LabView &) {}
    void zeroDiagonal(std::int32_t, const LabView &) {}
    void exchanged(const LabExchange &, const LabView &) {}
    void eliminated(std::int32_t, std::int32_t, const LabView &) {}
    void eliminationEnds(const LabView &) {}
    void normalised(std::int32_t, const LabView &) {}
    void backStarts(const LabView &) {}
    void backTerm(std::int32_t, std::int32_t, const LabView &) {}
    void solved(std::int32_t, const LabView &) {}
    void failed(const LabFailure &, const LabView &) {}
};

// Leaves the engine once the failure is in the result.
struct Stopped {};

// One matrix's storage per kind of element and thread, whoever listens.
template <class Value>
struct Workspace {
    static thread_local std::vector<Value> storage;
    // Set while an Engine holds storage. There is one flag per element type and thread, so a
    // nested pass over another Value can still take its own shared storage.
    static thread_local bool busy;
};
template <class Value>
thread_local std::vector<Value> Workspace<Value>::storage;
template <class Value>
thread_local bool Workspace<Value>::busy = false;

// One pass over one matrix. It is itself the LabView handed to each event, so a listener reads the
// live working state, in working row and column order. Rows and columns count from 1 throughout,
// and column n + 1 is the right-hand side.
template <class Arithmetic, class Listener>
class Engine final : public LabView {
public:
    using Value = typename Arithmetic::Value;
    using Multiplier = typename Arithmetic::Multiplier;
    using Bound = typename Arithmetic::Bound;
    // Known at compile time, so an unwatched pass drops the bookkeeping that only a view's reader
    // needs: multiplier_ and known_.
    static constexpr bool kWatched = !std::is_same_v<Listener, NoLabSteps>;

    Engine(const Arithmetic &arithmetic, Listener &listener, LabChoice choice, std::int32_t n, LabResult &result)
        : ar_(arithmetic), listener_(listener), choice_(choice), n_(n), stride_(n + 1), result_(result),
          a_(claimWorkspace()), bound_(std::size_t(n) + 1), x_(std::size_t(n) + 1),
          known_(std::size_t(n) + 1, false), columns_(std::size_t(n) + 1) {
        // No exchange yet: working column c holds unknown c.
        for (std::int32_t c = 1; c <= n; ++c) columns_[std::size_t(c)] = c;
        a_.assign(std::size_t(n) * std::size_t(n + 1), Value{}); // unread cells show as zeros to a listener
    }

    ~Engine() override {
        // Only the engine that took the shared storage gives it back. A nested engine working in
        // own_ must leave the flag set, since the outer pass is still using that storage.
        if (&a_ == &workspace()) workspaceBusy() = false;
    }
    // A copy would refer to the same matrix, and its destructor would release the workspace while
    // the first engine still needed it.
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Program order normalises the rows before the back pass, which then needs no division;
    // textbook order leaves the diagonal as it is and divides during the back pass. keepMatrix
    // therefore records a normalised matrix in the first case and the eliminated one in the
    // second. A failure in any phase arrives here as Stopped and skips the rest, so x is filled
    // only by a pass that ran to its end.
    void run(const std::vector<std::vector<std::string>> &cells) {
        try {
            read(cells);
            if (choice_.order == LabOrder::Program) {
                if (choice_.pivot == LabPivot::None) eliminateByRows();
                else eliminateByColumns();
                listener_.eliminationEnds(*this);
                normalise();
                keepMatrix();
                substitute();
            } else {
                eliminateTextbook();
                listener_.eliminationEnds(*this);
                keepMatrix();
                substituteTextbook();
            }
            result_.x.resize(std::size_t(n_));
            // x_ follows the working columns, the result follows the unknowns. If exchanges left
            // columns_[1] = 3, x_[1] is written to result_.x[2], the place of the third unknown.
            for (std::int32_t c = 1; c <= n_; ++c)
                result_.x[std::size_t(columns_[std::size_t(c)] - 1)] = ar_.text(x_[std::size_t(c)]);
        } catch (const Stopped &) {
        }
        // Done after a failure too, so the result shows the column order reached when the pass
        // stopped.
        result_.columns.assign(columns_.begin() + 1, columns_.end());
    }

    // LabView
    std::int32_t n() const override { return n_; }
    std::string text(std::int32_t row, std::int32_t column) const override {
        if (row < 1 || row > n_ || column < 1 || column > n_ + 1) throw std::out_of_range("LabView::text");
        return ar_.text(a_[index(row, column)]);
    }
    std::int32_t unknownOfColumn(std::int32_t column) const override { return columns_.at(std::size_t(column)); }
    std::string solutionText(std::int32_t row) const override {
        // Empty until found() marks the row. The test matters because x_ already holds unfinished
        // values during the back pass.
        return known_.at(std::size_t(row)) ? ar_.text(x_[std::size_t(row)]) : std::string();
    }
    std::string multiplierText() const override { return ar_.multiplierText(multiplier_); }

private:
    std::size_t index(std::int32_t r, std::int32_t c) const {
        // Row by row with stride n + 1. For n = 3 the stride is 4, and element (2, 3) lies at 1 *
        // 4 + 2 = 6.
        return std::size_t(r - 1) * std::size_t(stride_) + std::size_t(c - 1);
    }
    Value &at(std::int32_t r, std::int32_t c) { return a_[index(r, c)]; }
    Value *row(std::int32_t r) { return a_.data() + index(r, 1); }

    [[noreturn]] void fail(std::string message, FailurePlace place, std::int32_t step, bool singular = false) {
        // The failure is stored before the listener hears of it, and the matrix is still as the
        // failing step left it. Stopped is not an Exception, so it passes through to run().
        result_.failure = LabFailure{std::move(message), place, step, singular};
        listener_.failed(*result_.failure, *this);
        throw Stopped{};
    }

    // Runs f; a failure it throws stops the pass at place.
    template <class F>
    auto guarded(FailurePlace place, std::int32_t step, F &&f) {
        try {
            // Only Exception becomes a recorded failure; anything else, such as std::bad_alloc,
            // leaves the pass and reaches the caller of solveLab.
            return f();
        } catch (const Exception &failure) {
            fail(failure.message(), place, step);
        }
    }

    void read(const std::vector<std::vector<std::string>> &cells) {
        // Cells are read row by row, so of several bad cells the first in that order is the one
        // reported. Reading counts as step 0.
        for (std::int32_t r = 1; r <= n_; ++r)
            for (std::int32_t c = 1; c <= n_ + 1; ++c)
                at(r, c) = guarded(FailurePlace{PassStage::Read, r, 0, c}, 0,
                                   [&] { return ar_.read(cells[std::size_t(r - 1)][std::size_t(c - 1)]); });
        // Needs the whole row, right-hand side included, so it waits until every cell is read.
        for (std::int32_t r = 1; r <= n_; ++r) bound_[std::size_t(r)] = Arithmetic::bound(row(r), n_ + 1);
        // The scale is the element of largest magnitude among the coefficients, without the
        // right-hand side, taken once from the matrix as read. It is not worked out again as the
        // rows are reduced. A row of zeros keeps a zero scale, which choosePivot skips.
        if (choice_.pivot == LabPivot::Scaled) {
            scale_.assign(std::size_t(n_) + 1, Arithmetic::zero());
            for (std::int32_t r = 1; r <= n_; ++r)
                for (std::int32_t c = 1; c <= n_; ++c)
                    if (Arithmetic::compareMagnitude(at(r, c), scale_[std::size_t(r)]) > 0)
                        scale_[std::size_t(r)] = at(r, c);
        }
        listener_.matrixRead(*this);
        if (choice_.pivot == LabPivot::None)
            for (std::int32_t k = 1; k <= n_; ++k)
                if (Arithmetic::isZero(at(k, k))) listener_.zeroDiagonal(k, *this);
    }

    // m := A(i, k) / A(k, k), failing as the pass does for a zero pivot.
    Multiplier multiplier(std::int32_t i, std::int32_t k) {
        const FailurePlace place{PassStage::Eliminate, i, k, 1};
        // Tested before the division so as to choose the message: 0 / 0 is an invalid operation,
        // anything else over 0 a division by zero. Only a pass with LabPivot::None can get here
        // with a zero pivot, since choosePivot has otherwise put a nonzero element on the
        // diagonal.
        if (Arithmetic::isZero(at(k, k)))
            fail(Arithmetic::isZero(at(i, k)) ? kInvalidOpMessage : kZeroDivideMessage, place, k);
        const Multiplier m = guarded(place, k, [&] { return ar_.quotient(at(i, k), at(k, k)); });
        if constexpr (kWatched) multiplier_ = m;
        return m;
    }

    // Row i := row i - m * row k from column `from` on.
    void reduce(std::int32_t i, std::int32_t k, Multiplier m, std::int32_t from) {
        const std::int32_t columns = n_ + 1;
        // The kernel counts columns from 0, hence from - 1, and returns how far it got. With n = 3
        // there are 4 columns; a return of 2 means that column 3 overflowed, which is stored + 1
        // counted from 1.
        const std::int32_t stored = ar_.subtractRow(row(i), row(k), m, from - 1, columns, bound_[std::size_t(i)],
                                                    bound_[std::size_t(k)]);
        if (stored < columns) fail(kOverflowMessage, FailurePlace{PassStage::Eliminate, i, k, stored + 1}, k);
        listener_.eliminated(i, k, *this);
    }

    // The described order: each row reduced by all the rows above it before the next.
    void eliminateByRows() {
        // Rows above i are final by the time row i uses them. Reduction starts at column 1, so the
        // element under the pivot is computed like the others, not set to zero, and may keep a
        // rounding residue.
        for (std::int32_t i = 2; i <= n_; ++i)
            for (std::int32_t k = 1; k <= i - 1; ++k) reduce(i, k, multiplier(i, k), 1);
    }

    // With exchanges the pivot must be chosen before the rows below it are
    // reduced: column by column, the same operations on every element.
    void eliminateByColumns() {
        // Runs to k = n although no row lies below the last one: that step still makes choosePivot
        // test the last pivot for zero.
        for (std::int32_t k = 1; k <= n_; ++k) {
            choosePivot(k);
            for (std::int32_t i = k + 1; i <= n_; ++i) reduce(i, k, multiplier(i, k), 1);
        }
    }

    void eliminateTextbook() {
        for (std::int32_t k = 1; k <= n_ - 1; ++k) {
            choosePivot(k);
            for (std::int32_t i = k + 1; i <= n_; ++i) {
                // The multiplier must be taken before the next line clears the element it is
                // computed from. Reduction then starts right of the pivot column, so the stored
                // zero stays exact.
                const Multiplier m = multiplier(i, k);
                at(i, k) = Arithmetic::zero();
                reduce(i, k, m, k + 1);
            }
        }
        if (n_ >= 1) choosePivot(n_); // no choice left: only the test for zero
    }

    void exchangeRows(std::int32_t k, std::int32_t p) {
        // The right-hand side moves with the row. p must differ from k, because swap_ranges needs
        // ranges that do not overlap; choosePivot checks this.
        std::swap_ranges(row(k), row(k) + stride_, row(p));
        std::swap(bound_[std::size_t(k)], bound_[std::size_t(p)]);
        if (!scale_.empty()) std::swap(scale_[std::size_t(k)], scale_[std::size_t(p)]);
    }

    void exchangeColumns(std::int32_t k, std::int32_t q) {
        // All rows take part, the finished ones above k too, because their coefficients must stay
        // with the same unknowns. The right-hand side stays put, and so do the row scales, which
        // do not depend on the order of the columns.
        for (std::int32_t r = 1; r <= n_; ++r) std::swap(at(r, k), at(r, q));
        std::swap(columns_[std::size_t(k)], columns_[std::size_t(q)]);
    }

    // Searches only from row and column k on, since earlier pivots are settled. The searches by
    // size compare strictly, so a tie keeps the first candidate: of 2, -5, 5 in a column the -5 is
    // taken. The first comparison is with zero, so a zero is never chosen.
    void choosePivot(std::int32_t k) {
        if (choice_.pivot == LabPivot::None) return;
        std::int32_t p = k, q = k;
        bool found = false;
        switch (choice_.pivot) {
        case LabPivot::None:
            break;
        case LabPivot::First:
            for (std::int32_t i = k; i <= n_ && !found; ++i)
                if (!Arithmetic::isZero(at(i, k))) p = i, found = true;
            break;
        case LabPivot::Column:
            for (std::int32_t i = k; i <= n_; ++i)
                if (Arithmetic::compareMagnitude(at(i, k), found ? at(p, k) : Arithmetic::zero()) > 0)
                    p = i, found = true;
            break;
        case LabPivot::Scaled:
            // |a_ik| / s_i > |a_pk| / s_p, as |a_ik| s_p > |a_pk| s_i.
            for (std::int32_t i = k; i <= n_; ++i) {
                if (Arithmetic::isZero(at(i, k)) || Arithmetic::isZero(scale_[std::size_t(i)])) continue;
                // Cross products spare two rounded divisions. With a_ik = 3, s_i = 10 against a_pk
                // = 2, s_p = 4, the test is 3 * 4 = 12 against 2 * 10 = 20, so row p stays, as 0.3
                // < 0.5 says.
                if (!found ||
                    Arithmetic::compareProducts(at(i, k), scale_[std::size_t(p)], at(p, k), scale_[std::size_t(i)]) > 0)
                    p = i, found = true;
            }
            break;
        case LabPivot::Row:
            for (std::int32_t j = k; j <= n_; ++j)
                if (Arithmetic::compareMagnitude(at(k, j), found ? at(k, q) : Arithmetic::zero()) > 0)
                    q = j, found = true;
            break;
        case LabPivot::Complete:
            for (std::int32_t i = k; i <= n_; ++i)
                for (std::int32_t j = k; j <= n_; ++j)
                    if (Arithmetic::compareMagnitude(at(i, j), found ? at(p, q) : Arithmetic::zero()) > 0)
                        p = i, q = j, found = true;
            break;
        }
        // Every candidate was zero. This is the only failure marked singular; a zero pivot met
        // without a choice of pivot is reported as a failed division instead.
        if (!found) fail(labSingularMessage(k), FailurePlace{PassStage::Eliminate, k, k, 1}, k, true);
        if (p == k && q == k) return;
        if (p != k) exchangeRows(k, p);
        if (q != k) exchangeColumns(k, q);
        // Recorded only when something moved. p or q equal to k means that the rows or the columns
        // stayed in place.
        result_.exchanges.push_back({k, p, q});
        listener_.exchanged(result_.exchanges.back(), *this);
    }

    // Every row divided by its diagonal element as it stood before the row changed.
    void normalise() {
        const std::int32_t columns = n_ + 1;
        for (std::int32_t k = 1; k <= n_; ++k) {
            // A copy, not a reference: divideRow rewrites the row from its first column, and once
            // the diagonal had become 1 the elements after it would be divided by 1.
            const Value d = at(k, k);
            const FailurePlace place{PassStage::Normalise, k, 0, 1};
            if (Arithmetic::isZero(d))
                fail(Arithmetic::isZero(at(k, 1)) ? kInvalidOpMessage : kZeroDivideMessage, place, k);
            const std::int32_t stored = ar_.divideRow(row(k), d, columns);
            if (stored < columns) fail(kOverflowMessage, FailurePlace{PassStage::Normalise, k, 0, stored + 1}, k);
            listener_.normalised(k, *this);
        }
    }

    void keepMatrix() {
        LabTexts &texts = result_.matrix;
        texts.reset(n_, n_ + 1);
        for (std::int32_t r = 1; r <= n_; ++r)
            for (std::int32_t c = 1; c <= n_ + 1; ++c) texts.commit(ar_.writeText(at(r, c), texts.room(lab::kLabTextRoom)));
    }

    void found(std::int32_t i) {
        // Marked before the event, so that solutionText already gives this value to the listener
        // being told of it.
        if constexpr (kWatched) known_[std::size_t(i)] = true;
        listener_.solved(i, *this);
    }

    // The back pass without division, x_n first, terms from k = n down.
    void substitute() {
        // Each unknown starts as its right-hand side and has its terms taken away in place. Rows
        // are already normalised, so x_n is finished at once. Elements left of the diagonal are
        // not read, whatever residue they hold.
        for (std::int32_t i = 1; i <= n_; ++i) x_[std::size_t(i)] = at(i, n_ + 1);
        listener_.backStarts(*this);
        found(n_);
        for (std::int32_t i = n_ - 1; i >= 1; --i) {
            Value &x = x_[std::size_t(i)];
            // The order of the terms affects the rounding: for n = 3, row 1 takes k = 3 and then k
            // = 2, the reverse of substituteTextbook.
            for (std::int32_t k = n_; k >= i + 1; --k) {
                if (!ar_.backTerm(x, at(i, k), x_[std::size_t(k)]))
                    fail(kOverflowMessage, FailurePlace{PassStage::Back, i, k, 0}, i);
                listener_.backTerm(i, k, *this);
            }
            found(i);
        }
    }

    // x_i = (b_i - S) / a_ii, S the terms from j = i + 1 up, each rounded.
    void substituteTextbook() {
        listener_.backStarts(*this);
        for (std::int32_t i = n_; i >= 1; --i) {
            typename Arithmetic::Sum s{};
            // The first term is a plain product, not an addition to zero, and finish is told when
            // there is no sum at all, as in the last row.
            bool hasSum = false;
            for (std::int32_t j = i + 1; j <= n_; ++j) {
                s = guarded(FailurePlace{PassStage::Back, i, j, 0}, i, [&] {
                    return hasSum ? ar_.addProduct(s, at(i, j), x_[std::size_t(j)])
                                  : ar_.product(at(i, j), x_[std::size_t(j)]);
                });
                hasSum = true;
            }
            // The division by the diagonal happens here. With LabPivot::None nothing has tested
            // the last diagonal element before this point, so a failure is placed at (i, i).
            x_[std::size_t(i)] = guarded(FailurePlace{PassStage::Back, i, i, 0}, i,
                                         [&] { return ar_.finish(at(i, n_ + 1), s, hasSum, at(i, i)); });
            found(i);
        }
    }

    // The matrix's storage, kept from one pass to the next on this thread: a
    // fresh one would be mapped anew, and its pages faulted in, at every pass.
    // A pass started from a listener's event while another runs gets its own.
    static std::vector<Value> &workspace() { return Workspace<Value>::storage; }
    static bool &workspaceBusy() { return Workspace<Value>::busy; }
    std::vector<Value> &claimWorkspace() {
        // own_ is already constructed here because it is declared before a_, whose initialiser
        // makes this call.
        if (workspaceBusy()) return own_;
        workspaceBusy() = true;
        return workspace();
    }

    const Arithmetic &ar_;
    Listener &listener_;
    LabChoice choice_;
    std::int32_t n_, stride_;
    LabResult &result_;
    std::vector<Value> own_; // before a_, which may refer to it
    std::vector<Value> &a_;
    std::vector<Bound> bound_; // from 1, moving with the rows
    std::vector<Value> scale_; // s_i for scaled pivoting, from 1, moving with the rows
    std::vector<Value> x_;     // from 1, by working row
    std::vector<bool> known_;
    std::vector<std::int32_t> columns_; // the unknown in each column, from 1
    // The latest multiplier, for multiplierText; kept up to date only in a watched pass.
    Multiplier multiplier_{};
};

template <class Arithmetic, class Listener>
void runEngine(const Arithmetic &arithmetic, Listener &listener, LabChoice choice,
               const std::vector<std::vector<std::string>> &cells, LabResult &result) {
    // The engine keeps references to the arithmetic and the result, both of which outlive it. Its
    // destructor frees the workspace on return, and also when an exception leaves run().
    Engine<Arithmetic, Listener> engine(arithmetic, listener, choice, result.n, result);
    engine.run(cells);
}

template <class Listener>
LabResult solve(const std::vector<std::vector<std::string>> &cells, LabChoice choice, char separator,
                Listener &listener) {
    const std::size_t n = cells.size();
    // Malformed arguments throw, before any engine exists; numerical failures come back inside the
    // result. The row check below matters because read() indexes the cells without testing bounds.
    if (n < 1 || n > std::size_t(kMaxVarCount)) throw std::invalid_argument("solveLab: n out of 1..254");
    for (const auto &row : cells)
        if (row.size() != n + 1) throw std::invalid_argument("solveLab: a row of other than n + 1 cells");
    if (choice.arithmetic == LabArithmetic::Decimal && (choice.digits < 1 || choice.digits > lab::kMaxDecDigits))
        throw std::invalid_argument("solveLab: digits out of 1..18");
    LabResult result;
    result.n = std::int32_t(n);
    ensureFloatingPointMode();
    switch (choice.arithmetic) {
    case LabArithmetic::X87: runEngine(X87Arithmetic(separator), listener, choice, cells, result); break;
    case LabArithmetic::Double: runEngine(BinaryArithmetic<double>(separator), listener, choice, cells, result); break;
    case LabArithmetic::Float: runEngine(BinaryArithmetic<float>(separator), listener, choice, cells, result); break;
    case LabArithmetic::Decimal:
        runEngine(DecimalArithmetic(separator, choice.digits, choice.chop), listener, choice, cells, result);
        break;
    }
    return result;
}

// A name's position is the numeric value of its enumerator. parseLabChoice and labPivotName both
// rely on this, so the list and the enum must change together; the same holds for kOrderNames.
constexpr std::string_view kPivotNames[] = {"none", "first", "column", "scaled", "row", "complete"};
constexpr std::string_view kOrderNames[] = {"program", "textbook"};

} // namespace

std::string labSingularMessage(std::int32_t step) {
    return "Шаг " + IntegerToText(step) + ": ведущий элемент равен нулю — система вырождена";
}

LabChoice parseLabChoice(std::string_view arithmetic, std::string_view pivot, std::string_view order) {
    LabChoice choice;
    const std::string arithmeticText(arithmetic);
    if (arithmetic == "x87") {
        choice.arithmetic = LabArithmetic::X87;
    } else if (arithmetic == "double") {
        choice.arithmetic = LabArithmetic::Double;
    } else if (arithmetic == "float") {
        choice.arithmetic = LabArithmetic::Float;
    } else if (arithmetic.starts_with("dec:")) {
        // For "dec:12:chop" this leaves "12:chop"; cutting the five characters of the suffix
        // leaves "12", so digits = 12 with chopping.
        std::string_view rest = arithmetic.substr(4);
        if (rest.ends_with(":chop")) {
            choice.chop = true;
            rest.remove_suffix(5);
        }
        int digits = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), digits);
        // from_chars stops quietly at the first foreign character, so "12x" is caught by comparing
        // end. A minus sign would parse, and is refused here.
        const bool whole = !rest.empty() && rest.front() != '+' && rest.front() != '-' &&
                           end == rest.data() + rest.size();
        // A number too large for int goes on to the message about the range of K, as "dec:0" and
        // "dec:19" do; text that is no number, as in "dec:" or "dec:abc", gets the message about
        // the arithmetic.
        if (!whole && error != std::errc::result_out_of_range)
            throw Exception("Неизвестная арифметика «" + arithmeticText +
                            "»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до 18)");
        if (error != std::errc() || digits < 1 || digits > lab::kMaxDecDigits)
            throw Exception("В арифметике «" + arithmeticText +
                            "» число значащих цифр K должно быть от 1 до 18");
        choice.arithmetic = LabArithmetic::Decimal;
        choice.digits = digits;
    } else {
        throw Exception("Неизвестная арифметика «" + arithmeticText +
                        "»: допустимы x87, double, float, dec:K и dec:K:chop (K от 1 до 18)");
    }
    const auto pivotAt = std::find(std::begin(kPivotNames), std::end(kPivotNames), pivot);
    if (pivotAt == std::end(kPivotNames))
        throw Exception("Неизвестный выбор ведущего элемента «" + std::string(pivot) +
                        "»: допустимы none, first, column, scaled, row и complete");
    choice.pivot = LabPivot(pivotAt - std::begin(kPivotNames));
    const auto orderAt = std::find(std::begin(kOrderNames), std::end(kOrderNames), order);
    if (orderAt == std::end(kOrderNames))
        throw Exception("Неизвестный порядок действий «" + std::string(order) + "»: допустимы program и textbook");
    choice.order = LabOrder(orderAt - std::begin(kOrderNames));
    return choice;
}

// Gives the spelling that parseLabChoice reads back, for example "dec:12:chop".
std::string labArithmeticName(const LabChoice &choice) {
    switch (choice.arithmetic) {
    case LabArithmetic::X87: return "x87";
    case LabArithmetic::Double: return "double";
    case LabArithmetic::Float: return "float";
    case LabArithmetic::Decimal: break;
    }
    return "dec:" + std::to_string(choice.digits) + (choice.chop ? ":chop" : "");
}

// The value indexes the table unchecked, so it must be a real enumerator. The view points at a
// literal and stays valid.
std::string_view labPivotName(LabPivot pivot) { return kPivotNames[std::size_t(pivot)]; }
std::string_view labOrderName(LabOrder order) { return kOrderNames[std::size_t(order)]; }

LabResult solveLab(const std::vector<std::vector<std::string>> &cells, LabChoice choice, char separator) {
    NoLabSteps none;
    return solve(cells, choice, separator, none);
}

LabResult solveLab(const std::vector<std::vector<std::string>> &cells, LabChoice choice, char separator,
                   LabListener &listener) {
    // Events run inside the pass, on the calling thread. The LabView they receive is the engine
    // itself, so a listener must not keep a reference to it after the call to solveLab ends.
    return solve(cells, choice, separator, listener);
}

} // namespace gauss
