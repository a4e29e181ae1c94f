// Cancelling the exact work and hearing how far it is.
#ifndef GAUSS_EXACT_CONTROL_H
#define GAUSS_EXACT_CONTROL_H

#include <atomic>
#include <exception>
#include <functional>
#include <utility>

namespace gauss::exact {

// Thrown when the work was cancelled.
class Cancelled : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// Asks to stop and hears how far the work is; both may be left empty. The
// flag is read between steps, each a small part of the work, so a cancel
// lands within a fraction of a second for systems of 15-digit numbers.
class Control {
public:
    Control() = default;
    Control(const std::atomic<bool> *cancel, std::function<void(int permille)> progress)
        : cancel_(cancel), progress_(std::move(progress)) {}
    // Throws Cancelled once the flag is set.
    void check() const {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw Cancelled();
    }
    void progress(int permille) const {
        check();
        if (progress_) progress_(permille);
    }

private:
    const std::atomic<bool> *cancel_ = nullptr;
    std::function<void(int)> progress_;
};

} // namespace gauss::exact

#endif // GAUSS_EXACT_CONTROL_H
