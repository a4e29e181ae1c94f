// Owners for the FLINT values this folder uses: each frees what it holds.
#ifndef GAUSS_EXACT_FLINT_H
#define GAUSS_EXACT_FLINT_H

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/nmod_mat.h>

#include <string>

namespace gauss::exact {

class Integer {
public:
    Integer() { fmpz_init(v_); }
    explicit Integer(long value) { fmpz_init_set_si(v_, value); }
    Integer(const Integer &other) { fmpz_init_set(v_, other.v_); }
    Integer &operator=(const Integer &other) {
        fmpz_set(v_, other.v_);
        return *this;
    }
    ~Integer() { fmpz_clear(v_); }
    fmpz *get() { return v_; }
    const fmpz *get() const { return v_; }

private:
    fmpz_t v_;
};

// An exact fraction, always in lowest terms with a positive denominator.
class Rational {
public:
    Rational() { fmpq_init(v_); }
    Rational(const Rational &other) {
        fmpq_init(v_);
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
    fmpq *get() { return v_; }
    const fmpq *get() const { return v_; }
    friend bool operator==(const Rational &a, const Rational &b) { return fmpq_equal(a.v_, b.v_) != 0; }

    // "4/3", "-4/3", "2": the numerator alone when the denominator is 1.
    std::string text() const;

private:
    fmpq_t v_;
};

class IntegerMatrix {
public:
    IntegerMatrix(slong rows, slong cols) { fmpz_mat_init(m_, rows, cols); }
    IntegerMatrix(const IntegerMatrix &) = delete;
    IntegerMatrix &operator=(const IntegerMatrix &) = delete;
    ~IntegerMatrix() { fmpz_mat_clear(m_); }
    fmpz_mat_struct *get() { return m_; }
    const fmpz_mat_struct *get() const { return m_; }
    fmpz *at(slong r, slong c) { return fmpz_mat_entry(m_, r, c); }
    const fmpz *at(slong r, slong c) const { return fmpz_mat_entry(m_, r, c); }

private:
    fmpz_mat_t m_;
};

class ModMatrix {
public:
    ModMatrix(slong rows, slong cols, mp_limb_t modulus) { nmod_mat_init(m_, rows, cols, modulus); }
    ModMatrix(const ModMatrix &) = delete;
    ModMatrix &operator=(const ModMatrix &) = delete;
    ~ModMatrix() { nmod_mat_clear(m_); }
    nmod_mat_struct *get() { return m_; }
    const nmod_mat_struct *get() const { return m_; }

private:
    nmod_mat_t m_;
};

// out = 10^e.
inline void tenToThe(fmpz *out, ulong e) {
    fmpz_set_ui(out, 10);
    fmpz_pow_ui(out, out, e);
}

} // namespace gauss::exact

#endif // GAUSS_EXACT_FLINT_H
