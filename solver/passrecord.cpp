#include "solver/passrecord.h"

#include "numbers/errors.h"
#include "numbers/numtext.h"
#include "solver/state.h"

#include <algorithm>

namespace gauss {

void PassRecord::breakIntoRunning() {
    for (auto &running : running_) running.first.interrupted = true;
}

void PassRecord::sizeStarts() {
    if (running_.empty()) return;
    breakIntoRunning();
    ++serial_;
}

PassCapture &PassRecord::forwardStarts(SystemStamp system) {
    breakIntoRunning();
    // A fresh capture would ask the system for its pages at every pass; a
    // pass started inside another's box must not write into that one's.
    std::shared_ptr<PassCapture> capture = std::move(spare_);
    if (!capture) capture = std::make_shared<PassCapture>();
    capture->clear();
    ForwardRecord forward;
    forward.serial = nextForward_++;
    forward.system = system;
    forward.capture = capture;
    last_ = forward;
    running_.emplace_back(std::move(forward), std::move(capture));
    ++serial_;
    return *running_.back().second;
}

void PassRecord::forwardEnds(bool completed) {
    if (running_.empty()) return;
    ForwardRecord forward = std::move(running_.back().first);
    running_.pop_back();
    forward.end = completed ? PassEnd::Finished : PassEnd::Failed;
    // A pass that ends after a later one started wrote the matrix last: its
    // steps ran on what the later one left.
    if (last_ && last_->serial != forward.serial) forward.interrupted = true;
    // The capture the record gives up can lend its storage to the next pass,
    // unless a view still holds it.
    if (last_ && last_->capture != forward.capture && last_->capture.use_count() == 1 && running_.empty())
        spare_ = std::const_pointer_cast<PassCapture>(std::move(last_->capture));
    last_ = std::move(forward);
    ++serial_;
}

StepListener &PassRecord::backStarts(std::int32_t n, char separator) {
    BackRecord back;
    back.n = n;
    back.separator = separator;
    back.forward = last_;
    // The steps stay with the forward record; this is only how it stood.
    if (back.forward) back.forward->capture.reset();
    if (n > 0 && n <= kMaxVarCount) {
        back.x.resize(std::size_t(n));
        back.printed.resize(std::size_t(n));
    }
    back_ = std::move(back);
    ++serial_;
    return backListener_;
}

void PassRecord::backEnds(bool completed) {
    if (!back_) return;
    if (back_->end == PassEnd::Running) back_->end = completed ? PassEnd::Finished : PassEnd::Failed;
    ++serial_;
}

void PassRecord::BackListener::solved(std::int32_t i) {
    BackRecord &back = *record_.back_;
    if (i < 1 || std::size_t(i) > back.x.size()) return;
    // What Memo1 got: the same conversion, with the same separator, of the
    // same stored double.
    const double x = WorkMatrix(i, back.n + 2);
    back.x[std::size_t(i - 1)] = x;
    back.printed[std::size_t(i - 1)] = std::string(RealToText(x));
}

void PassRecord::BackListener::failed(const Exception &failure, const FailurePlace &) {
    BackRecord &back = *record_.back_;
    back.end = PassEnd::Failed;
    back.failure = failure.message();
}

std::optional<StepHistory> PassRecord::history() const {
    if (!last_ || !last_->capture) return std::nullopt;
    std::int32_t backN = -1;
    if (back_ && back_->forward && back_->forward->serial == last_->serial) backN = back_->n;
    return StepHistory(*last_->capture, backN);
}

Currency stepsCurrency(const PassRecord &record, const SystemStamp &now) {
    const std::optional<ForwardRecord> &forward = record.forward();
    if (!forward) return record.back() ? Currency::NoForwardPass : Currency::NoPass;
    if (forward->end == PassEnd::Running) return Currency::ForwardWaiting;
    if (forward->end == PassEnd::Failed || forward->interrupted) return Currency::ForwardFailed;
    return forward->system == now ? Currency::Current : Currency::SystemChanged;
}

Currency resultCurrency(const PassRecord &record, const SystemStamp &now) {
    const std::optional<BackRecord> &back = record.back();
    if (!back) return Currency::NoPass;
    if (!back->forward) return Currency::NoForwardPass;
    const ForwardRecord &forward = *back->forward;
    if (forward.end == PassEnd::Running) return Currency::ForwardWaiting;
    if (forward.end == PassEnd::Failed || forward.interrupted) return Currency::ForwardFailed;
    if (forward.system.n != back->n) return Currency::OtherSize;
    if (forward.system != now) return Currency::SystemChanged;
    if (back->end != PassEnd::Finished) return Currency::BackFailed;
    return Currency::Current;
}

} // namespace gauss
