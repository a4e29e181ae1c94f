#include "exact/passlog.h"

#include <cstring>

namespace gauss::exact {

Fingerprint::Fingerprint(std::int32_t n, char separator) : hash_(0xcbf29ce484222325ull) {
    const unsigned char head[5] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                   static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24),
                                   static_cast<unsigned char>(separator)};
    mix(head, sizeof head);
}

void Fingerprint::mix(const unsigned char *bytes, std::size_t size) {
    // Eight bytes at a time, each word multiplied into the digest: the
    // forward pass takes a digest of every cell, up to 64,770 of them.
    const auto step = [this](std::uint64_t word) {
        hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        step(word);
    }
    if (i < size) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        step(word ^ (std::uint64_t(size - i) << 59));
    }
}

void Fingerprint::addCell(const void *bytes, std::size_t size) {
    // The length first, so that cells cannot trade characters unseen.
    const std::uint64_t length = size;
    mix(reinterpret_cast<const unsigned char *>(&length), sizeof length);
    mix(static_cast<const unsigned char *>(bytes), size);
}

void PassLog::interruptRunning() {
    for (Forward &forward : running_) forward.interrupted = true;
}

void PassLog::sizeStarted() { interruptRunning(); }

int PassLog::forwardStarted(std::uint64_t fingerprint, std::int32_t n) {
    interruptRunning();
    Forward forward;
    forward.token = nextToken_++;
    forward.fingerprint = fingerprint;
    forward.n = n;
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

void PassLog::backEnded(std::int32_t n, std::vector<std::optional<std::string>> printed, char separator, bool completed) {
    backRan_ = true;
    printed_ = std::move(printed);
    separator_ = separator;
    backFingerprint_ = 0;
    forwardN_ = 0;
    if (!last_) {
        backProvenance_ = Provenance::NoForwardPass;
    } else if (last_->running) {
        backProvenance_ = Provenance::ForwardUnfinished;
    } else if (!last_->completed || last_->interrupted) {
        backProvenance_ = Provenance::ForwardFailed;
    } else if (last_->n != n) {
        backProvenance_ = Provenance::OtherSize;
        forwardN_ = last_->n;
    } else {
        backProvenance_ = completed ? Provenance::Fresh : Provenance::BackFailed;
        backFingerprint_ = last_->fingerprint;
    }
}

ProgramResult PassLog::programResult(std::uint64_t currentFingerprint) const {
    ProgramResult result;
    if (!backRan_) return result;
    result.printed = printed_;
    result.separator = separator_;
    result.forwardN = forwardN_;
    result.provenance = backProvenance_;
    if ((backProvenance_ == Provenance::Fresh || backProvenance_ == Provenance::BackFailed) &&
        currentFingerprint != backFingerprint_)
        result.provenance = Provenance::MatrChanged;
    return result;
}

} // namespace gauss::exact
