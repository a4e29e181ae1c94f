#include "solver/stephistory.h"

#include "solver/backpass.h"
#include "numbers/errors.h"
#include "solver/commands.h"
#include "solver/forwardpass.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/passsupport.h"
#include "solver/pivotpass.h"
#include "solver/rowops.h"
#include "solver/state.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace gauss {

namespace {

// Keeps the steps; the failure's step carries where it stood, its message
// beside it.
class Recorder final : public StepEvents {
public:
    Recorder(std::vector<Step> &steps, std::vector<std::pair<std::size_t, std::string>> &messages)
        : steps_(steps), messages_(messages) {}

protected:
    void take(const Step &step, std::int32_t, std::string_view message) override {
        if (step.kind == StepKind::Failure) messages_.emplace_back(steps_.size(), message);
        steps_.push_back(step);
    }

private:
    std::vector<Step> &steps_;
    std::vector<std::pair<std::size_t, std::string>> &messages_;
};

} // namespace

StepHistory::StepHistory(const PassCapture &forward, std::int32_t backN) {
    // Below one unknown the passes do nothing: no step to show.
    if (forward.readN_ < 1 && !forward.hasFailure_) return;
    // The capture's events told again, as the pass told them.
    Recorder recorder(steps_, messages_);
    const auto fail = [&] { recorder.failed(Exception(forward.message_), forward.place_); };
    if (forward.readN_ >= 0) {
        read_ = Rows{std::max(forward.readN_, 0), forward.readN_ + 1, forward.read_};
        recorder.matrixRead(forward.readN_);
        for (const std::int32_t k : forward.zeros_) recorder.zeroDiagonal(k);
    }
    if (!forward.reduced()) {
        if (forward.hasFailure_) fail();
        return;
    }

    n_ = forward.n_;
    const std::int32_t n = n_;
    base_ = Rows{std::max(n, 0), n + 1, forward.baseIsRead_ ? forward.read_ : forward.base_};
    eliminated_ = Rows{std::max(n, 0), n + 1, forward.eliminated_};
    recorder.reductionStarts(n);

    // The elimination in its order, up to a failure, which the pass kept with
    // the matrix it left. The multipliers are worked out when asked for.
    const bool failed = forward.hasFailure_;
    const std::int32_t lastRow = failed ? forward.place_.row : n;
    for (std::int32_t i = 2; i <= lastRow; ++i) {
        const std::int32_t lastPivot = failed && i == lastRow ? forward.place_.pivot - 1 : i - 1;
        for (std::int32_t k = 1; k <= lastPivot; ++k) recorder.eliminated(i, k, 0, n + 1);
    }
    if (failed) fail();

    // The rest runs again on a matrix of its own, from what the elimination
    // left: the normalisation and the back pass take time of the order of n^2.
    auto a = std::make_unique<Matrix>();
    for (std::int32_t r = 1; r <= n; ++r) std::copy_n(eliminated_.row(r), n + 1, a->row(r));
    StepListener &listener = recorder;
    if (!forward.hasFailure_) {
        try {
            detail::normalise(*a, n, listener);
        } catch (const Exception &) {
        }
    }
    normalised_.rows = std::max(n, 0);
    normalised_.stride = n + 1;
    normalised_.values.resize(std::size_t(normalised_.rows) * std::size_t(n + 1));
    for (std::int32_t r = 1; r <= n; ++r) std::copy_n(a->row(r), n + 1, normalised_.row(r));
    // The back pass works on whatever the forward pass left, failed or not.
    if (backN != n) return;
    back_ = true;
    try {
        detail::substitute(*a, n, nullptr, listener);
    } catch (const Exception &) {
    }
    solution_.resize(std::size_t(std::max(n, 0)));
    for (std::int32_t r = 1; r <= n; ++r) solution_[std::size_t(r - 1)] = (*a)(r, n + 2);
}

StepHistory StepHistory::pivoting(std::int32_t n, std::span<const std::string> cells) {
    StepHistory history;
    history.pivoting_ = true;
    if (n < 1) return history;
    Recorder recorder(history.steps_, history.messages_);
    if (n > kMaxVarCount) {
        recorder.failed(Exception(kTooManyVariablesMessage), FailurePlace{});
        return history;
    }
    const std::int32_t columns = n + 1;
    if (cells.size() != std::size_t(n) * std::size_t(columns))
        throw std::invalid_argument("StepHistory::pivoting: not n (n + 1) cells");

    // Cell by cell, so that a failure names its cell as the forward pass's does.
    auto a = std::make_unique<Matrix>();
    ensureFloatingPointMode();
    for (std::int32_t r = 1; r <= n; ++r) {
        for (std::int32_t c = 1; c <= columns; ++c) {
            try {
                detail::store((*a)(r, c),
                              TextToReal(cells[std::size_t(r - 1) * std::size_t(columns) + std::size_t(c - 1)]));
            } catch (const Exception &failure) {
                recorder.failed(failure, FailurePlace{PassStage::Read, r, 0, c});
                return history;
            }
        }
    }
    const auto keep = [&](Rows &rows) {
        rows = Rows{n, columns, std::vector<double>(std::size_t(n) * std::size_t(columns))};
        for (std::int32_t r = 1; r <= n; ++r) std::copy_n(a->row(r), columns, rows.row(r));
    };
    history.n_ = n;
    keep(history.read_);
    history.base_ = history.read_;
    recorder.matrixRead(n);

    // The matrices the views of the later steps are put together from, kept
    // as the pass leaves them: after the elimination (or its failure), after
    // the normalisation (or its failure).
    class Keeper final : public StepListener {
    public:
        Keeper(StepHistory &history, decltype(keep) &keep) : history_(history), keep_(keep) {}
        void eliminationEnds(std::int32_t) override {
            keep_(history_.eliminated_);
            eliminated_ = true;
        }
        void backStarts(std::int32_t) override {
            keep_(history_.normalised_);
            history_.back_ = true;
        }
        void failed(const Exception &, const FailurePlace &) override {
            if (!eliminated_) keep_(history_.eliminated_);
            else if (!history_.back_) keep_(history_.normalised_);
        }

    private:
        StepHistory &history_;
        decltype(keep) &keep_;
        bool eliminated_ = false;
    } keeper(history, keep);
    TeeListener both(recorder, keeper);
    try {
        pivotSolve(*a, n, both);
    } catch (const Exception &) {
    }
    if (history.back_) {
        history.solution_.resize(std::size_t(n));
        for (std::int32_t r = 1; r <= n; ++r) history.solution_[std::size_t(r - 1)] = (*a)(r, n + 2);
    }
    return history;
}

void StepHistory::pivotingMatrixAfter(std::size_t index, StepMatrix &out) const {
    // The pass again from the matrix as read, stopped after as many
    // exchanges and eliminations as the steps up to index hold.
    std::size_t count = 0;
    for (std::size_t j = 0; j <= index; ++j)
        if (steps_[j].kind == StepKind::Exchange || steps_[j].kind == StepKind::Eliminate) ++count;
    struct Reached {};
    class Until final : public StepListener {
    public:
        explicit Until(std::size_t count) : left_(count) {}
        void exchanged(std::int32_t, std::int32_t) override { tick(); }
        void eliminated(std::int32_t, std::int32_t, long double, std::int32_t) override { tick(); }

    private:
        void tick() {
            if (--left_ == 0) throw Reached{};
        }
        std::size_t left_;
    } until(count);
    auto a = std::make_unique<Matrix>();
    for (std::int32_t r = 1; r <= n_; ++r) std::copy_n(base_.row(r), n_ + 1, a->row(r));
    try {
        pivotSolve(*a, n_, until);
    } catch (const Reached &) {
    } catch (const Exception &) {
    }
    for (std::int32_t r = 1; r <= n_; ++r)
        std::copy_n(a->row(r), n_ + 1, out.values.data() + std::size_t(r - 1) * std::size_t(out.columns));
}

// Row i from the matrix the elimination started from, by its pivots 1 to
// count as the pass took them: the multiplier from the row as it stands,
// divided by the pivot row's diagonal element as the elimination left it.
void StepHistory::replayRow(std::int32_t i, std::int32_t count, double *row, long double *multipliers) const {
    std::copy_n(base_.row(i), n_ + 1, row);
    for (std::int32_t k = 1; k <= count; ++k) {
        const double *pivot = eliminated_.row(k);
        const long double m = static_cast<long double>(row[k - 1]) / pivot[k - 1];
        if (multipliers) multipliers[k - 1] = m;
        detail::subtractRow(row, pivot, m, n_ + 1);
    }
}

Step StepHistory::step(std::size_t index) const {
    Step step = steps_.at(index);
    if (step.kind != StepKind::Eliminate || pivoting_) return step;
    // A page of the list shows steps of one or two rows: each row once, as
    // far as its steps go (a failure may have ended it early).
    if (cachedRow_ != step.row) {
        const std::size_t first = index + 1 - std::size_t(step.pivot);
        std::int32_t count = 0;
        while (first + std::size_t(count) < steps_.size() &&
               steps_[first + std::size_t(count)].kind == StepKind::Eliminate &&
               steps_[first + std::size_t(count)].row == step.row)
            ++count;
        std::vector<double> row(std::size_t(n_) + 1);
        cachedMultipliers_.assign(std::size_t(count), 0.0L);
        replayRow(step.row, count, row.data(), cachedMultipliers_.data());
        cachedRow_ = step.row;
    }
    step.value = cachedMultipliers_[std::size_t(step.pivot - 1)];
    return step;
}

const std::string &StepHistory::failureMessage(std::size_t index) const {
    static const std::string none;
    for (const auto &[at, message] : messages_)
        if (at == index) return message;
    return none;
}

void StepHistory::stepRow(std::size_t index, std::vector<double> &row) const {
    const Step &step = steps_.at(index);
    row.assign(std::size_t(std::max(n_, 0)) + 2, 0.0);
    if (step.stage != PassStage::Back || step.row < 1 || step.row > n_) return;
    const std::int32_t n = n_, i = step.row;
    std::copy_n(normalised_.row(i), n + 1, row.begin());
    double &x = row[std::size_t(n) + 1];
    if (step.kind == StepKind::Failure) {
        x = solution_[std::size_t(i - 1)];
        return;
    }
    x = row[std::size_t(n)];
    const std::int32_t last = step.kind == StepKind::Solved ? i + 1 : step.pivot;
    for (std::int32_t k = n; k >= last; --k)
        x = detail::backTermValue(x, row[std::size_t(k - 1)], solution_[std::size_t(k - 1)]);
}

void StepHistory::replay(StepListener &steps, Matrix &scratch) const {
    std::size_t next = 0;
    if (next < steps_.size() && steps_[next].kind == StepKind::Read) {
        for (std::int32_t r = 1; r <= read_.rows; ++r) std::copy_n(read_.row(r), read_.stride, scratch.row(r));
        steps.matrixRead(steps_[next++].row);
        for (; next < steps_.size() && steps_[next].kind == StepKind::ZeroDiagonal; ++next)
            steps.zeroDiagonal(steps_[next].row);
    }
    if (n_ < 0) {
        // Reading failed: nothing to run again, only to tell.
        if (next < steps_.size()) {
            steps.failed(Exception(failureMessage(next)), steps_[next].place());
        }
        return;
    }
    const std::int32_t n = n_;
    for (std::int32_t r = 1; r <= n; ++r) std::copy_n(base_.row(r), n + 1, scratch.row(r));
    if (pivoting_) {
        try {
            pivotSolve(scratch, n, steps);
        } catch (const Exception &) {
        }
        return;
    }
    steps.reductionStarts(n);
    try {
        detail::eliminate(scratch, n, steps);
        steps.eliminationEnds(n);
        detail::normalise(scratch, n, steps);
    } catch (const Exception &) {
    }
    if (!back_) return;
    try {
        detail::substitute(scratch, n, nullptr, steps);
    } catch (const Exception &) {
    }
}

void StepHistory::copyRow(const Rows &from, std::int32_t r, StepMatrix &out) const {
    std::copy_n(from.row(r), n_ + 1, out.values.data() + std::size_t(r - 1) * std::size_t(out.columns));
}

void StepHistory::matrixAfter(std::size_t index, StepMatrix &out) const {
    const Step &step = steps_.at(index);
    const bool back = step.stage == PassStage::Back;
    if (step.kind == StepKind::Read || step.kind == StepKind::ZeroDiagonal || n_ < 0) {
        if (step.kind == StepKind::Failure) {
            out = StepMatrix{};
            return;
        }
        out.rows = read_.rows;
        out.columns = read_.stride;
        out.values = read_.values;
        return;
    }
    const std::int32_t n = n_;
    out.rows = std::max(n, 0);
    out.columns = back ? n + 2 : n + 1;
    out.values.resize(std::size_t(out.rows) * std::size_t(out.columns));

    // Row by row, the passes finish a row before they touch the next: the
    // rows above a step's row are as the stage left them, the rows below as
    // the stage found them, and only the step's own row is replayed.
    switch (step.stage) {
    case PassStage::Eliminate: {
        if (pivoting_ && step.kind != StepKind::Failure) {
            pivotingMatrixAfter(index, out);
            break;
        }
        const std::int32_t i = step.row;
        for (std::int32_t r = 1; r <= n; ++r)
            copyRow(r < i || step.kind == StepKind::Failure ? eliminated_ : base_, r, out);
        if (step.kind == StepKind::Eliminate)
            replayRow(i, step.pivot, out.values.data() + std::size_t(i - 1) * std::size_t(out.columns), nullptr);
        break;
    }
    case PassStage::Normalise:
        for (std::int32_t r = 1; r <= n; ++r)
            copyRow(r <= step.row || step.kind == StepKind::Failure ? normalised_ : eliminated_, r, out);
        break;
    case PassStage::Back: {
        for (std::int32_t r = 1; r <= n; ++r) {
            copyRow(normalised_, r, out);
            // Finished below the step's row, the copied right-hand side above it.
            double &x = out.values[std::size_t(r) * std::size_t(out.columns) - 1];
            x = r > step.row || step.kind == StepKind::Failure ? solution_[std::size_t(r - 1)] : normalised_.row(r)[n];
        }
        if (step.kind == StepKind::BackTerm || step.kind == StepKind::Solved) {
            const std::int32_t i = step.row;
            const std::int32_t last = step.kind == StepKind::Solved ? i + 1 : step.pivot;
            double &x = out.values[std::size_t(i) * std::size_t(out.columns) - 1];
            for (std::int32_t k = n; k >= last; --k)
                x = detail::backTermValue(x, normalised_.row(i)[k - 1], solution_[std::size_t(k - 1)]);
        }
        break;
    }
    default: // a failure at a stage's start: the matrix as the stage found it
        out.rows = 0;
        out.columns = 0;
        out.values.clear();
        break;
    }
}

} // namespace gauss
