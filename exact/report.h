// The program's printed unknowns against the exact solution: correct
// significant digits, errors, the residual, and a verdict in Russian.
//
// Correct significant digits. A printed x_i has k correct significant digits
// when the printed number and the exact value, each rounded to k significant
// digits (halves away from zero), are the same number; the count is the
// largest such k from 0 to 15. So "0,999999999999999" against 1 has 14
// (both round to 1,0000000000000 at 14 digits, not at 15), "0,333333333333333"
// against 1/3 has 15, and "2" against 2 has 15. An exact zero counts 15
// only for a printed "0". Everything is measured on the numbers as printed,
// each text read exactly.
#ifndef GAUSS_EXACT_REPORT_H
#define GAUSS_EXACT_REPORT_H

#include "exact/analysis.h"
#include "exact/program.h"
#include "numbers/numlayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gauss::exact {

// The significant digits the program prints.
inline constexpr int kPrintedDigits = kRealTextDigits;

struct UnknownReport {
    int index = 0;                  // i of x_i
    std::string exact;              // "4/3"; empty when there is no unique solution
    std::string approximate;        // the exact value to 20 significant digits
    std::optional<std::string> printed;
    std::optional<int> digits;      // correct significant digits, 0 to `of`
    int of = kPrintedDigits;        // the significant digits its texts hold
    std::string absoluteError;      // |printed - exact|, 3 significant digits
};

struct Report {
    std::vector<UnknownReport> unknowns; // x_1 first
    std::string residual;                // max |b - A·x| of the printed x, when all are printed
    std::string verdict;                 // one line
    // Infinitely many solutions: the general solution, one line per unknown.
    std::vector<std::string> general;
    // No solution: the first equation that contradicts those above it, one line.
    std::string contradiction;
};

// "15 из 15": an unknown's correct significant digits of those printed.
std::string digitsText(int digits, int of = kPrintedDigits);

// An unknown's line: "x1=<value>\tверных цифр: 15 из 15\tпогрешность: 0",
// the measures only when it was measured.
std::string unknownLine(const UnknownReport &unknown, std::string_view value);

// Returns the correct significant digits of the printed value against the
// exact one, 0 to most (at most 36).
int correctDigits(const Rational &printed, const Rational &exact, int most = kPrintedDigits);

// Measures unknown.printed, a text written with textSeparator, against exact
// (when there is one): its correct digits of unknown.of and its error, the
// error's text with separator. Returns the value read; none for a text that
// is not a number, which stays unmeasured.
std::optional<Rational> measurePrinted(UnknownReport &unknown, const Rational *exact, char textSeparator,
                                       char separator);

// Compares; numbers in the report use separator. Reading a printed text
// that is not a number (never one the program wrote) leaves it unmeasured.
Report compare(const Analysis &analysis, const ProgramResult &program, char separator, const Control &control = {});

// The sentence on the system alone: unique, none, infinitely many, zero pivot.
std::string systemSentence(const Analysis &analysis);

// The general solution, when there are infinitely many: for each unknown in
// order "x1=3-2*t1+1/2*t2", "x2=t1", …: the constant (left out when it is 0
// and a term follows), then each parameter's term with its coefficient as a
// positive fraction ("+t1" for 1), "x1=0" when all is zero.
std::vector<std::string> generalSolutionLines(const Analysis &analysis);

// Lines of the general solution longer than this are shown by their ends.
inline constexpr std::size_t kLongestLine = 10000;

// Returns line whole when it has at most `longest` characters; otherwise its
// beginning and end around «… пропущено 445606 знаков …», the whole within
// `longest`, cut between characters (UTF-8).
std::string shortenedLine(std::string_view line, std::size_t longest = kLongestLine);

// When there is no solution: «Уравнение 3 противоречит уравнениям 1–2»
// («уравнению 1» for the second), or, for one whose coefficients are all
// zero, «В уравнении 3 все коэффициенты равны нулю, а правая часть нет».
std::string contradictionSentence(const Analysis &analysis);

} // namespace gauss::exact

#endif // GAUSS_EXACT_REPORT_H
