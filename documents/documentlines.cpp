#include "documents/documentlines.h"

#include "documents/stepwords.h"
#include "documents/utf8.h"
#include "numbers/numerals.h"
#include "numbers/numtext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gauss {

namespace {

// A document quotes a cell of up to this many characters whole; of a longer
// one (a cell holds up to a million) its first kQuotedHeadInDocuments and its
// length, as standard error does.
constexpr std::size_t kQuotedInDocuments = 64;
constexpr std::size_t kQuotedHeadInDocuments = 48;

constexpr NounForms kCharacters{"символ", "символа", "символов"};
// After «из»: «из 1 знака», «из 5 знаков».
constexpr NounForms kSigns{"знака", "знаков", "знаков"};

// Where the quoted text of a conversion's message ("'…' is not a valid
// floating point value") starts and ends in text; false when it has none.
bool quotedText(std::string_view text, std::size_t *from, std::size_t *to) {
    static constexpr std::string_view kQuoteEnd = "' is not a valid ";
    const std::size_t open = text.find('\''), close = text.rfind(kQuoteEnd);
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return false;
    *from = open + 1;
    *to = close;
    return true;
}


// An exact number longer than this many characters (a fraction of thousands
// of digits) is shown in a document by its value and its length.
constexpr std::size_t kLongestNumberInDocuments = 40;

bool asciiDigit(char c) { return c >= '0' && c <= '9'; }
bool asciiLetterOrDigit(char c) { return asciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// The value of a string of decimal digits with a point after `point` of
// them, as m × 10^e with its first 19 digits in m (their error is below
// 10^-18 of the value). Zero: m = 0.
void leadingValue(std::string_view digits, std::size_t point, long double *m, long long *e) {
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    *m = 0;
    *e = 0;
    if (first == digits.size()) return;
    const std::size_t used = std::min<std::size_t>(19, digits.size() - first);
    for (std::size_t i = first; i < first + used; ++i) *m = *m * 10 + (digits[i] - '0');
    // The last digit used stands for 10^(point - (first + used)).
    *e = static_cast<long long>(point) - static_cast<long long>(first + used);
}

// The value of a/b (b: "" for none) to 15 significant digits, written as the
// program writes numbers: "0,333333333333333", "1,23456789012345E-300".
std::string approximateValue(std::string_view a, std::size_t aPoint, std::string_view b, std::size_t bPoint) {
    long double m, d = 1;
    long long e, f = 0;
    leadingValue(a, aPoint, &m, &e);
    if (!b.empty()) leadingValue(b, bPoint, &d, &f);
    if (m == 0 || d == 0) return "0";
    long double q = m / d;
    long long exponent = e - f;
    while (q >= 10) q /= 10, ++exponent;
    while (q < 1) q *= 10, --exponent;
    char text[64];
    std::snprintf(text, sizeof text, "%.14Le", q); // "d.dddddddddddddde+XX"
    std::string digits;
    for (const char *c = text; *c && *c != 'e'; ++c)
        if (asciiDigit(*c)) digits += *c;
    exponent += std::strtol(std::strchr(text, 'e') + 1, nullptr, 10);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const char separator = decimalSeparator();
    std::string out;
    if (exponent >= 0 && exponent < 15) {
        const auto whole = std::size_t(exponent) + 1;
        if (digits.size() < whole) digits.append(whole - digits.size(), '0');
        out = digits.substr(0, whole);
        if (digits.size() > whole) out += separator + digits.substr(whole);
    } else if (exponent < 0 && exponent >= -5) {
        out = std::string("0") + separator + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += separator + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return out;
}

// text with every exact number longer than kLongestNumberInDocuments
// characters ("12345…/67890…", a long integer or decimal) written as its
// value and its length: "x1 ≈ 0,333333333333333 (дробь из 14001 знака)".
std::string shortNumbers(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool starts = asciiDigit(text[i]) && (i == 0 || !(asciiLetterOrDigit(text[i - 1]) ||
                                                               text[i - 1] == '.' || text[i - 1] == ','));
        if (!starts) {
            out += text[i++];
            continue;
        }
        // digits [separator digits] ['/' digits [separator digits]]
        struct Part {
            std::string digits;
            std::size_t point = 0;
        } parts[2];
        std::size_t end = i;
        int count = 0;
        for (; count < 2; ++count) {
            Part &part = parts[count];
            while (end < text.size() && asciiDigit(text[end])) part.digits += text[end++];
            part.point = part.digits.size();
            if (end + 1 < text.size() && (text[end] == '.' || text[end] == ',') && asciiDigit(text[end + 1])) {
                ++end;
                while (end < text.size() && asciiDigit(text[end])) part.digits += text[end++];
            }
            if (count == 1 || end + 1 >= text.size() || text[end] != '/' || !asciiDigit(text[end + 1])) break;
            ++end; // the fraction's bar
        }
        const std::size_t length = end - i;
        if (length <= kLongestNumberInDocuments) {
            out += text.substr(i, length);
        } else {
            const bool fraction = count == 1;
            // "x1=-123…/456…" reads "x1 ≈ -1,23…".
            const bool negative = out.ends_with('-');
            if (negative) out.pop_back();
            if (out.ends_with('=')) out.back() = ' ';
            out += negative ? "≈ -" : "≈ ";
            out += approximateValue(parts[0].digits, parts[0].point, fraction ? parts[1].digits : "",
                                           parts[1].point);
            out += fraction ? " (дробь из " : " (число из ";
            out += countOf(static_cast<long long>(length), kSigns) + ")";
        }
        i = end;
    }
    return out;
}

// text with the sign of a negative number (and of an exponent) the minus
// sign of print: a hyphen before a digit at the start, after a blank, a
// bracket, "=" or ":", or in "1E-5"; a hyphen between words stays.
std::string minusSigns(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool beforeDigit = i + 1 < text.size() && asciiDigit(text[i + 1]);
        const char before = i > 0 ? text[i - 1] : ' ';
        const bool exponent = (before == 'E' || before == 'e') && i > 1 && asciiDigit(text[i - 2]);
        if (c == '-' && beforeDigit && (std::strchr(" ([=:;\t", before) || exponent)) out += kMinus;
        else out += c;
    }
    return out;
}

// A fraction whose denominator has no prime factor but 2 and 5 is a
// decimal that ends: its value to 20 digits is the value itself.
bool endingDecimal(std::string_view fraction) {
    const std::size_t bar = fraction.find('/');
    if (bar == std::string_view::npos) return true;
    const std::string_view denominator = fraction.substr(bar + 1);
    if (denominator.empty() || denominator.size() > 18) return false;
    unsigned long long d = 0;
    for (const char c : denominator) {
        if (!asciiDigit(c)) return false;
        d = d * 10 + unsigned(c - '0');
    }
    if (d == 0) return false;
    while (d % 2 == 0) d /= 2;
    while (d % 5 == 0) d /= 5;
    return d == 1;
}

// A fraction is shown beside its value up to this many characters.
constexpr std::size_t kShortFraction = 24;

} // namespace

std::string shortQuoted(std::string_view text) {
    std::size_t from, to;
    if (!quotedText(text, &from, &to)) return std::string(text);
    const std::string_view quoted = text.substr(from, to - from);
    if (quoted.size() <= kQuotedInDocuments) return std::string(text);
    const std::size_t count = utf8Count(quoted);
    if (count <= kQuotedInDocuments) return std::string(text);
    std::string out(text.substr(0, from));
    out += quoted.substr(0, utf8Prefix(quoted, kQuotedHeadInDocuments));
    out += "…' (" + countOf(static_cast<long long>(count), kCharacters) + ")";
    out += text.substr(to + 1);
    return out;
}

// A line of text for a document: a long quoted cell cut, long numbers
// outside it shown by their value, minus signs as in print.
std::string documentLine(std::string_view text) {
    std::size_t from, to;
    if (!quotedText(text, &from, &to)) return minusSigns(shortNumbers(text));
    const std::string quoted = shortQuoted(text);
    // The quote ends where the message's own words start again.
    const std::size_t tail = quoted.size() - (text.size() - to);
    return minusSigns(shortNumbers(quoted.substr(0, from))) + quoted.substr(from, tail - from) +
           minusSigns(shortNumbers(quoted.substr(tail)));
}

bool plainNumber(std::string_view text) {
    if (text.empty() || text.size() > kLongestNumberInDocuments) return false;
    for (const char c : text)
        if (!asciiDigit(c) && !std::strchr("+-.,E/", c)) return false;
    return true;
}

CheckCells checkCells(const CheckTableRow &row) {
    CheckCells cells;
    cells.printed = row.printed.empty() ? "—" : row.printed;
    if (row.exact.empty()) {
        cells.exact = "—";
    } else if (row.exact.find('/') == std::string::npos && row.exact.size() <= kLongestNumberInDocuments) {
        cells.exact = row.exact;
    } else {
        cells.exact = (endingDecimal(row.exact) ? "= " : "≈ ") + row.approximate;
        if (row.exact.size() <= kShortFraction) cells.fraction = "= " + row.exact;
        else
            cells.fraction = std::string(row.exact.find('/') == std::string::npos ? "(число из " : "(дробь из ") +
                             countOf(static_cast<long long>(row.exact.size()), kSigns) + ")";
    }
    return cells;
}

} // namespace gauss
