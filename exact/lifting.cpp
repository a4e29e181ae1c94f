#include "exact/lifting.h"

#include "exact/prime.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace gauss::exact {

namespace {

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

} // namespace gauss::exact
