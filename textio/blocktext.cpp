/*
 * Cuts text into rows and cells and judges the form of a cell. A text is first cut into rows, a
 * row's split is then chosen from the separators it holds, and the forEachCell template walks its
 * cells, calling back here for comma cells whose quotes need more work. Rows and split cells are
 * views, so the text they came from must outlive them. The number test serves both cellText, which
 * rewrites U+2212 signs, and isHeaderRow. No state is kept between calls.
 */
#include "textio/blocktext.h"

#include "numbers/shortload.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <span>
#include <cstdint>
#include <emmintrin.h>

namespace gauss {
namespace {

// Most characters are digits: one comparison turns them away.
bool isBlank(char c) noexcept {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\f' || c == '\v');
}

bool isLineBreak(char c) noexcept { return c == '\n' || c == '\r'; }

// The first CR or LF at or after from, else text.size(): a system's rows are
// long, and 16 bytes are looked at a time.
std::size_t findLineBreak(std::string_view text, std::size_t from) noexcept {
    const char *const p = text.data();
    const std::size_t n = text.size();
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    // A block is loaded only while 16 bytes remain, so nothing past the end is read; the byte loop
    // below takes the rest.
    for (; from + 16 <= n; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + from));
        const auto hits =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
        // Bit k stands for the byte at from + k, so the lowest set bit is the earliest break: hits
        // of 0b1000100 give from + 2.
        if (hits != 0) return from + std::size_t(std::countr_zero(hits));
    }
    while (from < n && !isLineBreak(p[from])) ++from;
    return from;
}

} // namespace

// A comma ends a row only under Commas: "1,2,;" becomes "1,2" there, but "1,2," under the other
// splits.
std::string_view withoutTrailingSeparators(std::string_view row, CellSplit split) noexcept {
    while (!row.empty() &&
           (isBlank(row.back()) || row.back() == ';' || (split == CellSplit::Commas && row.back() == ',')))
        row.remove_suffix(1);
    return row;
}

CellSplit cellSplitOf(std::string_view text) noexcept {
    // A tab or semicolon only at the end, as spreadsheets write an empty
    // last column, says nothing of the split.
    text = withoutTrailingSeparators(text, CellSplit::Blanks);
    // Tabs win over semicolons: "1;2\t3" has the cells "1;2" and "3".
    if (text.find('\t') != std::string_view::npos) return CellSplit::Tabs;
    if (text.find(';') != std::string_view::npos) return CellSplit::Semicolons;
    return CellSplit::Blanks;
}

std::vector<std::string_view> splitRows(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    std::vector<std::string_view> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        // Not find_first_of: libstdc++ searches the set once per character.
        const std::size_t end = findLineBreak(text, start);
        // Only a last row without a break ends here. A text ending in a break leaves by the loop
        // condition, so "a\n" gives one row, while "a\n\nb" gives three, the middle one empty.
        if (end == text.size()) {
            rows.push_back(text.substr(start));
            break;
        }
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF is one break: in "a\r\nb" end is 1 and start goes from 2 to 3. Without this step
        // the LF would add an empty row.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return rows;
}

namespace detail {

// For the line "a""b"x,2 with i at 0, unquoted collects a, then one quote, then b; the closing
// quote leaves j at 6, x is appended, and the result is 8, where the next cell starts.
std::size_t quotedCommaCell(std::string_view line, std::size_t i, std::string &unquoted, std::string_view &cell) {
    // npos must pass through unchanged: npos + 1 wraps to 0 and would start the row over.
    const auto next = [&](std::size_t end) { return end == std::string_view::npos ? end : end + 1; };
    unquoted.clear();
    std::size_t j = i + 1;
    bool closed = false;
    while (j < line.size()) {
        if (line[j] != '"') {
            const std::size_t quote = std::min(line.find('"', j), line.size());
            unquoted.append(line.substr(j, quote - j));
            j = quote;
        } else if (j + 1 < line.size() && line[j + 1] == '"') {
            unquoted += '"';
            j += 2;
        } else {
            closed = true;
            ++j;
            break;
        }
    }
    // A quote never closed holds the rest of the line, as written.
    if (!closed) {
        // The text gathered so far is dropped; the cell is a view into line that keeps its opening
        // quote.
        cell = trimBlanks(line.substr(i));
        return std::string_view::npos;
    }
    // Anything between the closing quote and the comma stays with the cell.
    const std::size_t end = line.find(',', j);
    unquoted += trimBlanks(line.substr(j, end == std::string_view::npos ? end : end - j));
    // This view points into unquoted, so the caller must use the cell before that string changes.
    cell = trimBlanks(unquoted);
    return next(end);
}

} // namespace detail

std::vector<std::string_view> splitCells(std::string_view row, CellSplit split) {
    std::vector<std::string_view> cells;
    splitCells(row, split, cells);
    return cells;
}

void splitCells(std::string_view row, CellSplit split, std::vector<std::string_view> &cells) {
    // Comma cells may be views into the local unquoted below, which would dangle once this
    // returns.
    assert(split != CellSplit::Commas);
    cells.clear();
    std::string unquoted;
    forEachCell(row, split, unquoted, [&](std::string_view cell) {
        cells.push_back(cell);
        return true;
    });
}

std::size_t filledWidth(std::span<const std::string_view> cells) noexcept {
    std::size_t width = cells.size();
    while (width > 0 && cells[width - 1].empty()) --width;
    return width;
}

namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Steps past a sign at i: '+', '-' or U+2212.
void skipSign(std::string_view text, std::size_t &i) noexcept {
    // i must not exceed text.size(), since substr would throw inside a noexcept function.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    else if (text.substr(i).starts_with(kMinusSign)) i += kMinusSign.size();
}

} // namespace

std::size_t plainDecimalSeparator(std::string_view text) noexcept {
    const std::size_t n = text.size();
    // For an empty text n - 1 wraps to the largest value, so one comparison turns away both 0 and
    // more than 32 characters.
    if (n - 1 >= 32) return kNotPlain;
    const auto bytes = loadShort<2>(text.data(), n);
    // The comparisons are signed: bytes from 0x80 up are negative and so count as no digits.
    const auto digits = [](__m128i b) {
        return unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(b, _mm_set1_epi8('9' + 1)))));
    };
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full mask.
    const std::uint32_t lanes = n == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << n) - 1;
    // One bit for each character that is no digit, within the first n. "-0.125" gives 0b101; the
    // sign's bit is cleared next, and the 0b100 left gives separator place 2.
    std::uint32_t others = ~(digits(bytes.part[0]) | digits(bytes.part[1]) << 16) & lanes;
    // A sign needs a digit or the separator after it.
    if ((others & 1) != 0 && n > 1 && (text[0] == '+' || text[0] == '-')) others &= ~std::uint32_t{1};
    if (others == 0) return n;
    // Clearing the lowest bit leaves something only when two or more characters are neither digits
    // nor the leading sign.
    if ((others & (others - 1)) != 0) return kNotPlain;
    const auto at = std::size_t(std::countr_zero(others));
    return text[at] == '.' || text[at] == ',' ? at : kNotPlain;
}

bool looksLikeNumber(std::string_view text) noexcept {
    if (plainDecimalSeparator(text) != kNotPlain) return true;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    skipSign(text, i);
    bool mantissa = false;
    while (i < n && isDigit(text[i])) ++i, mantissa = true;
    // A separator alone makes a mantissa, so "5.", ".5" and "." all pass, as they do in
    // plainDecimalSeparator.
    if (i < n && (text[i] == '.' || text[i] == ',')) {
        ++i;
        mantissa = true;
        while (i < n && isDigit(text[i])) ++i;
    }
    if (!mantissa) return false;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        skipSign(text, i);
        while (i < n && isDigit(text[i])) ++i;
    }
    while (i < n && text[i] == ' ') ++i;
    // Anything left over fails the text: "1.2.3" stops at its second point.
    return i == n;
}

// A text that looksLikeNumber can hold U+2212 only where a sign stands.
bool holdsMinusSign(std::string_view cell) noexcept {
    return cell.find(kMinusSign.front()) != std::string_view::npos && cell.find(kMinusSign) != std::string_view::npos &&
           looksLikeNumber(cell);
}

// cell must not view out's own storage, which is cleared before cell is copied piece by piece. A
// mantissa sign and an exponent sign can both be replaced in one cell.
void cellText(std::string_view cell, std::string &out) {
    if (!holdsMinusSign(cell)) {
        out.assign(cell);
        return;
    }
    out.clear();
    std::size_t start = 0;
    for (std::size_t at; (at = cell.find(kMinusSign, start)) != std::string_view::npos;
         start = at + kMinusSign.size()) {
        out.append(cell.substr(start, at - start));
        out += '-';
    }
    out.append(cell.substr(start));
}

std::string cellText(std::string_view cell) {
    std::string text;
    cellText(cell, text);
    return text;
}

namespace {

// "1/3", "-22/7": a cell the lab reads as a fraction, which is no header's word.
bool looksLikeFraction(std::string_view text) noexcept {
    // Split at the first slash, so "1/2/3" fails: its second part "2/3" is no integer.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    const auto integer = [](std::string_view part) {
        std::size_t i = 0;
        const std::size_t n = part.size();
        while (i < n && part[i] == ' ') ++i;
        skipSign(part, i);
        const std::size_t digits = i;
        while (i < n && isDigit(part[i])) ++i;
        if (i == digits) return false;
        while (i < n && part[i] == ' ') ++i;
        return i == n;
    };
    return integer(text.substr(0, slash)) && integer(text.substr(slash + 1));
}

} // namespace

// cellSplitOf never gives Commas, so "1,1,1,6" is a single cell here, not a number, and the row
// counts as a header. A row with no filled cell is none.
bool isHeaderRow(std::string_view row) noexcept {
    bool text = false, number = false;
    std::string unquoted;
    forEachCell(row, cellSplitOf(row), unquoted, [&](std::string_view cell) {
        text = text || !cell.empty();
        number = number || looksLikeNumber(cell) || looksLikeFraction(cell);
        // The first number settles the answer and stops the walk.
        return !number;
    });
    return text && !number;
}

} // namespace gauss
