/*
 * Records which forward pass last touched the matrix and whether it ran undisturbed, so that
 * printed back-substitution results can be labelled with what they rest on. A pass gets a token at
 * its start and returns it at its end; backEnded then fixes a verdict from the latest record, and
 * programResult compares that with the system as it is now.
 */
#include "exact/passlog.h"

namespace gauss::exact {

void PassLog::interruptRunning() {
    // Marks the entries in running_ only; last_ is a separate copy and gets the flag when the pass
    // ends.
    for (Forward &forward : running_) forward.interrupted = true;
}

void PassLog::sizeStarted() { interruptRunning(); }

int PassLog::forwardStarted(SystemStamp system) {
    // Comes before the new pass is added, which would otherwise be marked too.
    interruptRunning();
    Forward forward;
    forward.token = nextToken_++;
    forward.system = system;
    forward.running = true;
    running_.push_back(forward);
    last_ = forward;
    return forward.token;
}

void PassLog::forwardEnded(int token, bool completed) {
    for (auto it = running_.begin(); it != running_.end(); ++it) {
        if (it->token != token) continue;
        Forward forward = *it;
        running_.erase(it);
        forward.running = false;
        forward.completed = completed;
        // A pass that ends after a later one started wrote the matrix last:
        // its steps ran on what the later one left.
        if (last_ && last_->token != token) forward.interrupted = true;
        last_ = forward;
        return;
    }
}

void PassLog::backEnded(std::int32_t n, std::vector<std::optional<std::string>> printed, char separator,
                        bool completed) {
    backRan_ = true;
    printed_ = std::move(printed);
    separator_ = separator;
    // Cleared first so that no stamp or size from an earlier run survives in the branches that set
    // none.
    backSystem_ = SystemStamp{};
    forwardN_ = 0;
    if (!last_) {
        backProvenance_ = Provenance::NoForwardPass;
    } else if (last_->running) {
        backProvenance_ = Provenance::ForwardUnfinished;
    } else if (!last_->completed || last_->interrupted) {
        backProvenance_ = Provenance::ForwardFailed;
    } else if (last_->system.n != n) {
        backProvenance_ = Provenance::OtherSize;
        forwardN_ = last_->system.n;
    } else {
        backProvenance_ = completed ? Provenance::Fresh : Provenance::BackFailed;
        backSystem_ = last_->system;
    }
}

ProgramResult PassLog::programResult(SystemStamp current) const {
    ProgramResult result;
    if (!backRan_) return result;
    result.printed = printed_;
    result.separator = separator_;
    result.forwardN = forwardN_;
    result.provenance = backProvenance_;
    // Only these two verdicts carry a stamp to compare. The stored verdict is left as it is, so a
    // system that again equals the stamp gets it back.
    if ((backProvenance_ == Provenance::Fresh || backProvenance_ == Provenance::BackFailed) &&
        current != backSystem_)
        result.provenance = Provenance::MatrChanged;
    return result;
}

} // namespace gauss::exact
