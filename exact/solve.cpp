#include "exact/solve.h"

#include "exact/decimal.h"
#include "solver/numtext.h"

#include <flint/nmod_vec.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace gauss::exact {

namespace {

// The first prime tried; later attempts take the primes after it. Fixed, so
// that a run is repeatable; any prime below 2^63 would do.
constexpr mp_limb_t kFirstPrime = (mp_limb_t{1} << 62) + 135;

mp_limb_t nextPrime(mp_limb_t p) { return n_nextprime(p, 1); }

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
// modulo p meets a zero pivot, 0 when none does. With swaps, a zero pivot is
// instead exchanged with the first row below holding a non-zero entry in its
// column, each exchange recorded; then 0 is returned unless the matrix is
// singular modulo p, which gives the column without a pivot.
int eliminateModP(nmod_mat_t m, std::vector<std::pair<int, int>> *swaps, const Control &control) {
    const slong n = m->r;
    const nmod_t mod = m->mod;
    for (slong k = 0; k < n; ++k) {
        if ((k & 15) == 0) control.check();
        if (nmod_mat_entry(m, k, k) == 0) {
            if (!swaps) return int(k + 1);
            slong j = k + 1;
            while (j < n && nmod_mat_entry(m, j, k) == 0) ++j;
            if (j == n) return int(k + 1);
            std::swap(m->rows[k], m->rows[j]);
            swaps->emplace_back(int(k + 1), int(j + 1));
        }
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

// A·y for the lifting steps, where A stays and y changes: with every entry
// of A below 2^125 in magnitude, A is kept as 128-bit integers and each row's
// sum is formed in 256-bit accumulators, one for the positive terms and one
// for the negative; y's entries are below 2^63. fmpz_mat_mul would look at
// every entry of A again at every step.
class SmallProduct {
public:
    static bool fits(const fmpz_mat_t a) { return fmpz_mat_max_bits(a) > -125 && fmpz_mat_max_bits(a) < 125; }

    explicit SmallProduct(const fmpz_mat_t a) : rows_(a->r), cols_(a->c), magnitude_(static_cast<std::size_t>(rows_ * cols_)), negative_(magnitude_.size()) {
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

    // out = A·y, y a column of values below 2^63.
    void multiply(fmpz_mat_t out, const fmpz_mat_t y) const {
        std::vector<ulong> column(static_cast<std::size_t>(cols_));
        for (slong c = 0; c < cols_; ++c) column[std::size_t(c)] = fmpz_get_ui(fmpz_mat_entry(y, c, 0));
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
            fmpz_sub(fmpz_mat_entry(out, r, 0), plus.get(), minus.get());
        }
    }

private:
    using u128 = unsigned __int128;
    slong rows_, cols_;
    std::vector<u128> magnitude_;
    std::vector<unsigned char> negative_;
};

// out = sum of digits[i]·p^i, by halves: each half's value, the upper one
// times p^(2^level), so the work grows like one product of the whole size
// and not like the square of the number of digits. powers[l] is p^(2^l).
void fromDigits(fmpz_t out, const ulong *digits, std::size_t count, const std::vector<Integer> &powers) {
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

std::string tooManyDigitsMessage(int row, int col, std::size_t digits) {
    return "В ячейке (строка " + std::to_string(row) + ", столбец " + std::to_string(col) + ") " + std::to_string(digits) +
           " цифр, а точная проверка читает не больше " + std::to_string(kMaxDigits) + " цифр в числе";
}

void solveNonsingular(fmpq_mat_t X, const fmpz_mat_t A, const fmpz_mat_t B, const Control &control, int from, int to) {
    const slong n = A->r, m = B->c;
    Integer numeratorBound, denominatorBound, bound;
    fmpz_mat_solve_bound(numeratorBound.get(), denominatorBound.get(), A, B);
    fmpz_mul(bound.get(), numeratorBound.get(), denominatorBound.get());
    fmpz_mul_2exp(bound.get(), bound.get(), 1);

    // A prime modulo which A is not singular: almost always the first.
    mp_limb_t p = kFirstPrime;
    std::unique_ptr<ModMatrix> inverse;
    for (;;) {
        control.check();
        p = nextPrime(p);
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
    const std::unique_ptr<SmallProduct> small = m == 1 && SmallProduct::fits(A) ? std::make_unique<SmallProduct>(A) : nullptr;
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
        if ((i & 15) == 0) control.check();
        for (slong j = 0; j < m; ++j) {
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

Analysis analyse(const SystemTexts &system, const Control &control) {
    Analysis out;
    const std::int32_t n = std::max<std::int32_t>(system.n, 0);
    out.n = n;
    if (n == 0) return out;
    const std::size_t width = std::size_t(n) + 1;

    // Reading, in the pass's order: the first text that does not convert
    // gives the pass's own failure, before any refusal of ours.
    std::vector<Decimal> decimals(std::size_t(n) * width);
    std::optional<std::string> refusal;
    for (std::int32_t r = 0; r < n; ++r) {
        control.progress(int(100 * std::int64_t(r) / n));
        for (std::size_t c = 0; c < width; ++c) {
            Decimal decimal = readCell(system.cell(r, int(c)), system.separator);
            if (decimal.typedDigits > kMaxDigits) {
                if (!refusal) refusal = tooManyDigitsMessage(r + 1, int(c + 1), decimal.typedDigits);
                continue;
            }
            decimals[std::size_t(r) * width + c] = std::move(decimal);
        }
    }
    if (refusal) throw Refused(*refusal);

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
        decimals[std::size_t(r) * width].digits.clear();
    }
    decimals.clear();
    decimals.shrink_to_fit();
    control.progress(100);

    fmpz_mat_t a, b;
    fmpz_mat_window_init(a, augmented.get(), 0, 0, n, n);
    fmpz_mat_window_init(b, augmented.get(), 0, n, n, n + 1);
    struct Windows {
        fmpz_mat_struct *a, *b;
        ~Windows() {
            fmpz_mat_window_clear(a);
            fmpz_mat_window_clear(b);
        }
    } windows{a, b};

    // The first zero pivot without row exchange. A pivot that is not zero
    // modulo p is not zero; one that is, is checked exactly (the leading
    // minor of its order is singular), and a prime that divides a minor by
    // chance is replaced by the next.
    mp_limb_t p = kFirstPrime;
    bool singularModP = false;
    for (;;) {
        p = nextPrime(p);
        ModMatrix reduced(n, n, p);
        fmpz_mat_get_nmod_mat(reduced.get(), a);
        singularModP = nmod_mat_rank(reduced.get()) < n;
        const int k = eliminateModP(reduced.get(), nullptr, control);
        if (k == 0) break;
        fmpz_mat_t leading;
        fmpz_mat_window_init(leading, a, 0, 0, k, k);
        const bool zero = fmpz_mat_rank(leading) < k;
        fmpz_mat_window_clear(leading);
        if (zero) {
            out.zeroPivotRow = k;
            break;
        }
    }
    control.progress(150);

    if (singularModP) {
        // Exact ranks; modulo p the rank can only be smaller.
        out.rankA = fmpz_mat_rank(a);
        control.check();
        out.rankAb = fmpz_mat_rank(augmented.get());
        control.progress(200);
    } else {
        out.rankA = out.rankAb = n;
    }

    if (out.rankA < n) {
        out.solutions = out.rankAb > out.rankA ? Solutions::None : Solutions::Infinite;
        control.progress(1000);
        return out;
    }

    fmpq_mat_t x;
    fmpq_mat_init(x, n, 1);
    try {
        solveNonsingular(x, a, b, control, 200, 980);
    } catch (...) {
        fmpq_mat_clear(x);
        throw;
    }
    out.x.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) fmpq_swap(out.x[std::size_t(i)].get(), fmpq_mat_entry(x, i, 0));
    fmpq_mat_clear(x);

    if (out.zeroPivotRow != 0) {
        // Exchanges found modulo a prime where A is not singular: every pivot
        // they leave is non-zero modulo p, hence non-zero.
        for (p = nextPrime(p);; p = nextPrime(p)) {
            ModMatrix reduced(n, n, p);
            fmpz_mat_get_nmod_mat(reduced.get(), a);
            out.swaps.clear();
            if (eliminateModP(reduced.get(), &out.swaps, control) == 0) break;
        }
    }
    control.progress(1000);
    return out;
}

} // namespace gauss::exact
