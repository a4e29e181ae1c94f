// The numbers of a matrix's rows as the writers get them: rows of doubles,
// and the function object that turns a row into texts, so that a writer
// never formats a number itself.
#ifndef GAUSS_DOCUMENTS_ROWTEXTS_H
#define GAUSS_DOCUMENTS_ROWTEXTS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace gauss {

// Row r of the matrix after a step, from column 1 on.
using StepRowSource = std::function<const double *(std::int32_t r)>;

// The texts of one row of numbers, in one buffer reused from row to row,
// each with a byte to spare after it, so that the row can be had as one
// text with the texts apart (joined) and no copy.
class RowTexts {
public:
    std::size_t size() const noexcept { return ends_.size(); }
    std::string_view operator[](std::size_t i) const noexcept {
        const std::size_t from = i ? ends_[i - 1] + 1 : 0;
        return {bytes_.data() + from, ends_[i] - from};
    }
    void clear() noexcept {
        ends_.clear();
        used_ = 0;
    }
    // Room for the next text, bytes long at most; add() takes what was written there.
    char *room(std::size_t bytes) {
        if (bytes_.size() < used_ + bytes + 1) bytes_.resize(2 * (used_ + bytes + 1));
        return bytes_.data() + used_;
    }
    void add(std::size_t length) {
        used_ += length;
        ends_.push_back(used_);
        ++used_; // the byte to spare
    }
    // The texts with between after each but the last and end after that.
    std::string_view joined(char between, char end) noexcept {
        if (ends_.empty()) return {};
        for (std::size_t i = 0; i + 1 < ends_.size(); ++i) bytes_[ends_[i]] = between;
        bytes_[ends_.back()] = end;
        return {bytes_.data(), ends_.back() + 1};
    }

private:
    std::vector<char> bytes_;
    std::vector<std::size_t> ends_; // where each text ends
    std::size_t used_ = 0;
};

// Writes the texts of values[0 … count − 1] into texts, which it clears
// first. A writer holds one: another arithmetic's texts come through it.
using RowText = std::function<void(const double *values, std::int32_t count, RowTexts &texts)>;

// The program's own texts: RealToText of each double, with the current separator.
void realRowText(const double *values, std::int32_t count, RowTexts &texts);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_ROWTEXTS_H
