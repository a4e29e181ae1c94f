#include "documents/equations.h"

#include "numbers/numtext.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace gauss {

namespace {

bool asciiDigit(char c) { return c >= '0' && c <= '9'; }

// A cell's text when it is a plain decimal number, [+-]digits[,digits][E[+-]digits]
// between blanks: its sign apart, the rest as typed with the document's
// decimal mark. Nothing for any other text: the value read stands for it.
std::optional<Term> typedTerm(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    Term t;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) t.negative = text[i++] == '-';
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (asciiDigit(c)) {
            ++digits;
            t.size += c;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            t.size += decimalSeparator();
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        t.size += 'E';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) t.size += text[i++];
        const std::size_t from = i;
        while (i < text.size() && asciiDigit(text[i])) t.size += text[i++];
        if (i == from) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return t;
}


} // namespace

Term term(double value, bool beforeUnknown, const std::string *typed) {
    std::optional<Term> shown = typed ? typedTerm(*typed) : std::nullopt;
    Term t = shown ? *shown : Term{std::signbit(value) && value != 0, std::string(RealToText(std::fabs(value)).view())};
    if (beforeUnknown && t.size == "1") t.size.clear();
    return t;
}

} // namespace gauss
