#include "cli/systemreader.h"

#include "solver/state.h"


namespace gauss::cli {

namespace {

// Returns whether a line is skipped: nothing but blanks, or a "#" first.
bool skipped(std::string_view line) {
    const std::string_view text = trimBlanks(line);
    return text.empty() || text.front() == '#';
}

} // namespace

SystemReader::Status SystemReader::feed(std::string_view bytes) {
    if (status_ != Status::Reading) return status_;
    pending_.append(bytes);

    // A CR at the very end may be the first half of a CR LF still to come.
    std::size_t end = pending_.size();
    if (end > 0 && pending_.back() == '\r') --end;
    // Only the bytes not searched before, so a long line costs its length once.
    const std::size_t found = std::string_view(pending_).substr(scanned_, end - scanned_).find_last_of("\r\n");
    if (found != std::string_view::npos) {
        const std::size_t cut = scanned_ + found + 1;
        takeLines(std::string_view(pending_).substr(0, cut));
        pending_.erase(0, cut);
        end = pending_.size() - (!pending_.empty() && pending_.back() == '\r' ? 1 : 0);
    }
    scanned_ = end;
    if (status_ == Status::Reading && end > kLongestText) {
        status_ = Status::TooLong;
        longLine_ = line_ + 1;
    }
    return status_;
}

SystemReader::Status SystemReader::finish() {
    if (status_ != Status::Reading) return status_;
    takeLines(pending_);
    pending_.clear();
    scanned_ = 0;
    return status_;
}

// complete ends with a line break, or is the end of the input.
void SystemReader::takeLines(std::string_view complete) {
    std::vector<std::string_view> lines = splitRows(complete);
    // splitRows drops a byte order mark at the start of its text, which is
    // the file's start only the first time.
    if (started_ && complete.starts_with(kByteOrderMark)) {
        if (lines.empty()) lines.push_back(complete); // the mark alone, at the very end
        else lines.front() = complete.substr(0, lines.front().size() + kByteOrderMark.size());
    }
    started_ = true;
    for (std::string_view line : lines) {
        if (status_ != Status::Reading) return;
        takeLine(line);
    }
}

void SystemReader::takeLine(std::string_view line) {
    ++line_;
    if (line.size() > kLongestText) {
        status_ = Status::TooLong;
        longLine_ = line_;
        return;
    }
    if (skipped(line)) return;
    keptBytes_ += line.size();
    if (keptBytes_ > kLongestText) {
        status_ = Status::TooLong;
        longLine_ = line_;
        return;
    }
    rows_.push_back({line_, std::string(line)});
    if (rows_.size() > std::size_t(kMaxVarCount)) status_ = Status::TooManyRows;
}

SystemShape shapeOf(const std::vector<SystemRow> &rows) {
    SystemShape shape;
    if (rows.empty()) {
        shape.problem = SystemShape::Problem::NoRows;
        return shape;
    }
    // Tabs if any row holds one, else semicolons if any row holds one, else blanks.
    for (const SystemRow &row : rows) {
        const CellSplit own = cellSplitOf(row.text);
        if (own == CellSplit::Tabs) {
            shape.split = own;
            break;
        }
        if (own == CellSplit::Semicolons) shape.split = own;
    }

    const std::size_t expected = rows.size() + 1;
    for (const SystemRow &row : rows) {
        const std::size_t found = countCells(row.text, shape.split);
        if (found != expected) {
            shape.problem = SystemShape::Problem::Ragged;
            shape.line = row.line;
            shape.found = found;
            shape.expected = expected;
            return shape;
        }
    }
    return shape;
}

} // namespace gauss::cli
