#include "textio/systemreader.h"

#include "solver/state.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace gauss::cli {

namespace {

// A line at least this long moves into its row instead of being copied.
constexpr std::size_t kMovedLine = std::size_t(1) << 20;

// The room for the unfinished line: doubling, but never far beyond the bound,
// where doubling once more would ask for twice the memory the bound allows.
constexpr std::size_t kPendingRoom = kLongestText + (std::size_t(1) << 16);

// Bytes of UTF-16 above this are refused: twice the bound of its UTF-8.
constexpr std::size_t kLongestWide = 2 * kLongestText + 2;

} // namespace

SystemReader::Status SystemReader::feed(std::string_view bytes) {
    if (status_ != Status::Reading) return status_;
    scan_.feed(bytes);
    // A place the scan may name gets its line while its bytes are at hand:
    // the unfinished line's, then these.
    if (!utf16_ && !scan_.isUtf16() && scan_.needsLines()) {
        const LineCounter atPending(line_ + 1);
        scan_.findLines(atPending, pending_, fed_ - pending_.size());
        LineCounter atBytes = atPending;
        atBytes.feed(pending_);
        scan_.findLines(atBytes, bytes, fed_);
    }
    fed_ += bytes.size();
    if (scan_.notText()) {
        notText(scan_.place());
        return status_;
    }
    if (!utf16_ && scan_.isUtf16()) {
        // The mark is the first two bytes, and no line has been taken.
        utf16_ = true;
        wide_ = std::move(pending_);
        pending_.clear();
        scanned_ = 0; // the decoded text is searched from its start
    }
    if (!utf16_) return feedText(bytes);
    if (wide_.size() + bytes.size() > kLongestWide) {
        status_ = Status::TooMuch;
        longLine_ = 1;
        return status_;
    }
    wide_.append(bytes);
    return status_;
}

SystemReader::Status SystemReader::feedText(std::string_view bytes) {
    const std::size_t needed = pending_.size() + bytes.size();
    if (needed > pending_.capacity())
        pending_.reserve(std::max(needed, std::min(2 * pending_.capacity(), kPendingRoom)));
    pending_.append(bytes);

    // A CR at the very end may be the first half of a CR LF still to come.
    std::size_t end = pending_.size();
    if (end > 0 && pending_.back() == '\r') --end;
    // A long first line, once its end has come, becomes its row whole.
    if (scanned_ >= kMovedLine) {
        const std::size_t found = std::string_view(pending_).substr(scanned_, end - scanned_).find_first_of("\r\n");
        if (found != std::string_view::npos) {
            takeLongLine(scanned_ + found);
            if (status_ != Status::Reading) return status_;
            end = pending_.size();
            if (end > 0 && pending_.back() == '\r') --end;
        }
    }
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
    if (status_ == Status::Reading && utf16_) {
        std::string text;
        NotTextPlace place;
        if (!decodeText(wide_, scan_.result(), text, &place)) {
            if (place.why == NotTextPlace::Why::Unknown) {
                place = scan_.place();
                place.line = utf16LineAt(wide_, std::size_t(place.offset), wide_[0] == '\xFE');
            }
            notText(place);
        } else {
            wide_ = std::string();
            if (feedText(text) == Status::Reading) finishText();
        }
    } else if (status_ == Status::Reading) {
        // The last line is still whole here: a character cut off at its end
        // gets its line, and a DOS text's Ctrl-Z goes.
        scan_.findLines(LineCounter(line_ + 1), pending_, fed_ - pending_.size());
        if (scan_.dosEnd() && !pending_.empty() && pending_.back() == '\x1A') {
            pending_.pop_back();
            scanned_ = std::min(scanned_, pending_.size());
        }
        finishText();
    }
    settle();
    return status_;
}

void SystemReader::finishText() {
    if (scanned_ >= kMovedLine) {
        const std::size_t found = std::string_view(pending_).substr(scanned_).find_first_of("\r\n");
        takeLongLine(found == std::string_view::npos ? pending_.size() : scanned_ + found);
        if (status_ != Status::Reading) return;
    }
    takeLines(pending_);
    pending_.clear();
    scanned_ = 0;
}

namespace {

// Rewrites row as the cells of dialect, numbers given the mark to (when
// from is not 0), joined so that the split of the row finds them again.
// Written once, in place of a copy per cell and a text grown by doubling:
// a cell never grows, so the row's new text costs its length once.
void rewriteRow(SystemRow &row, FileDialect dialect, char from, char to) {
    std::string text;
    text.reserve(row.text.size() + 1); // a separator after each cell, the last one dropped
    std::vector<std::size_t> separators;
    std::string minusFree;
    bool inner = false; // a comma inside a cell
    forEachFileCellText(row.text, dialect, [&](std::string_view cell) {
        if (holdsMinusSign(cell)) {
            cellText(cell, minusFree);
            cell = minusFree;
        }
        const bool number = from && looksLikeNumber(cell);
        const std::size_t start = text.size();
        text += cell;
        if (number) std::replace(text.begin() + std::ptrdiff_t(start), text.end(), from, to);
        inner = inner || text.find(',', start) != std::string::npos;
        separators.push_back(text.size());
        text += ' ';
    });
    if (!separators.empty()) {
        text.pop_back(); // none after the last cell
        separators.pop_back();
    }
    char separator = dialect == FileDialect::Tabs ? '\t' : dialect == FileDialect::Semicolons ? ';' : ' ';
    row.split = cellSplitFor(dialect);
    if (dialect == FileDialect::Commas) {
        // A comma inside a cell came from quotes; such a cell is not blank,
        // so the row of tabs keeps its empty cells.
        separator = inner ? '\t' : ',';
        row.split = inner ? CellSplit::Tabs : CellSplit::Commas;
    }
    for (const std::size_t at : separators) text[at] = separator;
    row.text = std::move(text);
}

// Cuts the empty cells that end every row having them, a spreadsheet's empty
// last columns ("1;2;3;"), off the rows' texts: the rows end before them, as
// the window's open has them. Rows split at blanks have no empty cells.
void cutEmptyLastColumns(std::vector<SystemRow> &rows) {
    if (rows.empty() || rows.front().split == CellSplit::Blanks) return;
    std::vector<std::string_view> cells;
    std::size_t width = 0;
    bool cut = false;
    for (const SystemRow &row : rows) {
        splitCells(row.text, row.split, cells);
        width = std::max(width, filledWidth(cells));
        cut = cut || filledWidth(cells) < cells.size();
    }
    if (!cut) return;
    for (SystemRow &row : rows) {
        // The rows have no quotes left: each separator parts two cells.
        const char separator = row.split == CellSplit::Tabs ? '\t' : row.split == CellSplit::Semicolons ? ';' : ',';
        std::size_t at = 0;
        for (std::size_t c = 0; c < width && at != std::string::npos; ++c)
            at = row.text.find(separator, c == 0 ? 0 : at + 1);
        if (width == 0) at = 0;
        if (at != std::string::npos) row.text.resize(at);
    }
}

} // namespace

// Nothing read from a file that is not text is kept.
void SystemReader::notText(const NotTextPlace &place) {
    status_ = Status::NotText;
    notTextPlace_ = place;
    rows_.clear();
    headerLine_ = 0;
    headerText_.clear();
}

void SystemReader::settle() {
    if (settled_) return;
    settled_ = true;
    if (status_ != Status::Reading && status_ != Status::TooManyRows) return;
    const TextEncoding encoding = scan_.result();
    if (encoding == TextEncoding::NotText) {
        notText(scan_.place());
        return;
    }
    if (encoding == TextEncoding::Windows1251) {
        std::string text;
        for (SystemRow &row : rows_) {
            decodeText(row.text, encoding, text);
            row.text.swap(text);
        }
        decodeText(headerText_, encoding, text);
        headerText_.swap(text);
        // U+2212 read in UTF-8 is no minus in Windows-1251: the header is
        // the decoded first line's. A row is not given up when reading
        // stopped with one too many, lest a cut system pass.
        if (headerLine_ != 0 && !isFileHeader(headerText_)) {
            rows_.insert(rows_.begin(), SystemRow{headerLine_, std::move(headerText_), CellSplit::Blanks});
            headerText_.clear();
            headerLine_ = 0;
        } else if (headerLine_ == 0 && !rows_.empty() && (status_ == Status::Reading || firstMayBeHeader_) &&
                   isFileHeader(rows_.front().text)) {
            headerLine_ = rows_.front().line;
            headerText_ = std::move(rows_.front().text);
            rows_.erase(rows_.begin());
        }
    }
    // With the row kept for the first line's sake, the count decides.
    if (firstMayBeHeader_) status_ = rows_.size() > std::size_t(kMaxVarCount) ? Status::TooManyRows : Status::Reading;
    std::vector<std::string_view> lines;
    lines.reserve(rows_.size());
    for (const SystemRow &row : rows_) lines.emplace_back(row.text);
    rule_ = fileRuleOf(lines, decimalMark_);
    const char from = toDecimalMark_ && rule_.decimalMark && rule_.decimalMark != decimalMark_ ? rule_.decimalMark : 0;
    const CellSplit split = cellSplitFor(rule_.dialect);
    for (SystemRow &row : rows_) {
        if (from || (rule_.dialect == FileDialect::Commas && row.text.find('"') != std::string::npos))
            rewriteRow(row, rule_.dialect, from, decimalMark_);
        else row.split = split;
    }
    cutEmptyLastColumns(rows_);
}

// The first line of pending_ ends at end (a line break, or the end of the
// input): it leaves with the buffer, and the rest after its break stays.
void SystemReader::takeLongLine(std::size_t end) {
    std::string line = std::move(pending_);
    std::size_t next = end;
    if (next < line.size()) {
        ++next;
        if (line[end] == '\r' && next < line.size() && line[next] == '\n') ++next;
    }
    pending_.assign(line, next, std::string::npos);
    line.resize(end);
    if (!started_ && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    started_ = true;
    scanned_ = 0;
    takeLine(line, &line);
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

// owner, when given, is the string that line views whole; it may be moved from.
void SystemReader::takeLine(std::string_view line, std::string *owner) {
    ++line_;
    readBytes_ += line.size() + 1;
    if (line.size() > kLongestText) {
        status_ = Status::TooLong;
        longLine_ = line_;
        return;
    }
    if (readBytes_ > kLongestText) {
        status_ = Status::TooMuch;
        longLine_ = line_;
        return;
    }
    if (isSkippedLine(line)) return;
    const auto text = [&] { return owner ? std::move(*owner) : std::string(line); };
    if (rows_.empty() && headerLine_ == 0 && isFileHeader(line)) {
        headerLine_ = line_;
        headerText_ = text();
        return;
    }
    if (rows_.empty() && headerLine_ == 0) firstMayBeHeader_ = line.find(kMinusSign) != std::string_view::npos;
    // The split is the file's, known once the input ends.
    rows_.push_back({line_, text(), CellSplit::Blanks});
    if (rows_.size() > std::size_t(kMaxVarCount) + (firstMayBeHeader_ ? 1 : 0)) status_ = Status::TooManyRows;
}

int readSystemFile(const std::string &path, SystemReader &reader) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    try {
        std::vector<char> buffer(std::size_t(1) << 16);
        while (true) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0) {
                if (errno == EINTR) continue;
                error = errno;
                break;
            }
            if (got == 0 ||
                reader.feed(std::string_view(buffer.data(), std::size_t(got))) != SystemReader::Status::Reading) {
                reader.finish();
                break;
            }
        }
    } catch (const std::bad_alloc &) {
        error = ENOMEM;
    }
    if (!standardInput) ::close(fd);
    return error;
}

SystemShape shapeOf(const std::vector<SystemRow> &rows, std::vector<std::string_view> *cells) {
    SystemShape shape;
    shape.rowCount = rows.size();
    if (cells) cells->clear();
    if (rows.empty()) {
        shape.problem = SystemShape::Problem::NoRows;
        return shape;
    }
    const std::size_t expected = rows.size() + 1;
    if (cells) cells->reserve(rows.size() * expected);
    // Split once while the counts can still make a system; count only, past that.
    bool splitting = cells != nullptr;
    const auto cellCount = [&](const SystemRow &row) {
        if (splitting) {
            const std::size_t found = appendCells(row.text, row.split, *cells, expected);
            if (found <= expected) return found;
            splitting = false;
        }
        return countCells(row.text, row.split);
    };
    shape.firstLine = rows.front().line;
    shape.firstCount = cellCount(rows.front());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::size_t found = cellCount(rows[r]);
        if (found != shape.firstCount) {
            shape.problem = SystemShape::Problem::Ragged;
            shape.line = rows[r].line;
            shape.found = found;
            break;
        }
    }
    if (shape.problem == SystemShape::Problem::None && shape.firstCount != expected)
        shape.problem = SystemShape::Problem::WrongSquare;
    if (cells && shape.problem != SystemShape::Problem::None) cells->clear();
    return shape;
}

} // namespace gauss::cli
