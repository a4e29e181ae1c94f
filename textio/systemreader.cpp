#include "textio/systemreader.h"

#include "solver/state.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gauss::cli {

namespace {

// The room for the text: doubling, but never far beyond the bounds (all
// lines taken, and the unfinished one), where doubling once more would ask
// for twice the memory they allow.
constexpr std::size_t kTextRoom = 2 * kLongestText + (std::size_t(1) << 17);

// Bytes of UTF-16 above this are refused: twice the bound of its UTF-8.
constexpr std::size_t kLongestWide = 2 * kLongestText + 2;

} // namespace

void SystemReader::expect(std::uint64_t bytes) {
    if (text_.empty()) text_.reserve(std::size_t(std::min<std::uint64_t>(bytes, kTextRoom)));
}

SystemReader::Status SystemReader::feed(std::string_view bytes) {
    if (status_ != Status::Reading) return status_;
    scan_.feed(bytes);
    // A place the scan may name gets its line while its bytes are at hand:
    // the unfinished line's, then these.
    if (!utf16_ && !scan_.isUtf16() && scan_.needsLines()) {
        const std::string_view pending = std::string_view(text_).substr(lineStart_);
        const LineCounter atPending(line_ + 1);
        scan_.findLines(atPending, pending, fed_ - pending.size());
        LineCounter atBytes = atPending;
        atBytes.feed(pending);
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
        wide_ = std::move(text_);
        text_.clear();
        lineStart_ = scanned_ = 0; // the decoded text is searched from its start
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
    const std::size_t needed = text_.size() + bytes.size();
    if (needed > text_.capacity()) text_.reserve(std::max(needed, std::min(2 * text_.capacity(), kTextRoom)));
    text_.append(bytes);

    // A CR at the very end may be the first half of a CR LF still to come.
    std::size_t end = text_.size();
    if (end > lineStart_ && text_.back() == '\r') --end;
    // Only the bytes not searched before, so a long line costs its length once.
    const std::size_t found = std::string_view(text_).substr(scanned_, end - scanned_).find_last_of("\r\n");
    if (found != std::string_view::npos) {
        takeLines(scanned_ + found + 1);
        if (status_ != Status::Reading) return status_;
    }
    scanned_ = end;
    if (end - lineStart_ > kLongestText) {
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
            if (feedText(text) == Status::Reading) takeLines(text_.size());
        }
    } else if (status_ == Status::Reading) {
        // The last line is still whole here: a character cut off at its end
        // gets its line, and a DOS text's Ctrl-Z goes.
        const std::string_view pending = std::string_view(text_).substr(lineStart_);
        scan_.findLines(LineCounter(line_ + 1), pending, fed_ - pending.size());
        if (scan_.dosEnd() && !pending.empty() && pending.back() == '\x1A') {
            text_.pop_back();
            scanned_ = std::min(scanned_, text_.size());
        }
        takeLines(text_.size());
    }
    read();
    return status_;
}

// Nothing read from a file that is not text is kept.
void SystemReader::notText(const NotTextPlace &place) {
    status_ = Status::NotText;
    notTextPlace_ = place;
    rows_.clear();
    cells_.clear();
    headerLine_ = 0;
    headerText_.clear();
}

void SystemReader::read() {
    if (read_) return;
    read_ = true;
    if (status_ != Status::Reading && status_ != Status::TooManyRows) return;
    const TextEncoding encoding = scan_.result();
    if (encoding == TextEncoding::NotText) {
        notText(scan_.place());
        return;
    }
    // Only the lines taken: the bytes after the row that stopped reading are no part of it.
    text_.resize(keptEnd_);
    if (encoding == TextEncoding::Windows1251) {
        std::string text;
        decodeText(text_, encoding, text);
        text_.swap(text);
    }
    // The cells are views into text_, or into changed_ for those that read
    // otherwise: room for all of them, so that none moves.
    if (text_.find('"') != std::string::npos || text_.find(kMinusSign) != std::string::npos)
        changed_.reserve(text_.size());
    TextRows read =
        readTextRows(text_, decimalMark_, [&](std::size_t row, std::size_t rows, std::span<const std::string_view> cells) {
        // Most files have as many cells in every line as in the first.
        if (row == 0) cells_.reserve(rows * cells.size());
        for (std::string_view cell : cells) {
            if (reinterpret_cast<std::uintptr_t>(cell.data()) - reinterpret_cast<std::uintptr_t>(text_.data()) >
                text_.size()) {
                const std::size_t from = changed_.size();
                changed_ += cell;
                cell = std::string_view(changed_).substr(from);
            }
            cells_.push_back(cell);
        }
    });
    rule_ = read.rule;
    headerLine_ = read.headerLine;
    headerText_ = std::move(read.header);
    // With the row kept for the first line's sake, the count decides.
    if (firstMayBeHeader_)
        status_ = read.rows.size() > std::size_t(kMaxVarCount) ? Status::TooManyRows : Status::Reading;
    // Rows that end before their empty last columns leave no gap: each row's
    // cells follow the row before.
    std::size_t at = 0;
    for (FileRow &row : read.rows) {
        if (row.firstCell != at)
            std::copy(cells_.begin() + std::ptrdiff_t(row.firstCell),
                      cells_.begin() + std::ptrdiff_t(row.firstCell + row.cellCount), cells_.begin() + std::ptrdiff_t(at));
        row.firstCell = at;
        at += row.cellCount;
    }
    cells_.resize(at);
    if (toDecimalMark_ && rule_.decimalMark != 0 && rule_.decimalMark != decimalMark_) {
        // In place: every cell lies in text_ or changed_, which the reader owns.
        for (const std::string_view cell : cells_) {
            const std::size_t mark = decimalMarkAt(cell, rule_.decimalMark);
            if (mark != std::string_view::npos) const_cast<char *>(cell.data())[mark] = decimalMark_;
        }
    }
    rows_.reserve(read.rows.size());
    for (const FileRow &row : read.rows)
        rows_.push_back({row.line, std::span<const std::string_view>(cells_).subspan(row.firstCell, row.cellCount)});
}

// The lines of text_ from lineStart_ to end, which ends with a line break or
// is the end of the input.
void SystemReader::takeLines(std::size_t end) {
    const std::string_view complete = std::string_view(text_).substr(lineStart_, end - lineStart_);
    std::vector<std::string_view> lines = splitRows(complete);
    // splitRows drops a byte order mark at the start of its text, which is
    // the file's start only the first time.
    if (lineStart_ > 0 && complete.starts_with(kByteOrderMark)) {
        if (lines.empty()) lines.push_back(complete); // the mark alone, at the very end
        else lines.front() = complete.substr(0, lines.front().size() + kByteOrderMark.size());
    }
    lineStart_ = end;
    for (std::string_view line : lines) {
        if (status_ != Status::Reading) return;
        takeLine(line);
    }
}

void SystemReader::takeLine(std::string_view line) {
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
    keptEnd_ = std::size_t(line.data() + line.size() - text_.data());
    if (isSkippedLine(line)) return;
    if (dataRows_ == 0 && headerLine_ == 0 && isFileHeader(line)) {
        headerLine_ = line_;
        headerText_ = std::string(line);
        return;
    }
    if (dataRows_ == 0 && headerLine_ == 0) firstMayBeHeader_ = line.find(kMinusSign) != std::string_view::npos;
    ++dataRows_;
    if (dataRows_ > std::size_t(kMaxVarCount) + (firstMayBeHeader_ ? 1 : 0)) status_ = Status::TooManyRows;
}

int feedFromFile(const std::string &path, SystemReader &reader) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    try {
        // A file's text is kept whole: room for all of it at once.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
            reader.expect(std::uint64_t(info.st_size));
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
    shape.firstLine = rows.front().line;
    shape.firstCount = rows.front().cells.size();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::size_t found = rows[r].cells.size();
        if (found != shape.firstCount) {
            shape.problem = SystemShape::Problem::Ragged;
            shape.line = rows[r].line;
            shape.found = found;
            break;
        }
    }
    if (shape.problem == SystemShape::Problem::None && shape.firstCount != expected)
        shape.problem = SystemShape::Problem::WrongSquare;
    if (cells && shape.problem == SystemShape::Problem::None) {
        cells->reserve(rows.size() * expected);
        for (const SystemRow &row : rows) cells->insert(cells->end(), row.cells.begin(), row.cells.end());
    }
    return shape;
}

} // namespace gauss::cli
