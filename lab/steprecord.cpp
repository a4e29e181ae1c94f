/*
 * Turns the events of a lab pass into numbered steps, and makes titles, matrices and a text
 * listing from them. A common listener base gives each event its index; one subclass stores steps
 * and texts while recording, and two others run the pass again, one to copy the matrix at a chosen
 * index, the other to print each step. An index from the recording is looked up in a later run, so
 * each run must count the same events. Cancelling and stopping early both leave the pass by
 * exception.
 */
#include "lab/steprecord.h"

#include "numbers/errors.h"
#include "numbers/numtext.h"
#include "solver/failurewords.h"

#include <stdexcept>
#include <utility>

namespace gauss {

namespace {

// The steps in the order the listener's events come: the recorder and the
// replay count them the same way.
class Counting : public LabListener {
public:
    explicit Counting(const std::atomic<bool> *cancel) : cancel_(cancel) {}

    void matrixRead(const LabView &v) override { take({LabStepKind::Read, v.n()}, v, {}); }
    void zeroDiagonal(std::int32_t k, const LabView &v) override { take({LabStepKind::ZeroDiagonal, k}, v, {}); }
    void exchanged(const LabExchange &e, const LabView &v) override {
        take({LabStepKind::Exchange, e.step, e.row, e.column, v.unknownOfColumn(e.step), v.unknownOfColumn(e.column)},
             v, {});
    }
    void eliminated(std::int32_t i, std::int32_t k, const LabView &v) override {
        take({LabStepKind::Eliminate, i, k}, v, wanted() ? v.multiplierText() : std::string());
    }
    void eliminationEnds(const LabView &v) override { ends(v); }
    void normalised(std::int32_t k, const LabView &v) override {
        // The view already shows row k divided, so the divisor has to come from what was saved
        // when the elimination ended.
        take({LabStepKind::Normalise, k}, v, wanted() ? divisor(k) : std::string());
    }
    // The start of the back pass is no step and must not be counted; it only sets the flag that
    // tells a replay to copy the unknowns.
    void backStarts(const LabView &) override { back_ = true; }
    void backTerm(std::int32_t i, std::int32_t k, const LabView &v) override {
        // Working row i gives the unknown of column i, so a row number also serves
        // unknownOfColumn: after columns 1 and 3 were exchanged, row 1 names x3.
        take({LabStepKind::BackTerm, i, k, 0, v.unknownOfColumn(i), v.unknownOfColumn(k)}, v,
             wanted() ? v.text(i, k) : std::string());
    }
    void solved(std::int32_t i, const LabView &v) override {
        take({LabStepKind::Solved, i, 0, 0, v.unknownOfColumn(i)}, v, wanted() ? v.solutionText(i) : std::string());
    }
    void failed(const LabFailure &f, const LabView &v) override {
        LabStep step{LabStepKind::Failure, f.place.row, f.place.pivot, f.place.column};
        // Only a failure in the back pass gets unknowns for its words. Numbers outside 1 to n are
        // kept from unknownOfColumn, and the fields then stay 0.
        if (f.place.stage == PassStage::Back && f.place.row >= 1 && f.place.row <= v.n()) {
            step.unknown = v.unknownOfColumn(f.place.row);
            if (f.place.pivot >= 1 && f.place.pivot <= v.n()) step.otherUnknown = v.unknownOfColumn(f.place.pivot);
        }
        take(step, v, wanted() ? std::string(f.message) : std::string());
    }

protected:
    // Whether the step's text is wanted (the recorder's; a replay needs none).
    virtual bool wanted() const = 0;
    virtual void step(const LabStep &step, const LabView &view, std::string &&text) = 0;
    virtual void ends(const LabView &) {}
    virtual std::string divisor(std::int32_t) const { return {}; }
    bool back() const noexcept { return back_; }
    std::size_t count() const noexcept { return count_; }

private:
    // The flag is tested before the step is handled, so a cancelled step leaves nothing behind.
    // count_ grows only afterwards: inside step() it is the index of the current step, from 0,
    // which Replay compares and TextWriter uses to find the title.
    void take(const LabStep &s, const LabView &v, std::string &&text) {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw LabCancelled{};
        step(s, v, std::move(text));
        ++count_;
    }
    const std::atomic<bool> *cancel_;
    std::size_t count_ = 0;
    bool back_ = false;
};

// Writes straight into the members of the LabSteps being built, which must outlive it. They grow
// together: the text of steps_[i] ends at ends_[i] in chars_.
class Recorder final : public Counting {
public:
    Recorder(const std::atomic<bool> *cancel, std::vector<LabStep> &steps, std::string &chars,
             std::vector<std::uint32_t> &ends)
        : Counting(cancel), steps_(steps), chars_(chars), ends_(ends) {}

private:
    bool wanted() const override { return true; }
    void step(const LabStep &step, const LabView &, std::string &&text) override {
        steps_.push_back(step);
        chars_ += text;
        // Ends are kept in 32 bits, so the total must fit. Texts "1763" and "2" as the first two
        // steps leave ends 4 and 5; an empty text repeats the end before it.
        if (chars_.size() > UINT32_MAX) throw std::length_error("LabSteps: texts beyond 4 GB");
        ends_.push_back(std::uint32_t(chars_.size()));
    }
    // Each row is divided by its diagonal as the elimination left it.
    void ends(const LabView &v) override {
        // Slot 0 stays unused so that k indexes directly. The copy must be taken here, after the
        // last elimination and before the first division.
        diagonal_.assign(std::size_t(v.n()) + 1, std::string());
        for (std::int32_t k = 1; k <= v.n(); ++k) diagonal_[std::size_t(k)] = v.text(k, k);
    }
    std::string divisor(std::int32_t k) const override {
        return std::size_t(k) < diagonal_.size() ? diagonal_[std::size_t(k)] : std::string();
    }

    std::vector<LabStep> &steps_;
    std::string &chars_;
    std::vector<std::uint32_t> &ends_;
    std::vector<std::string> diagonal_;
};

// Stops the pass at step `index` with the matrix it left.
struct Caught {};
// Runs the pass from the start and throws Caught out of the listener call once the wanted step has
// been copied, so the work after that step is not done. matrixAfter catches it.
class Replay final : public Counting {
public:
    Replay(const std::atomic<bool> *cancel, std::size_t index, LabMatrix &out)
        : Counting(cancel), index_(index), out_(out) {}

private:
    bool wanted() const override { return false; }
    void step(const LabStep &step, const LabView &v, std::string &&) override {
        // Must come before the index test: the Read step is passed over when a later one is
        // wanted, yet a failure has to know that a matrix exists.
        if (step.kind == LabStepKind::Read) readDone_ = true;
        if (count() != index_) return;
        if (step.kind == LabStepKind::Failure && !readDone_) {
            // A cell that could not be read: no matrix to show.
            out_ = LabMatrix{};
            throw Caught{};
        }
        const std::int32_t n = v.n();
        // LabTexts finds a cell by its position in the order of commits, so the cells must go in
        // row after row, n * (n + 1) of them.
        out_.cells.reset(n, n + 1);
        for (std::int32_t r = 1; r <= n; ++r)
            for (std::int32_t c = 1; c <= n + 1; ++c) {
                const std::string text = v.text(r, c);
                char *room = out_.cells.room(text.size());
                text.copy(room, text.size());
                out_.cells.commit(text.size());
            }
        out_.unknowns.resize(std::size_t(n));
        for (std::int32_t c = 1; c <= n; ++c) out_.unknowns[std::size_t(c - 1)] = v.unknownOfColumn(c);
        // For steps before the back pass x is left empty; within it, an unknown not yet found
        // gives an empty text.
        out_.solution = back();
        out_.x.assign(back() ? std::size_t(n) : 0, std::string());
        for (std::int32_t r = 1; back() && r <= n; ++r) out_.x[std::size_t(r - 1)] = v.solutionText(r);
        throw Caught{};
    }

    std::size_t index_;
    LabMatrix &out_;
    bool readDone_ = false;
};

constexpr std::string_view kMinus = "\xE2\x88\x92"; // U+2212
constexpr std::string_view kTimes = "\xC3\x97";     // U+00D7

std::string number(std::int32_t i) { return IntegerToText(i); }
std::string x(std::int32_t unknown) { return "x" + IntegerToText(unknown); }

// " − 0,5 × " or, for a negative factor, " + 0,5 × ".
std::string subtracted(std::string_view factor) {
    const bool negative = !factor.empty() && factor.front() == '-';
    std::string text(" ");
    text += negative ? std::string_view("+") : kMinus;
    text += ' ';
    text += negative ? factor.substr(1) : factor;
    text += ' ';
    text += kTimes;
    text += ' ';
    return text;
}

// Call it only for a Failure step: the optional is read without a test. For a singular matrix the
// message is given without the place.
std::string failureTitle(const LabSteps &steps, const LabStep &step, std::string_view message) {
    const LabFailure &failure = *steps.failure();
    if (failure.singular) return messageWithFullStop(message);
    const std::optional<std::int32_t> term =
        step.pivot != step.row ? std::optional<std::int32_t>(step.otherUnknown) : std::nullopt;
    return failurePlaceWords(failure.place.stage, step.row, step.pivot, step.column, step.unknown, term) + ": " +
           messageWithFullStop(message);
}

} // namespace

std::string labStepTitle(const LabSteps &steps, std::size_t index) {
    const LabStep &step = steps.step(index);
    const std::string_view text = steps.text(index);
    const std::string r = number(step.row);
    switch (step.kind) {
    case LabStepKind::Read: return "Исходная матрица, " + r + " " + std::string(kTimes) + " " + number(step.row + 1);
    case LabStepKind::ZeroDiagonal: return "Неверно заданна матрица: на диагонали нуль, строка " + r;
    case LabStepKind::Exchange: {
        // A part that was not exchanged has its number equal to k, so comparing with step.row
        // tells what to mention: row 2, pivot 4, column 2 speaks of rows 2 and 4 only.
        const bool rows = step.pivot != step.row, columns = step.column != step.row;
        std::string words = rows ? "Строки " + r + " и " + number(step.pivot) + " переставлены" : std::string();
        if (columns)
            words += std::string(rows ? ", столбцы " : "Столбцы ") + r + " и " + number(step.column) +
                     " переставлены (теперь в них " + x(step.unknown) + " и " + x(step.otherUnknown) + ")";
        return words;
    }
    case LabStepKind::Eliminate:
        return "Строка " + r + " := строка " + r + subtracted(text) + "строка " + number(step.pivot);
    case LabStepKind::Normalise:
        // A negative divisor goes in brackets so that the division sign is not followed by a
        // minus: "-2" gives " : (-2)".
        return "Строка " + r + " := строка " + r + " : " +
               (!text.empty() && text.front() == '-' ? "(" + std::string(text) + ")" : std::string(text));
    case LabStepKind::BackTerm:
        return x(step.unknown) + " := " + x(step.unknown) + subtracted(text) + x(step.otherUnknown);
    case LabStepKind::Solved: return x(step.unknown) + " = " + std::string(text);
    case LabStepKind::Failure: return failureTitle(steps, step, text);
    }
    return {};
}

StepMarks labMarks(const LabStep &step) {
    StepMarks marks;
    const StepRows own{step.row, step.row};
    switch (step.kind) {
    case LabStepKind::Read:
    case LabStepKind::ZeroDiagonal: break;
    case LabStepKind::Exchange:
        if (step.pivot != step.row) marks.changed = {step.row, step.row, step.pivot};
        break;
    case LabStepKind::Eliminate:
        marks.changed = own;
        marks.pivot = step.pivot;
        break;
    case LabStepKind::Normalise:
    case LabStepKind::Solved: marks.changed = own; break;
    case LabStepKind::BackTerm:
        marks.changed = own;
        marks.pivot = step.pivot;
        break;
    case LabStepKind::Failure:
        // The row it had begun to change, the one it took from.
        if (step.column > 1 && step.pivot != step.row) marks.changed = own;
        if (step.pivot >= 1) marks.pivot = step.pivot;
        break;
    }
    return marks;
}

namespace {

// The titles come from the recorded steps at index count(), the cells from the live view, so this
// run must keep in step with the recording. The texts are not asked for again.
class TextWriter final : public Counting {
public:
    TextWriter(const std::atomic<bool> *cancel, const LabSteps &steps, std::string &out, bool whole)
        : Counting(cancel), steps_(steps), out_(out), whole_(whole) {}

private:
    bool wanted() const override { return false; }
    void step(const LabStep &step, const LabView &v, std::string &&) override {
        out_ += "# ";
        out_ += labStepTitle(steps_, count());
        out_ += '\n';
        const std::int32_t n = v.n();
        switch (step.kind) {
        case LabStepKind::Read: rows(v, 1, n); break;
        case LabStepKind::Exchange:
            // Exchanged columns change every row.
            if (whole_ || step.column != step.row) rows(v, 1, n);
            else {
                rows(v, step.row, step.row);
                rows(v, step.pivot, step.pivot);
            }
            break;
        case LabStepKind::Eliminate:
        case LabStepKind::Normalise:
            if (whole_) rows(v, 1, n);
            else rows(v, step.row, step.row);
            break;
        // The other kinds get their title line only, which also keeps a failure in reading from
        // printing cells.
        default: break;
        }
        out_ += '\n';
    }
    void rows(const LabView &v, std::int32_t first, std::int32_t last) {
        for (std::int32_t r = first; r <= last; ++r) {
            for (std::int32_t c = 1; c <= v.n() + 1; ++c) {
                if (c > 1) out_ += '\t';
                out_ += v.text(r, c);
            }
            out_ += '\n';
        }
    }

    const LabSteps &steps_;
    std::string &out_;
    bool whole_;
};

} // namespace

// Appends to out without clearing it. If cancelled, LabCancelled passes to the caller and out
// keeps the steps written so far.
void writeLabStepsText(const LabSteps &steps, std::string &out, bool wholeMatrices, const std::atomic<bool> *cancel) {
    TextWriter writer(cancel, steps, out, wholeMatrices);
    steps.replay(writer);
}

LabSteps LabSteps::record(std::vector<std::vector<std::string>> cells, LabChoice choice, char separator,
                          const std::atomic<bool> *cancel) {
    LabSteps steps;
    steps.cells_ = std::move(cells);
    steps.choice_ = choice;
    steps.separator_ = separator;
    steps.n_ = std::int32_t(steps.cells_.size());
    Recorder recorder(cancel, steps.steps_, steps.chars_, steps.ends_);
    steps.result_ = solveLab(steps.cells_, choice, separator, recorder);
    // The failure is taken to be the last event the pass reports, so its step is the last one
    // recorded.
    if (steps.result_.failure) steps.failureStep_ = steps.steps_.size() - 1;
    // The matrices are made again when shown: the pass's own is not kept twice.
    steps.result_.matrix = LabTexts{};
    return steps;
}

void LabSteps::replay(LabListener &listener) const { solveLab(cells_, choice_, separator_, listener); }

std::string_view LabSteps::text(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_.at(index - 1);
    return std::string_view(chars_).substr(begin, ends_.at(index) - begin);
}

void LabSteps::matrixAfter(std::size_t index, LabMatrix &out, const std::atomic<bool> *cancel) const {
    if (index >= steps_.size()) throw std::out_of_range("LabSteps::matrixAfter");
    Replay replay(cancel, index, out);
    // Only Caught is handled here, so LabCancelled goes on to the caller, with out not yet
    // touched. A step near the end costs almost the whole pass again.
    try {
        this->replay(replay);
    } catch (const Caught &) {
        return;
    }
    // Every step is told again as it was: the replay always reaches it.
    throw std::logic_error("LabSteps::matrixAfter: the step was not reached again");
}

} // namespace gauss
