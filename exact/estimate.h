// What the exact work will cost, estimated before it starts from the sizes of
// the integers the cells become, and why a system past it is refused.
#ifndef GAUSS_EXACT_ESTIMATE_H
#define GAUSS_EXACT_ESTIMATE_H

#include "exact/decimal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gauss::exact {

// The exact solve's work is bounded by the size of the integers it starts
// from, not by the length of the texts: each row is brought to integers by
// one power of ten, so "1E-4999" beside "9E293" makes a 5293-digit integer of
// the latter. From those sizes the work of the p-adic solve is estimated, in
// products of machine words: (steps to reach the Hadamard bound of the
// solution) × n² × (words of the largest entry + 24, what a product costs
// apart from its words). Systems estimated above this are refused before any
// work: about a minute on one core of 2020 (4.5·10^-9 s a unit, measured),
// well under 1 GiB. For scale: 254 equations of 15-digit numbers estimate
// about 7·10^8, 40 of 4000-digit integers about 6.5·10^9.
inline constexpr double kMaxWork = 1.2e10;

// The estimated work of the exact solve (see kMaxWork), and the cell (row and
// col from 1) with the largest integer after its row is scaled, and its digits.
struct WorkEstimate {
    double work = 0;
    int row = 0, col = 0;
    std::int64_t digits = 0;
};
// decimals: the n rows of n + 1 cells as read.
WorkEstimate estimateWork(std::int32_t n, const std::vector<Decimal> &decimals);

// What a system's survey modulo a prime found: the first zero pivot without
// row exchange (from 1, 0 for none), the ranks of A and of [A | b].
struct Survey {
    int zeroPivotRow = 0;
    long rankA = 0, rankAb = 0;
};

// The work of everything the check does after such a survey, in the units
// of kMaxWork, and the characters of the exact numbers it makes (their text
// is part of the work). Within kMaxWork the general solution's fractions
// take at most about 1.6·10^8 characters (254 equations of rank near 200);
// 254 of 15-digit numbers and rank 169 make about 8·10^7.
struct FullEstimate {
    double work = 0;
    double resultChars = 0;
};
FullEstimate estimateFullWork(std::int32_t n, const std::vector<Decimal> &decimals, const Survey &survey);

// The sizes the estimates are made from: each row's integers after its row
// is scaled, in bits.
struct Profile {
    WorkEstimate largest;        // the cell with the largest integer
    std::vector<double> rowBits; // the largest coefficient of each row, largest first
    double largestA = 0, largestB = 0;
};
// extra, when given, holds digits each cell's integer may have beyond its
// decimal's (a fraction's share of its row's common denominator).
Profile profileOf(std::int32_t n, const std::vector<Decimal> &decimals,
                  const std::vector<std::int64_t> *extra = nullptr);

// One p-adic solve of a minor of `order` rows of A with `columns`
// right-hand sides of at most rhsBits bits: the lifting runs until p^steps
// passes 2·N·D, where D is the Hadamard bound of the minor (its largest
// rows, to be safe) and N at most D·|rhs|; each step takes a product of the
// minor by the columns. One column costs what the solve of the system was
// always estimated at; each further one shares the step's fixed costs (about
// a third of the first, measured) and adds the reconstruction of its
// fractions (about steps^1.5 units each, measured at 290 and 835 steps).
struct SolveCost {
    double work = 0;
    double steps = 0; // digits of p-adic expansion, 61 bits each
};
SolveCost solveCost(const Profile &profile, double order, double columns, double rhsBits);

// The work of everything after a survey (see estimateFullWork).
FullEstimate fullEstimate(const Profile &profile, std::int32_t n, const Survey &survey);

// Why a system estimated past the limit is refused, without the cell's place.
std::string tooLargeReason(const WorkEstimate &estimate);
// Why a system the survey found singular, or with a zero pivot, is refused.
std::string tooLargeReason(const WorkEstimate &largest, std::int32_t n, const Survey &survey,
                           const FullEstimate &full);

} // namespace gauss::exact

#endif // GAUSS_EXACT_ESTIMATE_H
