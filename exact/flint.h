// Owners for the FLINT values this folder uses: each frees what it holds,
// and moves by swapping with a freshly made empty one, never by copying.
#ifndef GAUSS_EXACT_FLINT_H
#define GAUSS_EXACT_FLINT_H

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_vec.h>
#include <flint/nmod_mat.h>
#include <flint/perm.h>

#include <string>
#include <utility>

namespace gauss::exact {

// Owns one fmpz. Declaring the moves removes the implicit copy, which would copy the raw handle
// and leave two owners clearing the same large integer.
class Integer {
public:
    Integer() { fmpz_init(v_); }
    explicit Integer(long value) { fmpz_init_set_si(v_, value); }
    Integer(Integer &&other) noexcept {
        // The handle must be initialised before the swap, since the source receives it and will
        // clear it later; the source is left as 0.
        fmpz_init(v_);
        fmpz_swap(v_, other.v_);
    }
    Integer &operator=(Integer &&other) noexcept {
        // The old value passes to the source and is freed with it, so nothing is cleared here and
        // a self-move does no harm.
        fmpz_swap(v_, other.v_);
        return *this;
    }
    ~Integer() { fmpz_clear(v_); }
    fmpz *get() { return v_; }
    const fmpz *get() const { return v_; }

private:
    fmpz_t v_;
};

// An exact fraction, always in lowest terms with a positive denominator.
// Copyable, unlike the others: analyses hold their cells and solutions as values.
class Rational {
public:
    Rational() { fmpq_init(v_); }
    Rational(const Rational &other) {
        fmpq_init(v_);
        // fmpq_set copies numerator and denominator into a target that must already be
        // initialised, hence the init first.
        fmpq_set(v_, other.v_);
    }
    Rational(Rational &&other) noexcept {
        fmpq_init(v_);
        fmpq_swap(v_, other.v_);
    }
    Rational &operator=(const Rational &other) {
        fmpq_set(v_, other.v_);
        return *this;
    }
    Rational &operator=(Rational &&other) noexcept {
        fmpq_swap(v_, other.v_);
        return *this;
    }
    ~Rational() { fmpq_clear(v_); }
    // Code that writes the numerator or denominator through this pointer must restore lowest terms
    // itself, for instance with fmpq_canonicalise.
    fmpq *get() { return v_; }
    const fmpq *get() const { return v_; }
    // Compares numerator with numerator and denominator with denominator, without reducing: an
    // unreduced 2/4 would differ from 1/2.
    friend bool operator==(const Rational &a, const Rational &b) { return fmpq_equal(a.v_, b.v_) != 0; }

    // "4/3", "-4/3", "2": the numerator alone when the denominator is 1.
    std::string text() const;

private:
    fmpq_t v_;
};

// Owns a matrix of integers, all zero at first. Sizes are fixed at construction, though a move
// assignment brings in the other matrix's size with its entries.
class IntegerMatrix {
public:
    IntegerMatrix(slong rows, slong cols) { fmpz_mat_init(m_, rows, cols); }
    IntegerMatrix(IntegerMatrix &&other) noexcept {
        fmpz_mat_init(m_, 0, 0);
        fmpz_mat_swap(m_, other.m_);
    }
    IntegerMatrix &operator=(IntegerMatrix &&other) noexcept {
        fmpz_mat_swap(m_, other.m_);
        return *this;
    }
    ~IntegerMatrix() { fmpz_mat_clear(m_); }
    fmpz_mat_struct *get() { return m_; }
    const fmpz_mat_struct *get() const { return m_; }
    // Indices count from 0 and are not checked; the pointer reaches the entry itself, so writing
    // through it changes the matrix.
    fmpz *at(slong r, slong c) { return fmpz_mat_entry(m_, r, c); }
    const fmpz *at(slong r, slong c) const { return fmpz_mat_entry(m_, r, c); }

private:
    fmpz_mat_t m_;
};

// Rows and columns of another matrix, seen in place: the parent must outlive
// it. Neither copied nor moved, as it points into the parent.
class IntegerMatrixWindow {
public:
    IntegerMatrixWindow(const fmpz_mat_struct *parent, slong row, slong col, slong rows, slong cols) {
        // FLINT takes the end row and column, one past the last, not the counts. Over a 3 × 4
        // parent, row 0, column 3, 3 rows and 1 column give ends 3 and 4: the last column.
        fmpz_mat_window_init(m_, parent, row, col, row + rows, col + cols);
    }
    IntegerMatrixWindow(const IntegerMatrixWindow &) = delete;
    IntegerMatrixWindow &operator=(const IntegerMatrixWindow &) = delete;
    // Releases what the window itself holds; the entries belong to the parent and stay.
    ~IntegerMatrixWindow() { fmpz_mat_window_clear(m_); }
    const fmpz_mat_struct *get() const { return m_; }

private:
    fmpz_mat_t m_;
};

class RationalMatrix {
public:
    RationalMatrix(slong rows, slong cols) { fmpq_mat_init(m_, rows, cols); }
    RationalMatrix(RationalMatrix &&other) noexcept {
        fmpq_mat_init(m_, 0, 0);
        fmpq_mat_swap(m_, other.m_);
    }
    RationalMatrix &operator=(RationalMatrix &&other) noexcept {
        fmpq_mat_swap(m_, other.m_);
        return *this;
    }
    ~RationalMatrix() { fmpq_mat_clear(m_); }
    fmpq_mat_struct *get() { return m_; }
    const fmpq_mat_struct *get() const { return m_; }
    // An entry written in place must be left in lowest terms, as for Rational.
    fmpq *at(slong r, slong c) { return fmpq_mat_entry(m_, r, c); }

private:
    fmpq_mat_t m_;
};

// A matrix of residues, each one machine word below the modulus. The modulus must not be zero and
// is stored with the matrix, so it travels with the entries when they are swapped.
class ModMatrix {
public:
    ModMatrix(slong rows, slong cols, mp_limb_t modulus) { nmod_mat_init(m_, rows, cols, modulus); }
    ModMatrix(ModMatrix &&other) noexcept {
        // The empty matrix borrows the source's modulus because initialising needs a nonzero one.
        nmod_mat_init(m_, 0, 0, other.m_->mod.n);
        nmod_mat_swap(m_, other.m_);
    }
    ModMatrix &operator=(ModMatrix &&other) noexcept {
        nmod_mat_swap(m_, other.m_);
        return *this;
    }
    ~ModMatrix() { nmod_mat_clear(m_); }
    nmod_mat_struct *get() { return m_; }
    const nmod_mat_struct *get() const { return m_; }

private:
    nmod_mat_t m_;
};

// An array of integers, zero at first. The length is kept beside the pointer because clearing
// needs it to free each entry, so the two must change together.
class IntegerVector {
public:
    explicit IntegerVector(slong size) : v_(_fmpz_vec_init(size)), size_(size) {}
    IntegerVector(IntegerVector &&other) noexcept : v_(other.v_), size_(other.size_) {
        // Here the pointer is taken over rather than swapped with a new vector. The source is left
        // with null, which the destructor tests for, and must not be indexed until assigned again.
        other.v_ = nullptr;
        other.size_ = 0;
    }
    IntegerVector &operator=(IntegerVector &&other) noexcept {
        std::swap(v_, other.v_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~IntegerVector() {
        if (v_) _fmpz_vec_clear(v_, size_);
    }
    fmpz *get() { return v_; }
    fmpz *at(slong i) { return v_ + i; }

private:
    fmpz *v_;
    slong size_;
};

// A permutation of 0..size-1, the identity at first.
class Permutation {
public:
    explicit Permutation(slong size) : p_(_perm_init(size)), size_(size) {}
    Permutation(Permutation &&other) noexcept : p_(other.p_), size_(other.size_) {
        other.p_ = nullptr;
        other.size_ = 0;
    }
    Permutation &operator=(Permutation &&other) noexcept {
        std::swap(p_, other.p_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~Permutation() {
        if (p_) _perm_clear(p_);
    }
    // Lets FLINT routines fill in the permutation; what is written must still hold each of
    // 0..size-1 once.
    slong *get() { return p_; }
    slong operator[](slong i) const { return p_[i]; }
    slong size() const { return size_; }

private:
    slong *p_;
    slong size_;
};

// out = 10^e.
inline void tenToThe(fmpz *out, ulong e) {
    // out serves as base and result, which fmpz_pow_ui allows. The exponent is unsigned, so
    // callers negate a negative power first and use the result as a divisor.
    fmpz_set_ui(out, 10);
    fmpz_pow_ui(out, out, e);
}

} // namespace gauss::exact

#endif // GAUSS_EXACT_FLINT_H
