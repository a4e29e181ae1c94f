#include "exact/analysis.h"

#include "exact/decimal.h"
#include "numbers/numerals.h"
#include "numbers/numtext.h"

#include <flint/flint.h>
#include <flint/nmod_vec.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

namespace gauss::exact {

namespace {

// Returns a prime drawn at random from [2^62, 2^63), from a seed taken at
// run time. A fixed sequence lets a file be built against it: a cell that is
// the product of the next primes makes each of them fail in turn. Which
// prime is used never changes a result, only how soon it is found.
mp_limb_t randomPrime() {
    thread_local std::mt19937_64 random{[] {
        std::random_device device;
        return (std::uint64_t(device()) << 32) ^ device();
    }()};
    // n_nextprime stays below 2^63 from here: primes are far denser than 2^20.
    const mp_limb_t start = (mp_limb_t{1} << 62) + random() % ((mp_limb_t{1} << 62) - (mp_limb_t{1} << 20));
    return n_nextprime(start, 1);
}

// Reads one cell as the pass would, through TextToReal, whose separator is
// the process's: the text goes in with its own separator swapped for that
// one, which asks TextToReal exactly what it would answer under ours.
Decimal readCell(const std::string &text, char separator) {
    const std::optional<Decimal> decimal = readDecimal(text, separator);
    if (!decimal) throwConvertError(text, "floating point value");
    const char current = decimalSeparator();
    try {
        if (current == separator) {
            (void)TextToReal(text);
        } else {
            std::string asked = text;
            std::replace(asked.begin(), asked.end(), separator, current);
            // Our separator appears at most once; theirs, not at all in a valid text.
            if (std::count(text.begin(), text.end(), current) != 0) throwConvertError(text, "floating point value");
            (void)TextToReal(asked);
        }
    } catch (const EConvertError &) {
        throwConvertError(text, "floating point value");
    }
    return *decimal;
}

// Returns the first k (from 1) at which elimination without row exchange
// modulo p meets a zero pivot, 0 when none does. Written out, as FLINT has
// no elimination without exchanges: its LU exchanges rows where this stops,
// and says only which rows it took in the end, not where the given order
// first failed (a column without any pivot below looks the same as none).
int firstZeroPivotModP(nmod_mat_t m, const Control &control) {
    const slong n = m->r;
    const nmod_t mod = m->mod;
    for (slong k = 0; k < n; ++k) {
        if ((k & 15) == 0) control.check();
        if (nmod_mat_entry(m, k, k) == 0) return int(k + 1);
        const mp_limb_t inverse = n_invmod(nmod_mat_entry(m, k, k), mod.n);
        for (slong i = k + 1; i < n; ++i) {
            const mp_limb_t entry = nmod_mat_entry(m, i, k);
            if (entry == 0) continue;
            const mp_limb_t factor = nmod_neg(nmod_mul(entry, inverse, mod), mod);
            _nmod_vec_scalar_addmul_nmod(m->rows[i] + k, m->rows[k] + k, n - k, factor, mod);
        }
    }
    return 0;
}

// Row exchanges, in order and from 1, after which elimination modulo p meets
// no zero pivot; false when the matrix is singular modulo p. FLINT's LU
// (PA = LU) takes as each pivot the first row at or below holding a non-zero
// entry in its column, as one would by hand; its final order P is unwound
// into the exchanges that make it, each of row k with a row below.
bool exchangesModP(nmod_mat_t m, std::vector<std::pair<int, int>> &swaps, const Control &control) {
    const slong n = m->r;
    Permutation order(n);
    control.check();
    if (nmod_mat_lu(order.get(), m, 1) < n) return false;
    // at[k]: the original row now at k; where[r]: where original row r now is.
    std::vector<slong> at(static_cast<std::size_t>(n)), where(static_cast<std::size_t>(n));
    for (slong i = 0; i < n; ++i) at[std::size_t(i)] = where[std::size_t(i)] = i;
    swaps.clear();
    for (slong k = 0; k < n; ++k) {
        const slong j = where[std::size_t(order[k])];
        if (j == k) continue;
        std::swap(at[std::size_t(k)], at[std::size_t(j)]);
        where[std::size_t(at[std::size_t(k)])] = k;
        where[std::size_t(at[std::size_t(j)])] = j;
        swaps.emplace_back(int(k + 1), int(j + 1));
    }
    return true;
}

// A·y for the lifting steps, where A stays and y changes: with every entry
// of A below 2^125 in magnitude, A is kept as 128-bit integers and each row's
// sum is formed in 256-bit accumulators, one for the positive terms and one
// for the negative. fmpz_mat_mul would look at every entry of A again at
// every step.
//
// Four words suffice: each entry of y is a residue below p < 2^63, so each
// term is below 2^125 · 2^63 = 2^188, and a row has n < 2^31 terms (n is an
// int32), so each sum stays below 2^219. Three words (2^192) would not do for
// more than 2^4 terms, four (2^256) leave 37 bits to spare: the carry out of
// the top word is never lost. Each term is added as its two halves, a·v for
// the low 64 bits of a (below 2^127) and for the high 61 bits (below 2^124).
class SmallProduct {
public:
    static bool fits(const fmpz_mat_t a) { return fmpz_mat_max_bits(a) > -125 && fmpz_mat_max_bits(a) < 125; }

    explicit SmallProduct(const fmpz_mat_t a)
        : rows_(a->r), cols_(a->c), magnitude_(static_cast<std::size_t>(rows_ * cols_)), negative_(magnitude_.size()) {
        Integer m;
        for (slong r = 0; r < rows_; ++r) {
            for (slong c = 0; c < cols_; ++c) {
                const fmpz *e = fmpz_mat_entry(a, r, c);
                fmpz_abs(m.get(), e);
                ulong low = 0, high = 0;
                fmpz_get_uiui(&high, &low, m.get());
                magnitude_[std::size_t(r * cols_ + c)] = (u128(high) << 64) | low;
                negative_[std::size_t(r * cols_ + c)] = fmpz_sgn(e) < 0;
            }
        }
    }

    // out = A·y, y of values below 2^63.
    void multiply(fmpz_mat_t out, const fmpz_mat_t y) const {
        for (slong j = 0; j < y->c; ++j) multiplyColumn(out, y, j);
    }

private:
    void multiplyColumn(fmpz_mat_t out, const fmpz_mat_t y, slong j) const {
        std::vector<ulong> column(static_cast<std::size_t>(cols_));
        for (slong c = 0; c < cols_; ++c) column[std::size_t(c)] = fmpz_get_ui(fmpz_mat_entry(y, c, j));
        Integer plus, minus;
        for (slong r = 0; r < rows_; ++r) {
            ulong sums[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
            const u128 *a = &magnitude_[std::size_t(r * cols_)];
            const unsigned char *sign = &negative_[std::size_t(r * cols_)];
            for (slong c = 0; c < cols_; ++c) {
                const ulong v = column[std::size_t(c)];
                const u128 low = u128(ulong(a[c])) * v;
                const u128 high = u128(ulong(a[c] >> 64)) * v;
                ulong *sum = sums[sign[c]];
                // sum += low + (high << 64), carries upwards.
                u128 t = u128(sum[0]) + ulong(low);
                sum[0] = ulong(t);
                t = u128(sum[1]) + ulong(low >> 64) + ulong(high) + (t >> 64);
                sum[1] = ulong(t);
                t = u128(sum[2]) + ulong(high >> 64) + (t >> 64);
                sum[2] = ulong(t);
                sum[3] += ulong(t >> 64);
            }
            fmpz_set_ui_array(plus.get(), sums[0], 4);
            fmpz_set_ui_array(minus.get(), sums[1], 4);
            fmpz_sub(fmpz_mat_entry(out, r, j), plus.get(), minus.get());
        }
    }

    using u128 = unsigned __int128;
    slong rows_, cols_;
    std::vector<u128> magnitude_;
    std::vector<unsigned char> negative_;
};

// out = sum of digits[i]·p^i, by halves: each half's value, the upper one
// times p^(2^level), so the work grows like one product of the whole size
// and not like the square of the number of digits. powers[l] is p^(2^l).
void fromDigits(fmpz_t out, const ulong *digits, std::size_t count, const std::vector<Integer> &powers) {
    if (count == 0) { // no step was needed: every x is 0
        fmpz_zero(out);
        return;
    }
    if (count == 1) {
        fmpz_set_ui(out, digits[0]);
        return;
    }
    std::size_t level = 0;
    while ((std::size_t{2} << level) < count) ++level;
    const std::size_t low = std::size_t{1} << level;
    Integer upper;
    fromDigits(out, digits, low, powers);
    fromDigits(upper.get(), digits + low, count - low, powers);
    fmpz_addmul(out, upper.get(), powers[level].get());
}

} // namespace

void releaseThreadCaches() { flint_cleanup(); }

Refused::Refused(int row, int col, std::string reason)
    : Exception("В ячейке (строка " + std::to_string(row) + ", столбец " + std::to_string(col) + ") " + reason),
      row_(row), col_(col), reason_(std::move(reason)) {}

std::string tooManyDigitsReason(std::size_t digits) {
    // «5001 цифра, … не больше 5000 цифр».
    return countOf(static_cast<long long>(digits), {"цифра", "цифры", "цифр"}) +
           ", а точная проверка читает не больше " + countOf(kMaxDigits, {"цифры", "цифр", "цифр"}) + " в числе";
}

namespace {

// «число из 185 цифр»
std::string integerOf(std::int64_t digits) { return "число из " + countOf(digits, {"цифры", "цифр", "цифр"}); }

// «больше предела в 3 раза»
std::string timesTheLimit(double work) {
    const double ratio = std::ceil(work / kMaxWork);
    // An estimate past the double range is inf (or NaN from inf − inf): no exponent to convert.
    if (!std::isfinite(ratio)) return "больше предела более чем в 10^308 раз";
    if (!(ratio < 1e15)) return "больше предела в 10^" + std::to_string(int(std::log10(ratio))) + " раз";
    return "больше предела в " + countOf(std::int64_t(ratio), {"раз", "раза", "раз"});
}

std::string tooLargeReason(const WorkEstimate &estimate) {
    return integerOf(estimate.digits) +
           " после приведения строки к целым; точная проверка такой системы шла бы слишком долго: оценка работы " +
           timesTheLimit(estimate.work);
}

// Why a system the survey found singular, or with a zero pivot, is refused.
std::string tooLargeReason(const WorkEstimate &largest, std::int32_t n, const Survey &survey,
                           const FullEstimate &full) {
    std::string what = integerOf(largest.digits) + " после приведения строки к целым, а ";
    if (survey.rankA < n) what += "ранг матрицы " + std::to_string(survey.rankA) + " из " + std::to_string(n);
    else
        what += "метод без перестановки строк останавливается на нулевом элементе в строке " +
                std::to_string(survey.zeroPivotRow);
    return what + "; точная проверка такой системы шла бы слишком долго: оценка работы " + timesTheLimit(full.work);
}

constexpr double kBitsPerDigit = 3.3219280948873623;

// The sizes the estimates are made from: each row's integers after its row
// is scaled, in bits.
struct Profile {
    WorkEstimate largest;        // the cell with the largest integer
    std::vector<double> rowBits; // the largest coefficient of each row, largest first
    double largestA = 0, largestB = 0;
};

Profile profileOf(std::int32_t n, const std::vector<Decimal> &decimals) {
    Profile out;
    const std::size_t width = std::size_t(n) + 1;
    for (std::int32_t r = 0; r < n; ++r) {
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        for (std::size_t c = 0; c < width; ++c) {
            const Decimal &d = decimals[std::size_t(r) * width + c];
            if (!d.digits.empty()) lowest = std::min(lowest, d.power);
        }
        double rowBits = 0;
        for (std::size_t c = 0; c < width; ++c) {
            const Decimal &d = decimals[std::size_t(r) * width + c];
            if (d.digits.empty()) continue;
            // The integer this cell becomes: its digits, then the zeros its row's scale adds.
            const std::int64_t digits = std::int64_t(d.digits.size()) + (d.power - lowest);
            if (digits > out.largest.digits) out.largest = {0, r + 1, int(c + 1), digits};
            const double bits = double(digits) * kBitsPerDigit;
            if (c + 1 < width) rowBits = std::max(rowBits, bits);
            else out.largestB = std::max(out.largestB, bits);
        }
        out.largestA = std::max(out.largestA, rowBits);
        out.rowBits.push_back(rowBits);
    }
    std::sort(out.rowBits.begin(), out.rowBits.end(), std::greater<>());
    return out;
}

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
SolveCost solveCost(const Profile &profile, double order, double columns, double rhsBits) {
    SolveCost out;
    if (order < 1 || columns < 1) return out;
    const double halfLog = 0.5 * std::log2(order);
    double hadamard = 0;
    for (std::size_t i = 0; i < std::size_t(order) && i < profile.rowBits.size(); ++i)
        hadamard += profile.rowBits[i] + halfLog;
    out.steps = (2 * hadamard + rhsBits + halfLog + 2) / 61 + 1;
    const double words = std::ceil((profile.largestA + 1) / 64);
    out.work = out.steps * order * order * ((words + 24) + (columns - 1) * (words + 3) / 2) +
               order * (columns - 1) * 5 * std::pow(out.steps, 1.5);
    return out;
}

// Characters of a fraction the solve of SolveCost makes, at most: numerator
// and denominator within 2·N·D, 61 bits a step.
double fractionChars(const SolveCost &cost) { return cost.steps * 61 / kBitsPerDigit + 2; }

// Units a character of text costs to make, measured: about 4 ns at 5000-digit
// fractions, 6 ns at 15000.
constexpr double kTextWork = 2;

} // namespace

WorkEstimate estimateWork(std::int32_t n, const std::vector<Decimal> &decimals) {
    if (n <= 0) return {};
    const Profile profile = profileOf(n, decimals);
    WorkEstimate out = profile.largest;
    out.work = solveCost(profile, n, 1, profile.largestB).work;
    return out;
}

namespace {

FullEstimate fullEstimate(const Profile &profile, std::int32_t n, const Survey &survey) {
    FullEstimate out;
    const double r = double(survey.rankA), rest = double(n) - r, rhs = std::max(profile.largestA, profile.largestB);
    // The zero pivot of row k, shown exactly: a solve of order k - 1.
    if (survey.zeroPivotRow > 1) out.work += solveCost(profile, survey.zeroPivotRow - 1, 1, profile.largestA).work;
    if (survey.rankA >= n) {
        const SolveCost unique = solveCost(profile, n, 1, profile.largestB);
        out.resultChars = double(n) * fractionChars(unique);
        out.work += unique.work + kTextWork * out.resultChars;
        return out;
    }
    // The rows outside a basis as its combinations: a solve with a column per
    // such row, then each combination checked on every column of [A | b].
    const SolveCost made = solveCost(profile, r, rest, profile.largestA);
    const double words = std::ceil((profile.largestA + 1) / 64);
    out.work += made.work + rest * double(n + 1) * r * (made.steps * words / 8 + 1);
    if (survey.rankAb > survey.rankA) {
        // The contradiction: a solution of the rows above it and a combination of them.
        out.work += 2 * solveCost(profile, r, 1, rhs).work;
        out.resultChars = 0;
        return out;
    }
    // The general solution: a column per parameter and one for b, every
    // fraction turned into text.
    const SolveCost general = solveCost(profile, r, rest + 1, rhs);
    out.resultChars = r * (rest + 1) * fractionChars(general);
    out.work += general.work + kTextWork * out.resultChars;
    return out;
}

} // namespace

FullEstimate estimateFullWork(std::int32_t n, const std::vector<Decimal> &decimals, const Survey &survey) {
    if (n <= 0) return {};
    return fullEstimate(profileOf(n, decimals), n, survey);
}

namespace {

// Solves A X = B for a square A that is not singular, by p-adic lifting
// (Dixon): one inverse modulo a word-sized prime, then as many lifting steps
// as the Hadamard bound of the solution asks for, with the cancel flag read
// and progress given (from `from` to `to` permille) at each step. X is n × m.
void solveNonsingular(fmpq_mat_t X, const fmpz_mat_t A, const fmpz_mat_t B, const Control &control, int from, int to) {
    const slong n = A->r, m = B->c;
    Integer numeratorBound, denominatorBound, bound;
    fmpz_mat_solve_bound(numeratorBound.get(), denominatorBound.get(), A, B);
    fmpz_mul(bound.get(), numeratorBound.get(), denominatorBound.get());
    fmpz_mul_2exp(bound.get(), bound.get(), 1);

    // A prime modulo which A is not singular: almost always the first.
    mp_limb_t p = 0;
    std::unique_ptr<ModMatrix> inverse;
    for (;;) {
        control.check();
        p = randomPrime();
        ModMatrix reduced(n, n, p);
        fmpz_mat_get_nmod_mat(reduced.get(), A);
        inverse = std::make_unique<ModMatrix>(n, n, p);
        if (nmod_mat_inv(inverse->get(), reduced.get())) break;
    }

    // Each step gains one digit of the p-adic expansion of every x.
    const double steps = double(fmpz_bits(bound.get())) / double(FLINT_BIT_COUNT(p) - 1) + 1;
    IntegerMatrix residue(n, m), y(n, m), product(n, m);
    // The p-adic digits of every x, kept apart and joined at the end.
    std::vector<std::vector<ulong>> digits(std::size_t(n * m));
    for (auto &entry : digits) entry.reserve(std::size_t(steps) + 1);
    fmpz_mat_set(residue.get(), B);
    ModMatrix residueModP(n, m, p), yModP(n, m, p);
    Integer power(1);
    const std::unique_ptr<SmallProduct> small = SmallProduct::fits(A) ? std::make_unique<SmallProduct>(A) : nullptr;
    for (long step = 0; fmpz_cmp(power.get(), bound.get()) <= 0; ++step) {
        control.progress(from + int(double(to - from) * std::min(1.0, double(step) / steps)));
        fmpz_mat_get_nmod_mat(residueModP.get(), residue.get());
        nmod_mat_mul(yModP.get(), inverse->get(), residueModP.get());
        fmpz_mat_set_nmod_mat_unsigned(y.get(), yModP.get());
        for (slong i = 0; i < n; ++i)
            for (slong j = 0; j < m; ++j) digits[std::size_t(i * m + j)].push_back(nmod_mat_entry(yModP.get(), i, j));
        if (small) small->multiply(product.get(), y.get());
        else fmpz_mat_mul(product.get(), A, y.get());
        fmpz_mat_sub(residue.get(), residue.get(), product.get());
        fmpz_mat_scalar_divexact_ui(residue.get(), residue.get(), p);
        fmpz_mul_ui(power.get(), power.get(), p);
    }
    // power now exceeds 2·N·D: each fraction is the unique one within the bounds.
    std::vector<Integer> powers(1);
    fmpz_set_ui(powers[0].get(), p);
    while ((std::size_t{1} << powers.size()) < digits[0].size()) {
        powers.emplace_back();
        fmpz_mul(powers.back().get(), powers[powers.size() - 2].get(), powers[powers.size() - 2].get());
    }
    // Every denominator divides det A, and so does their lcm, L <= D. Once L
    // is known, x·L mod power, taken between -power/2 and power/2, is x's
    // numerator over L whenever it is at most N in magnitude (two fractions
    // within the bounds that agree modulo power are equal): one product
    // instead of a reconstruction for most entries.
    Integer x, common(1), candidate, half, reducedDen;
    fmpz_fdiv_q_2exp(half.get(), power.get(), 1);
    for (slong i = 0; i < n; ++i) {
        control.check();
        for (slong j = 0; j < m; ++j) {
            if (j) control.check();
            const std::vector<ulong> &entry = digits[std::size_t(i * m + j)];
            fromDigits(x.get(), entry.data(), entry.size(), powers);
            fmpq *out = fmpq_mat_entry(X, i, j);
            fmpz_mul(candidate.get(), x.get(), common.get());
            fmpz_mod(candidate.get(), candidate.get(), power.get());
            if (fmpz_cmp(candidate.get(), half.get()) > 0) fmpz_sub(candidate.get(), candidate.get(), power.get());
            if (fmpz_cmpabs(candidate.get(), numeratorBound.get()) <= 0) {
                fmpq_set_fmpz_frac(out, candidate.get(), common.get());
                continue;
            }
            if (!fmpq_reconstruct_fmpz_2(out, x.get(), power.get(), numeratorBound.get(), denominatorBound.get()))
                throw std::logic_error("rational reconstruction failed within the Hadamard bound");
            fmpz_lcm(common.get(), common.get(), fmpq_denref(out));
        }
    }
    control.progress(to);
}

// Rows of a (from 0) independent modulo p, hence over the rationals, and
// columns on which their minor is not singular, from FLINT's LU: PA = LU with
// L's first r columns unit lower triangular and U in row echelon form with r
// non-zero rows, so the first r rows of PA span U's rows and their minor on
// U's pivot columns is L's leading block times a triangle without a zero.
void basisModP(const fmpz_mat_t a, mp_limb_t p, std::vector<slong> &rows, std::vector<slong> &cols,
               const Control &control) {
    ModMatrix reduced(a->r, a->c, p);
    fmpz_mat_get_nmod_mat(reduced.get(), a);
    Permutation order(a->r);
    control.check();
    const slong rank = nmod_mat_lu(order.get(), reduced.get(), 0);
    rows.clear();
    cols.clear();
    for (slong i = 0; i < rank; ++i) {
        // U's row i starts at column i; L fills the columns before it.
        slong c = i;
        while (nmod_mat_entry(reduced.get(), i, c) == 0) ++c;
        rows.push_back(order[i]);
        cols.push_back(c);
    }
}

// Solves y^T · a[rows, cols] = a[others, cols] for every other row (the
// minor is not singular) and returns, per other row, whether y^T · a[rows, c]
// equals a[other, c] for every column c < limit, and separately for the
// column `limit` itself when it exists: which rows the basis rows make
// exactly, without and with the right-hand side.
struct Combination {
    bool allOfA = true;  // every other row of A is a combination of the basis rows
    bool allOfB = true;  // ... with the right-hand side too
};
Combination combinations(const fmpz_mat_t augmented, slong n, const std::vector<slong> &rows,
                         const std::vector<slong> &cols, const Control &control, int from, int to) {
    const slong r = slong(rows.size());
    std::vector<slong> others;
    for (slong i = 0; i < n; ++i)
        if (std::find(rows.begin(), rows.end(), i) == rows.end()) others.push_back(i);
    const slong m = slong(others.size());
    Combination out;
    if (m == 0) return out;
    if (r == 0) {
        // No basis: every row must be zero.
        for (slong i = 0; i < n; ++i)
            for (slong c = 0; c < augmented->c; ++c)
                if (!fmpz_is_zero(fmpz_mat_entry(augmented, i, c))) (c < n ? out.allOfA : out.allOfB) = false;
        return out;
    }
    IntegerMatrix minor(r, r), rhs(r, m);
    for (slong j = 0; j < r; ++j) {
        for (slong k = 0; k < r; ++k)
            fmpz_set(minor.at(j, k), fmpz_mat_entry(augmented, rows[std::size_t(k)], cols[std::size_t(j)]));
        for (slong t = 0; t < m; ++t)
            fmpz_set(rhs.at(j, t), fmpz_mat_entry(augmented, others[std::size_t(t)], cols[std::size_t(j)]));
    }
    RationalMatrix y(r, m);
    solveNonsingular(y.get(), minor.get(), rhs.get(), control, from, to);
    // Column t of y is numerators[., t] / denominators[t].
    IntegerMatrix numerators(r, m);
    IntegerVector denominators(m);
    fmpq_mat_get_fmpz_mat_colwise(numerators.get(), denominators.get(), y.get());
    Integer sum, target;
    for (slong t = 0; t < m; ++t) {
        control.check();
        for (slong c = 0; c < augmented->c; ++c) {
            fmpz_zero(sum.get());
            for (slong k = 0; k < r; ++k)
                fmpz_addmul(sum.get(), numerators.at(k, t), fmpz_mat_entry(augmented, rows[std::size_t(k)], c));
            fmpz_mul(target.get(), denominators.at(t), fmpz_mat_entry(augmented, others[std::size_t(t)], c));
            if (fmpz_equal(sum.get(), target.get())) continue;
            if (c < n) out.allOfA = false;
            else out.allOfB = false;
        }
    }
    return out;
}

// Whether the pivot of row k (from 1) is exactly zero in elimination without
// row exchange, given that the leading minor of order k - 1 is not
// singular: the pivot is a(k,k) less y·a(1..k-1, k), where y^T times that
// minor is row k's first k - 1 entries.
bool pivotIsZero(const fmpz_mat_t a, slong k, const Control &control, int from, int to) {
    if (k == 1) return fmpz_is_zero(fmpz_mat_entry(a, 0, 0));
    const slong order = k - 1;
    IntegerMatrix minor(order, order), rhs(order, 1);
    for (slong j = 0; j < order; ++j) {
        for (slong i = 0; i < order; ++i) fmpz_set(minor.at(j, i), fmpz_mat_entry(a, i, j));
        fmpz_set(rhs.at(j, 0), fmpz_mat_entry(a, k - 1, j));
    }
    RationalMatrix y(order, 1);
    solveNonsingular(y.get(), minor.get(), rhs.get(), control, from, to);
    Rational pivot, term;
    fmpq_set_fmpz_frac(pivot.get(), fmpz_mat_entry(a, k - 1, k - 1), Integer(1).get());
    for (slong j = 0; j < order; ++j) {
        fmpq_mul_fmpz(term.get(), y.at(j, 0), fmpz_mat_entry(a, j, k - 1));
        fmpq_sub(pivot.get(), pivot.get(), term.get());
    }
    return fmpq_is_zero(pivot.get());
}

// The general solution of a consistent system of rank `rank` < n. With R a
// basis of the rows and C of the columns found modulo a prime, the minor
// M = A[R, C] not singular, every solution has x_C = M^-1·(b_R - A[R, F]·x_F)
// for the other columns F: the rows of M^-1·[A_R | b_R] are those of the
// reduced row echelon form when C holds each column that is not a
// combination of those left of it, which is so exactly when no column of F
// takes a column of C to its right. A prime that chose other columns is
// replaced.
void generalSolution(const fmpz_mat_t augmented, slong n, slong rank, const Control &control, Analysis &out) {
    const IntegerMatrixWindow aWindow(augmented, 0, 0, n, n);
    std::vector<slong> rows, cols, free;
    for (;;) {
        if (rank > 0) {
            basisModP(aWindow.get(), randomPrime(), rows, cols, control);
            if (slong(rows.size()) != rank) continue;
        }
        free.clear();
        for (slong c = 0, k = 0; c < n; ++c) {
            if (k < rank && cols[std::size_t(k)] == c) ++k;
            else free.push_back(c);
        }
        const slong f = slong(free.size()), m = f + 1;
        RationalMatrix x(rank, m);
        if (rank > 0) {
            IntegerMatrix minor(rank, rank), rhs(rank, m);
            for (slong i = 0; i < rank; ++i) {
                control.check();
                const slong row = rows[std::size_t(i)];
                for (slong j = 0; j < rank; ++j)
                    fmpz_set(minor.at(i, j), fmpz_mat_entry(augmented, row, cols[std::size_t(j)]));
                for (slong t = 0; t < f; ++t)
                    fmpz_set(rhs.at(i, t), fmpz_mat_entry(augmented, row, free[std::size_t(t)]));
                fmpz_set(rhs.at(i, f), fmpz_mat_entry(augmented, row, n));
            }
            solveNonsingular(x.get(), minor.get(), rhs.get(), control, 600, 980);
        }
        bool echelon = true;
        for (slong i = 0; i < rank && echelon; ++i)
            for (slong t = 0; t < f && echelon; ++t)
                echelon = cols[std::size_t(i)] < free[std::size_t(t)] || fmpq_is_zero(x.at(i, t));
        if (!echelon) continue;

        out.parameters.assign(free.begin(), free.end());
        out.general.assign(std::size_t(n), std::vector<Rational>(std::size_t(m)));
        for (slong t = 0; t < f; ++t)
            fmpq_one(out.general[std::size_t(free[std::size_t(t)])][std::size_t(t + 1)].get());
        for (slong i = 0; i < rank; ++i) {
            control.check();
            std::vector<Rational> &unknown = out.general[std::size_t(cols[std::size_t(i)])];
            fmpq_swap(unknown[0].get(), x.at(i, f));
            for (slong t = 0; t < f; ++t) fmpq_neg(unknown[std::size_t(t + 1)].get(), x.at(i, t));
        }
        return;
    }
}

// The first row (from 0) at which rows 0..k of [A | b] have no common
// solution modulo p, or -1 when all have one: each row is reduced by the
// rows kept so far, each with a leading 1 that the rows kept after it do not
// have in its column; a row left with nothing but its right-hand side
// contradicts the rows above it.
slong firstContradictionModP(const fmpz_mat_t augmented, mp_limb_t p, const Control &control) {
    const slong n = augmented->r, width = augmented->c;
    ModMatrix reduced(n, width, p);
    fmpz_mat_get_nmod_mat(reduced.get(), augmented);
    nmod_mat_struct *m = reduced.get();
    const nmod_t mod = m->mod;
    std::vector<std::pair<slong, slong>> kept; // (row, its leading column)
    for (slong k = 0; k < n; ++k) {
        control.check();
        mp_limb_t *row = m->rows[k];
        for (const auto &[keptRow, lead] : kept) {
            if (row[lead] == 0) continue;
            _nmod_vec_scalar_addmul_nmod(row + lead, m->rows[keptRow] + lead, width - lead, nmod_neg(row[lead], mod),
                                         mod);
        }
        slong lead = 0;
        while (lead < width && row[lead] == 0) ++lead;
        if (lead == width) continue;
        if (lead == width - 1) return k;
        _nmod_vec_scalar_mul_nmod(row + lead, row + lead, width - lead, n_invmod(row[lead], mod.n), mod);
        kept.emplace_back(k, lead);
    }
    return -1;
}

// Numerators and their common denominator of a rational column.
struct IntegerColumn {
    IntegerMatrix numerators;
    IntegerVector denominator{1};
};
IntegerColumn integerColumn(const fmpq_mat_t x) {
    IntegerColumn out{IntegerMatrix(x->r, 1)};
    fmpq_mat_get_fmpz_mat_colwise(out.numerators.get(), out.denominator.get(), x);
    return out;
}

// Whether rows 0..k-1 of [A | b] have a common solution and rows 0..k have
// none, shown exactly: a solution of the former, and a combination of them
// that makes row k's coefficients but not its right-hand side. Both come
// from a basis found modulo a prime; false when that basis was not one over
// the rationals.
bool contradictsFirstAt(const fmpz_mat_t augmented, slong k, const Control &control, int from, int to) {
    const slong n = augmented->r;
    std::vector<slong> rows, cols;
    if (k > 0) {
        const IntegerMatrixWindow above(augmented, 0, 0, k, n);
        basisModP(above.get(), randomPrime(), rows, cols, control);
    }
    const slong r = slong(rows.size());
    Integer sum, target;
    if (r == 0) {
        // No basis: rows 0..k-1 must hold zeros on the right, row k only there.
        for (slong i = 0; i < k; ++i)
            if (!fmpz_is_zero(fmpz_mat_entry(augmented, i, n))) return false;
        for (slong c = 0; c < n; ++c)
            if (!fmpz_is_zero(fmpz_mat_entry(augmented, k, c))) return false;
        return !fmpz_is_zero(fmpz_mat_entry(augmented, k, n));
    }
    IntegerMatrix minor(r, r), transposed(r, r), b(r, 1), coefficients(r, 1);
    for (slong i = 0; i < r; ++i) {
        for (slong j = 0; j < r; ++j) {
            fmpz_set(minor.at(i, j), fmpz_mat_entry(augmented, rows[std::size_t(i)], cols[std::size_t(j)]));
            fmpz_set(transposed.at(j, i), minor.at(i, j));
        }
        fmpz_set(b.at(i, 0), fmpz_mat_entry(augmented, rows[std::size_t(i)], n));
        fmpz_set(coefficients.at(i, 0), fmpz_mat_entry(augmented, k, cols[std::size_t(i)]));
    }
    // x_C = M^-1·b_R and 0 elsewhere solves every row above k.
    RationalMatrix x(r, 1);
    solveNonsingular(x.get(), minor.get(), b.get(), control, from, (from + to) / 2);
    IntegerColumn solution = integerColumn(x.get());
    for (slong i = 0; i < k; ++i) {
        control.check();
        fmpz_zero(sum.get());
        for (slong j = 0; j < r; ++j)
            fmpz_addmul(sum.get(), fmpz_mat_entry(augmented, i, cols[std::size_t(j)]), solution.numerators.at(j, 0));
        fmpz_mul(target.get(), solution.denominator.at(0), fmpz_mat_entry(augmented, i, n));
        if (!fmpz_equal(sum.get(), target.get())) return false;
    }
    // y^T·M = row k on C; y^T·A_R must then be row k everywhere, y^T·b_R not b_k.
    RationalMatrix y(r, 1);
    solveNonsingular(y.get(), transposed.get(), coefficients.get(), control, (from + to) / 2, to);
    IntegerColumn combination = integerColumn(y.get());
    for (slong c = 0; c <= n; ++c) {
        if ((c & 15) == 0) control.check();
        fmpz_zero(sum.get());
        for (slong i = 0; i < r; ++i)
            fmpz_addmul(sum.get(), fmpz_mat_entry(augmented, rows[std::size_t(i)], c), combination.numerators.at(i, 0));
        fmpz_mul(target.get(), combination.denominator.at(0), fmpz_mat_entry(augmented, k, c));
        if (fmpz_equal(sum.get(), target.get()) != (c < n)) return false;
    }
    return true;
}

// The smallest k (from 1) such that equations 1..k have no common solution,
// for a system that has none: found modulo a prime, shown exactly.
int firstContradiction(const fmpz_mat_t augmented, const Control &control) {
    for (;;) {
        const slong k = firstContradictionModP(augmented, randomPrime(), control);
        if (k >= 0 && contradictsFirstAt(augmented, k, control, 600, 980)) return int(k + 1);
    }
}

} // namespace

Analysis analyse(const SystemTexts &system, const Control &control, const Budget &budget) {
    Analysis out;
    const std::int32_t n = std::max<std::int32_t>(system.n, 0);
    out.n = n;
    if (n == 0) return out;
    const std::size_t width = std::size_t(n) + 1;

    // Reading, in the pass's order: the first text that does not convert
    // gives the pass's own failure, before any refusal of ours.
    std::vector<Decimal> decimals(std::size_t(n) * width);
    std::optional<Refused> refusal;
    for (std::int32_t r = 0; r < n; ++r) {
        control.progress(int(100 * std::int64_t(r) / n));
        for (std::size_t c = 0; c < width; ++c) {
            Decimal decimal = readCell(system.cell(r, int(c)), system.separator);
            if (decimal.typedDigits > kMaxDigits) {
                if (!refusal) refusal.emplace(r + 1, int(c + 1), tooManyDigitsReason(decimal.typedDigits));
                continue;
            }
            decimals[std::size_t(r) * width + c] = std::move(decimal);
        }
    }
    if (refusal) throw *refusal;
    // Before any integer is made: a refused system costs no more than its reading.
    const Profile profile = profileOf(n, decimals);
    WorkEstimate estimate = profile.largest;
    estimate.work = solveCost(profile, n, 1, profile.largestB).work;
    const auto overBudget = [&budget](double work) {
        if (work <= budget.work) return false;
        if (budget.work < kMaxWork) throw OverBudget();
        return true;
    };
    if (overBudget(estimate.work)) throw Refused(estimate.row, estimate.col, tooLargeReason(estimate));

    // Each row times the power of ten that makes its smallest term whole:
    // integers, with the same solutions, ranks and zero pivots.
    out.cells.resize(decimals.size());
    IntegerMatrix augmented(n, slong(width));
    Integer scale;
    for (std::int32_t r = 0; r < n; ++r) {
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        for (std::size_t c = 0; c < width; ++c) {
            const Decimal &d = decimals[std::size_t(r) * width + c];
            if (!d.digits.empty()) lowest = std::min(lowest, d.power);
        }
        for (std::size_t c = 0; c < width; ++c) {
            const Decimal &d = decimals[std::size_t(r) * width + c];
            out.cells[std::size_t(r) * width + c] = valueOf(d);
            if (d.digits.empty()) continue;
            fmpz *entry = augmented.at(r, slong(c));
            fmpz_set_str(entry, d.digits.c_str(), 10);
            tenToThe(scale.get(), ulong(d.power - lowest));
            fmpz_mul(entry, entry, scale.get());
            if (d.negative) fmpz_neg(entry, entry);
        }
    }
    decimals.clear();
    decimals.shrink_to_fit();
    control.progress(100);

    const IntegerMatrixWindow aWindow(augmented.get(), 0, 0, n, n), bWindow(augmented.get(), 0, n, n, 1);
    const fmpz_mat_struct *a = aWindow.get(), *b = bWindow.get();

    // The first zero pivot without row exchange. A pivot that is not zero
    // modulo p is not zero; one that is, is checked exactly, and a prime that
    // divides a minor by chance is replaced by another.
    bool surveyed = false;
    for (;;) {
        const mp_limb_t p = randomPrime();
        ModMatrix reduced(n, n, p);
        fmpz_mat_get_nmod_mat(reduced.get(), a);
        const int k = firstZeroPivotModP(reduced.get(), control);
        if (k == 0) break;
        if (!surveyed) {
            // All that follows a zero pivot, estimated from the ranks modulo
            // another prime (the exact ones are never smaller, almost always
            // the same) before any of it starts.
            surveyed = true;
            const mp_limb_t q = randomPrime();
            ModMatrix aModQ(n, n, q), augmentedModQ(n, slong(width), q);
            fmpz_mat_get_nmod_mat(aModQ.get(), a);
            control.check();
            fmpz_mat_get_nmod_mat(augmentedModQ.get(), augmented.get());
            const Survey survey{k, long(nmod_mat_rank(aModQ.get())), long(nmod_mat_rank(augmentedModQ.get()))};
            control.check();
            const FullEstimate full = fullEstimate(profile, n, survey);
            if (overBudget(full.work))
                throw Refused(estimate.row, estimate.col, tooLargeReason(estimate, n, survey, full));
        }
        if (pivotIsZero(a, k, control, 100, 200)) {
            out.zeroPivotRow = k;
            break;
        }
    }
    control.progress(200);

    // Exact ranks. Modulo p the rank can only be smaller; the rows outside a
    // basis found modulo p are then shown to be combinations of it, exactly,
    // or the next prime is tried.
    out.rankA = out.rankAb = n;
    if (out.zeroPivotRow != 0) {
        std::vector<slong> rows, cols;
        for (;;) {
            const mp_limb_t q = randomPrime();
            basisModP(a, q, rows, cols, control);
            if (slong(rows.size()) == n) break;
            const Combination made = combinations(augmented.get(), n, rows, cols, control, 200, 600);
            if (!made.allOfA) continue;
            out.rankA = long(rows.size());
            out.rankAb = out.rankA + (made.allOfB ? 0 : 1);
            break;
        }
    }
    const int solved = out.zeroPivotRow != 0 ? 600 : 200; // where the bar stands now
    control.progress(solved);

    if (out.rankA < n) {
        out.solutions = out.rankAb > out.rankA ? Solutions::None : Solutions::Infinite;
        if (out.solutions == Solutions::Infinite) generalSolution(augmented.get(), n, out.rankA, control, out);
        else out.contradiction = firstContradiction(augmented.get(), control);
        control.progress(1000);
        return out;
    }

    RationalMatrix x(n, 1);
    solveNonsingular(x.get(), a, b, control, solved, 980);
    out.x.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) fmpq_swap(out.x[std::size_t(i)].get(), x.at(i, 0));

    if (out.zeroPivotRow != 0) {
        // Exchanges found modulo a prime where A is not singular: every pivot
        // they leave is non-zero modulo p, hence non-zero.
        for (;;) {
            const mp_limb_t p = randomPrime();
            ModMatrix reduced(n, n, p);
            fmpz_mat_get_nmod_mat(reduced.get(), a);
            if (exchangesModP(reduced.get(), out.swaps, control)) break;
        }
    }
    control.progress(1000);
    return out;
}

} // namespace gauss::exact
