#include "textio/blocktextfile.h"

#include "textio/blocktext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <emmintrin.h>

#include <iconv.h>
#include <utility>

namespace gauss {

namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Control bytes no text file holds: all of C0 but the blanks and line
// breaks, and DEL. gzip starts with 1F, ELF with 7F, PNG holds 1A and NULs.
constexpr bool isControl(unsigned char c) noexcept {
    if (c >= 0x20) return c == 0x7F;
    return c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v';
}

bool startsUtf16LE(const unsigned char *head, std::size_t size) noexcept {
    return size >= 2 && head[0] == 0xFF && head[1] == 0xFE;
}
bool startsUtf16BE(const unsigned char *head, std::size_t size) noexcept {
    return size >= 2 && head[0] == 0xFE && head[1] == 0xFF;
}
bool startsUtf8Mark(const unsigned char *head, std::size_t size) noexcept {
    return size >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF;
}

} // namespace

namespace {

// Bytes that change nothing in the scan between characters: ASCII but the control bytes.
constexpr auto kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 0x80; ++c) plain[std::size_t(c)] = !isControl(static_cast<unsigned char>(c));
    return plain;
}();

// The lanes of 16 bytes or UTF-16 units (Unit: 1 or 2 bytes) that are plain:
// a blank or line break, or printable ASCII. Compared as signed, so that
// bytes from 0x80 on, and units from 0x8000 on, are none of them.
template <int Unit>
[[gnu::always_inline]] inline unsigned plainLanes(__m128i v) noexcept {
    const auto between = [&](int low, int high) { // low < lane < high
        if constexpr (Unit == 1)
            return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(char(low))),
                                 _mm_cmplt_epi8(v, _mm_set1_epi8(char(high))));
        else
            return _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(short(low))),
                                 _mm_cmplt_epi16(v, _mm_set1_epi16(short(high))));
    };
    return unsigned(_mm_movemask_epi8(_mm_or_si128(between(0x1F, 0x7F), between(0x08, 0x0E))));
}

// The end of the run of plain bytes from i on, 16 bytes looked at a time.
std::size_t plainRunEnd(std::string_view bytes, std::size_t i) noexcept {
    for (; i + 16 <= bytes.size(); i += 16) {
        const unsigned plain = plainLanes<1>(_mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i)));
        if (plain != 0xFFFF) return i + std::size_t(std::countr_one(plain));
    }
    while (i < bytes.size() && kPlainBytes[static_cast<unsigned char>(bytes[i])]) ++i;
    return i;
}

} // namespace

void LineCounter::feed(std::string_view bytes) noexcept {
    for (const char c : bytes) {
        if (c == '\r') ++line_;
        else if (c == '\n' && !afterCr_) ++line_;
        afterCr_ = c == '\r';
    }
}

std::int64_t utf16LineAt(std::string_view bytes, std::size_t offset, bool bigEndian) noexcept {
    std::int64_t line = 1;
    bool afterCr = false;
    for (std::size_t i = 2; i < offset && i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        const bool cr = high == 0 && low == '\r';
        if (cr || (high == 0 && low == '\n' && !afterCr)) ++line;
        afterCr = cr;
    }
    return line;
}

std::string notTextText(const NotTextPlace &place) {
    char value[16];
    std::snprintf(value, sizeof value, place.unit ? "0x%04X" : "0x%02X", place.value);
    const std::string at = std::string(value) + " со смещением " + std::to_string(place.offset);
    using Why = NotTextPlace::Why;
    switch (place.why) {
    case Why::Unknown: break;
    case Why::Control:
        if (place.unit) {
            std::snprintf(value, sizeof value, "U+%04X", place.value);
            return std::string("управляющий знак ") + value + " со смещением " + std::to_string(place.offset);
        }
        return "управляющий байт " + at;
    case Why::BrokenUtf8: return "байт " + at + " нарушает UTF-8, хотя файл начинается с метки UTF-8";
    case Why::Undefined1251: return "байт " + at + ": текст не в UTF-8, а в Windows-1251 такого знака нет";
    case Why::OddUtf16: return "лишний байт " + at + ": в UTF-16 число байтов чётное";
    case Why::LoneSurrogate: return "непарный суррогат UTF-16 " + at;
    }
    return std::string();
}

std::string notTextWhere(const NotTextPlace &place) {
    const std::string what = notTextText(place);
    if (place.line <= 0 || what.empty()) return what;
    return "в строке " + std::to_string(place.line) + " " + what;
}

void EncodingScan::broken(std::uint64_t offset, unsigned char value) noexcept {
    brokenUtf8_ = {NotTextPlace::Why::BrokenUtf8, offset, value, false, 0};
    utf8_ = false;
}

void EncodingScan::feed(std::string_view bytes) noexcept {
    using Why = NotTextPlace::Why;
    for (std::size_t i = 0; i < bytes.size();) {
        // A Ctrl-Z with more after it ends no DOS text.
        if (ctrlZ_) {
            ctrlZ_ = false;
            if (!notText()) control_ = ctrlZPlace_;
        }
        // UTF-16 is known by its second byte, before any byte it holds is scanned.
        if (size_ >= 2 && isUtf16()) {
            size_ += bytes.size() - i;
            last_ = static_cast<unsigned char>(bytes.back());
            break;
        }
        // Most of a file is plain ASCII: runs of it between characters only add to the size.
        if (size_ >= 3 && need_ == 0) {
            const std::size_t start = i;
            i = plainRunEnd(bytes, i);
            size_ += i - start;
            if (i == bytes.size()) break;
        }
        const auto c = static_cast<unsigned char>(bytes[i++]);
        const std::uint64_t at = size_;
        if (size_ < 3) head_[size_] = c;
        ++size_;
        if (c < 0x80) {
            if (c == 0x1A) {
                ctrlZ_ = true;
                ctrlZPlace_ = {Why::Control, at, c, false, 0};
            } else if (isControl(c) && !notText()) {
                control_ = {Why::Control, at, c, false, 0};
            }
            if (need_ > 0 && utf8_) broken(sequence_.offset, static_cast<unsigned char>(sequence_.value));
            continue;
        }
        if (c == 0x98 && undefined1251_.why == Why::Unknown) undefined1251_ = {Why::Undefined1251, at, c, false, 0};
        if (!utf8_) continue;
        if (need_ > 0) {
            if (c < low_ || c > high_) {
                broken(sequence_.offset, static_cast<unsigned char>(sequence_.value));
                continue;
            }
            --need_;
            low_ = 0x80, high_ = 0xBF;
            continue;
        }
        // The first byte of a character, and the range its second byte must
        // fall in: no overlong forms, no surrogates, nothing past U+10FFFF.
        sequence_ = {Why::BrokenUtf8, at, c, false, 0};
        if (c >= 0xC2 && c <= 0xDF) need_ = 1;
        else if (c == 0xE0) need_ = 2, low_ = 0xA0;
        else if (c == 0xED) need_ = 2, high_ = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) need_ = 2;
        else if (c == 0xF0) need_ = 3, low_ = 0x90;
        else if (c == 0xF4) need_ = 3, high_ = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) need_ = 3;
        else broken(at, c);
    }
}

bool EncodingScan::isUtf16() const noexcept { return startsUtf16LE(head_, size_) || startsUtf16BE(head_, size_); }

TextEncoding EncodingScan::result() const noexcept {
    if (startsUtf16LE(head_, size_) || startsUtf16BE(head_, size_)) {
        if (size_ % 2 != 0) return TextEncoding::NotText;
        return startsUtf16LE(head_, size_) ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
    }
    if (notText()) return TextEncoding::NotText;
    if (utf8_ && need_ == 0) return TextEncoding::Utf8;
    // A file that says it is UTF-8 and is not is no Windows-1251 either.
    if (startsUtf8Mark(head_, size_) || undefined1251_.why != NotTextPlace::Why::Unknown) return TextEncoding::NotText;
    return TextEncoding::Windows1251;
}

NotTextPlace EncodingScan::place() const noexcept {
    if (isUtf16()) {
        if (size_ % 2 == 0) return {};
        return {NotTextPlace::Why::OddUtf16, size_ - 1, last_, false, 0};
    }
    if (notText()) return control_;
    if (utf8_ && need_ == 0) return {};
    // A character begun at the very end is cut off.
    if (startsUtf8Mark(head_, size_)) return utf8_ ? sequence_ : brokenUtf8_;
    return undefined1251_;
}

bool EncodingScan::needsLines() const noexcept {
    for (const NotTextPlace *p : {&control_, &brokenUtf8_, &undefined1251_, &ctrlZPlace_})
        if (p->why != NotTextPlace::Why::Unknown && p->line == 0) return true;
    return false;
}

void EncodingScan::findLines(const LineCounter &counter, std::string_view bytes, std::uint64_t offset) noexcept {
    for (NotTextPlace *p : {&control_, &brokenUtf8_, &undefined1251_, &ctrlZPlace_, &sequence_}) {
        if (p->why == NotTextPlace::Why::Unknown || p->line != 0) continue;
        if (p->offset < offset) {
            p->line = -1; // gone before it was looked for
            continue;
        }
        if (p->offset - offset >= bytes.size()) continue;
        LineCounter at = counter;
        at.feed(bytes.substr(0, std::size_t(p->offset - offset)));
        p->line = at.line();
    }
}

TextEncoding textEncodingOf(std::string_view bytes) noexcept {
    EncodingScan scan;
    scan.feed(bytes);
    return scan.result();
}

std::size_t byteOrderMarkSize(std::string_view bytes, TextEncoding encoding) noexcept {
    switch (encoding) {
    case TextEncoding::Utf8: return bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    case TextEncoding::Utf16LE: return bytes.starts_with("\xFF\xFE") ? 2 : 0;
    case TextEncoding::Utf16BE: return bytes.starts_with("\xFE\xFF") ? 2 : 0;
    default: return 0;
    }
}

namespace {

// Converts with iconv into utf8; false when some input does not convert.
bool convert(const char *from, std::string_view bytes, std::size_t most, std::string &utf8) {
    const iconv_t cd = ::iconv_open("UTF-8", from);
    if (cd == iconv_t(-1)) return false;
    utf8.resize(most);
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char *out = utf8.data();
    std::size_t outLeft = utf8.size();
    const std::size_t done = bytes.empty() ? 0 : ::iconv(cd, &in, &inLeft, &out, &outLeft);
    ::iconv_close(cd);
    if (done == std::size_t(-1) || inLeft != 0) return false;
    utf8.resize(utf8.size() - outLeft);
    return true;
}

// UTF-16 into UTF-8, false for a lone surrogate or a control character. A
// system's file is nearly all ASCII: its runs are copied here, and only the
// runs between them go through iconv.
bool decodeUtf16(std::string_view bytes, bool bigEndian, std::string &utf8, NotTextPlace &where) {
    using Why = NotTextPlace::Why;
    if (bytes.size() % 2 != 0) {
        where = {Why::OddUtf16, bytes.size() - 1, static_cast<unsigned char>(bytes.back()), false, 0};
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const begin = p;
    const auto *const stop = p + bytes.size();
    const int high = bigEndian ? 0 : 1, low = 1 - high; // the bytes of a unit
    // 2 bytes make at most 3 in UTF-8, a surrogate pair's 4 make 4.
    utf8.resize(bytes.size() / 2 * 3);
    char *out = utf8.data();
    char *const end = out + utf8.size();
    iconv_t cd = iconv_t(-1);
    bool decoded = true;
    while (decoded && p < stop) {
        // Eight units at a time; a run's last eight bytes are written whole
        // and counted as far as the run goes, which the room for three
        // bytes a unit allows.
        for (; stop - p >= 16; p += 16, out += 8) {
            __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (bigEndian) units = _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
            const unsigned plain = plainLanes<2>(units);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
            if (plain != 0xFFFF) {
                const auto run = std::size_t(std::countr_one(plain)) / 2;
                p += 2 * run;
                out += run;
                break;
            }
        }
        for (; p < stop && p[high] == 0 && kPlainBytes[p[low]]; p += 2) *out++ = char(p[low]);
        if (p < stop && p[high] == 0 && p[low] < 0x80) {
            decoded = false;
            where = {Why::Control, std::uint64_t(p - begin), p[low], true, 0};
            break;
        }
        const unsigned char *const start = p;
        while (p < stop && (p[high] != 0 || p[low] >= 0x80)) p += 2;
        if (p == start) continue;
        // A run ends before an ASCII character, so no surrogate pair is cut.
        if (cd == iconv_t(-1) && (cd = ::iconv_open("UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE")) == iconv_t(-1))
            return false;
        char *in = reinterpret_cast<char *>(const_cast<unsigned char *>(start));
        std::size_t inLeft = std::size_t(p - start), outLeft = std::size_t(end - out);
        decoded = ::iconv(cd, &in, &inLeft, &out, &outLeft) != std::size_t(-1) && inLeft == 0;
        if (!decoded) {
            // iconv stops at the surrogate it cannot pair.
            const auto *unit = reinterpret_cast<const unsigned char *>(in);
            where = {Why::LoneSurrogate, std::uint64_t(unit - begin), unsigned(unit[high]) << 8 | unit[low], true, 0};
        }
    }
    if (cd != iconv_t(-1)) ::iconv_close(cd);
    utf8.resize(std::size_t(out - utf8.data()));
    return decoded;
}

} // namespace

bool decodeText(std::string_view bytes, TextEncoding encoding, std::string &utf8, NotTextPlace *where) {
    const std::size_t mark = byteOrderMarkSize(bytes, encoding);
    const std::string_view text = bytes.substr(mark);
    switch (encoding) {
    case TextEncoding::Utf8: utf8.assign(text); return true;
    // Each byte is one character of at most 3 bytes in UTF-8.
    case TextEncoding::Windows1251: return convert("WINDOWS-1251", text, 3 * text.size(), utf8);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool bigEndian = encoding == TextEncoding::Utf16BE;
        NotTextPlace place;
        if (decodeUtf16(text, bigEndian, utf8, place)) return true;
        if (where && place.why != NotTextPlace::Why::Unknown) {
            place.offset += mark;
            place.line = mark == 2 ? utf16LineAt(bytes, std::size_t(place.offset), bigEndian) : -1;
            *where = place;
        }
        return false;
    }
    case TextEncoding::NotText: return false;
    }
    return false;
}

namespace {

// A field of nothing but an optional sign and digits.
bool isBareInteger(std::string_view field) noexcept {
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) field.remove_prefix(1);
    if (field.empty()) return false;
    for (const char c : field)
        if (!isDigit(c)) return false;
    return true;
}

// Whether every comma of line stands inside a number written with a decimal
// comma, as "1,5 2,5" has them: digits on either side, no dot.
bool commasInNumbers(std::string_view line) {
    for (std::string_view cell : splitCells(line, CellSplit::Blanks)) {
        const std::size_t comma = cell.find(',');
        if (comma == std::string_view::npos) continue;
        if (!looksLikeNumber(cell) || cell.find('.') != std::string_view::npos || comma == 0 ||
            comma + 1 == cell.size() || !isDigit(cell[comma - 1]) || !isDigit(cell[comma + 1]))
            return false;
    }
    return true;
}

// Whether only bare integers stand between the commas of line: "1,5,2".
bool onlyIntegersBetweenCommas(std::string_view line) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(',', start);
        if (!isBareInteger(line.substr(start, end == std::string_view::npos ? end : end - start))) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// Calls take(text) for each cell of line as a line of a file whose rule
// splits by dialect, before cellText.
template <class Take>
void forEachFileCell(std::string_view line, CellSplit dialect, std::string &unquoted, Take take) {
    forEachCell(line, lineSplit(line, dialect), unquoted, take);
}

} // namespace

FileRule fileRuleOf(std::span<const std::string_view> lines, char localeMark) {
    FileRule rule;
    // A comma in every line may part cells; one only in some is a decimal mark, or a typo.
    bool tab = false, semicolon = false, comma = !lines.empty();
    for (std::string_view line : lines) {
        // A tab or semicolon that only ends a line is an empty last column, no split.
        line = withoutTrailingSeparators(line, CellSplit::Blanks);
        tab = tab || line.find('\t') != std::string_view::npos;
        semicolon = semicolon || line.find(';') != std::string_view::npos;
        comma = comma && line.find(',') != std::string_view::npos;
    }
    if (tab) rule.dialect = CellSplit::Tabs;
    else if (semicolon) rule.dialect = CellSplit::Semicolons;
    else if (comma) {
        bool integers = true, inNumbers = true, oneComma = true;
        for (std::string_view line : lines) {
            line = trimBlanks(withoutTrailingSeparators(line, CellSplit::Blanks));
            integers = integers && onlyIntegersBetweenCommas(line);
            inNumbers = inNumbers && commasInNumbers(line);
            oneComma = oneComma && line.find(',') == line.rfind(',');
        }
        // "1,1,1,6" is no number with a decimal comma: only when each line
        // holds one comma ("2,5") do both readings give numbers.
        if (integers && !oneComma) {
            rule.dialect = CellSplit::Commas;
        } else if (integers) {
            rule.byLocale = true;
            rule.dialect = localeMark == ',' ? CellSplit::Blanks : CellSplit::Commas;
        } else {
            rule.dialect = inNumbers ? CellSplit::Blanks : CellSplit::Commas;
        }
    }

    DecimalMarks marks;
    std::string unquoted;
    for (std::string_view line : lines) {
        // Only a line that may show a mark not yet seen is split: a comma
        // inside a comma line's cell needs a quote.
        const bool mayShowDot = !marks.dot() && line.find('.') != std::string_view::npos;
        const bool mayShowComma =
            !marks.comma() && line.find(rule.dialect == CellSplit::Commas ? '"' : ',') != std::string_view::npos;
        if (!mayShowDot && !mayShowComma) continue;
        forEachFileCell(line, rule.dialect, unquoted, [&](std::string_view cell) { marks.see(cell); });
        if (marks.dot() && marks.comma()) break;
    }
    rule.decimalMark = marks.mark();
    return rule;
}

CellSplit lineSplit(std::string_view line, CellSplit dialect) noexcept {
    if (dialect != CellSplit::Tabs && dialect != CellSplit::Semicolons) return dialect;
    line = withoutTrailingSeparators(line, CellSplit::Blanks);
    return line.find(dialect == CellSplit::Tabs ? '\t' : ';') == std::string_view::npos ? CellSplit::Blanks : dialect;
}

void fileCells(std::string_view line, CellSplit dialect, std::vector<std::string> &cells) {
    cells.clear();
    std::string unquoted;
    forEachFileCell(line, dialect, unquoted, [&](std::string_view cell) { cells.push_back(cellText(cell)); });
}

void DecimalMarks::see(std::string_view cell) noexcept {
    // Most cells are plain: the place of their one mark is known at once.
    const std::size_t at = plainDecimalSeparator(cell);
    if (at == kNotPlain) {
        if (!looksLikeNumber(cell)) return;
        dot_ = dot_ || cell.find('.') != std::string_view::npos;
        comma_ = comma_ || cell.find(',') != std::string_view::npos;
    } else if (at < cell.size()) {
        (cell[at] == '.' ? dot_ : comma_) = true;
    }
}

std::size_t decimalMarkAt(std::string_view cell, char from) noexcept {
    const std::size_t at = plainDecimalSeparator(cell);
    if (at != kNotPlain) return at < cell.size() && cell[at] == from ? at : std::string_view::npos;
    // A number holds one mark at most.
    const std::size_t mark = cell.find(from);
    return mark != std::string_view::npos && looksLikeNumber(cell) ? mark : std::string_view::npos;
}

std::string fileRuleText(const FileRule &rule) {
    // In the order of CellSplit.
    static const char *const kSplits[] = {"табуляциями", "точками с запятой", "пробелами", "запятыми"};
    std::string text = std::string("ячейки разделены ") + kSplits[int(rule.dialect)];
    if (rule.decimalMark) text += std::string(", десятичный разделитель «") + rule.decimalMark + "»";
    return text;
}

bool isSkippedLine(std::string_view line) noexcept {
    // ";;;" and ",,,": a spreadsheet's empty row.
    const std::string_view text = trimBlanks(withoutTrailingSeparators(line, CellSplit::Commas));
    return text.empty() || text.front() == '#';
}

bool isFileHeader(std::string_view line) {
    if (!isHeaderRow(line)) return false;
    if (line.find(',') == std::string_view::npos) return true;
    bool number = false;
    std::string unquoted;
    forEachCell(line, CellSplit::Commas, unquoted,
                [&](std::string_view cell) { number = number || looksLikeNumber(cell); });
    return !number;
}

std::vector<std::string_view> FileCells::cells(const FileRow &row) const {
    std::vector<std::string_view> views;
    views.reserve(row.cellCount);
    for (std::size_t c = 0; c < row.cellCount; ++c) views.push_back(cell(row, c));
    return views;
}

namespace {

} // namespace

namespace {

// readFileCells, of bytes that owned holds when given.
FileCells readFile(std::string_view bytes, std::string *owned, char localeMark) {
    FileCells file;
    EncodingScan scan;
    scan.feed(bytes);
    file.encoding = scan.result();
    if (scan.dosEnd()) bytes.remove_suffix(1);
    // The cells are read where they lie, in the file's text as UTF-8:
    // splitRows drops a UTF-8 mark itself, and a second one stays, as in
    // gauss-solve.
    if (file.encoding == TextEncoding::Utf8) {
        if (owned) {
            owned->resize(bytes.size());
            file.text = std::move(*owned);
        } else {
            file.text.assign(bytes);
        }
    } else if (file.encoding == TextEncoding::NotText || !decodeText(bytes, file.encoding, file.text, &file.notText)) {
        if (file.encoding == TextEncoding::NotText) {
            scan.findLines(LineCounter(), bytes, 0);
            file.notText = scan.place();
            if (file.notText.why == NotTextPlace::Why::OddUtf16)
                file.notText.line = utf16LineAt(bytes, std::size_t(file.notText.offset), bytes[0] == '\xFE');
        }
        file.encoding = TextEncoding::NotText;
        file.text.clear();
        return file;
    }
    return readTextCells(std::move(file.text), file.encoding, localeMark);
}

} // namespace

FileCells readFileCells(std::string_view bytes, char localeMark) { return readFile(bytes, nullptr, localeMark); }

FileCells takeFileCells(std::string bytes, char localeMark) {
    const std::string_view view = bytes;
    return readFile(view, &bytes, localeMark);
}

TextRows readTextRows(std::string_view text, char localeMark,
                      const std::function<void(std::size_t row, std::size_t rows, std::span<const std::string_view> cells)> &takeLine) {
    TextRows read;
    std::vector<std::string_view> lines;
    std::vector<std::int64_t> numbers;
    std::int64_t number = 0;
    for (std::string_view line : splitRows(text)) {
        ++number;
        if (isSkippedLine(line)) continue;
        if (lines.empty() && read.headerLine == 0 && isFileHeader(line)) {
            read.headerLine = number;
            read.header = std::string(line);
            continue;
        }
        lines.push_back(line);
        numbers.push_back(number);
    }
    read.rule = fileRuleOf(lines, localeMark);
    read.rows.resize(lines.size());
    std::string unquoted, minusFree;
    // The line's cells that read otherwise than they stand: room for all of
    // them at once, so that none moves; no cell is longer than its place.
    std::string changed;
    std::vector<std::string_view> cells;
    const bool mayHoldMinus = text.find(kMinusSign) != std::string_view::npos;
    const bool commas = read.rule.dialect == CellSplit::Commas;
    std::size_t taken = 0, width = 0;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const std::string_view line = lines[r];
        cells.clear();
        changed.clear();
        const bool mayChange = mayHoldMinus || (commas && line.find('"') != std::string_view::npos);
        if (mayChange && changed.capacity() < line.size()) changed.reserve(line.size());
        const auto start = reinterpret_cast<std::uintptr_t>(line.data());
        std::size_t filled = 0;
        forEachFileCell(line, read.rule.dialect, unquoted, [&](std::string_view cell) __attribute__((always_inline)) {
            if (mayHoldMinus && holdsMinusSign(cell)) {
                cellText(cell, minusFree);
                cell = minusFree;
            }
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(cell.data()) - start;
            if (at > line.size() || cell.size() > line.size() - at) {
                const std::size_t from = changed.size();
                changed += cell;
                cell = std::string_view(changed).substr(from);
            }
            cells.push_back(cell);
            if (!cell.empty()) filled = cells.size();
        });
        takeLine(r, lines.size(), cells);
        read.rows[r] = {numbers[r], taken, cells.size()};
        taken += cells.size();
        width = std::max(width, filled);
    }
    // Empty cells that end every row that has them are a spreadsheet's
    // empty last columns ("1;2;3;"): the rows end before them.
    for (FileRow &row : read.rows) row.cellCount = std::min(row.cellCount, width);
    return read;
}

FileCells readTextCells(std::string utf8, TextEncoding encoding, char localeMark) {
    FileCells file;
    file.encoding = encoding;
    file.text = std::move(utf8);
    const std::string_view text = file.text;
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    // The cells that stand in text as they are keep their place there; the
    // others follow text, once every view into it is made.
    std::string changed;
    TextRows read =
        readTextRows(text, localeMark, [&](std::size_t row, std::size_t rows, std::span<const std::string_view> cells) {
        // Most files have as many cells in every line as in the first.
        if (row == 0) file.spans.reserve(cells.size() * rows);
        for (const std::string_view cell : cells) {
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(cell.data()) - start;
            if (at <= text.size() && cell.size() <= text.size() - at) {
                file.spans.push_back({std::size_t(at), cell.size()});
                continue;
            }
            file.spans.push_back({text.size() + changed.size(), cell.size()});
            changed += cell;
        }
    });
    file.rule = read.rule;
    file.rows = std::move(read.rows);
    file.headerLine = read.headerLine;
    file.header = std::move(read.header);
    file.text += changed;
    return file;
}

std::size_t changeDecimalMark(FileCells &file, char to) {
    const char from = file.rule.decimalMark;
    if (from == 0 || from == to) return 0;
    std::size_t changed = 0;
    // In place: the mark is one byte either way, and a number has one.
    for (const FileCells::Span &span : file.spans) {
        const std::size_t mark = decimalMarkAt(std::string_view(file.text).substr(span.offset, span.size), from);
        if (mark == std::string_view::npos) continue;
        file.text[span.offset + mark] = to;
        ++changed;
    }
    file.rule.decimalMark = to;
    return changed;
}

} // namespace gauss
