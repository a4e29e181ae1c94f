// The forward pass's steps, in the order Button3Click runs them.
#include "solver/forwardpass.h"

#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"
#include "solver/passsupport.h"
#include "solver/rowops.h"
#include "solver/steps.h"
#include "solver/state.h"
#include "solver/stephistory.h"
#include "solver/window.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

namespace {

using detail::currentVarCount;
using detail::fail;

// Stores the extended value with these fields as store() does, rounding in
// integers instead of on the FPU. An FPU store leaves the inexact flag pending,
// and TextToReal, which clears the flags at every call, would pay for clearing
// it at the next cell; the fields come straight from the text's integers.
void storeRead(double &element, ExtendedBits fields) {
    const std::uint64_t significand = fields.significand;
    const std::uint64_t sign = std::uint64_t(fields.signAndExponent & kSignBit) << 48;
    const int biased = fields.signAndExponent & kExponentMask;
    // TextToReal gives normal values, extended denormals and zeros only; the
    // denormals lie far below the smallest double and round to zero.
    if (biased == 0) {
        element = std::bit_cast<double>(sign);
        return;
    }
    const int exponent = biased - kExponentBias;
    if (exponent > 1023) throw EOverflow();
    // Bits dropped: 11 for a normal double, more on the subnormal grid below 2^-1022.
    const int drop = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
    std::uint64_t kept;
    if (drop >= 65) {
        kept = 0;
    } else if (drop == 64) {
        kept = significand > (std::uint64_t{1} << 63); // above half rounds up to the smallest subnormal
    } else {
        kept = significand >> drop;
        const std::uint64_t rest = significand & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        kept += (rest > half) | ((rest == half) & kept);
    }
    // A normal significand holds its leading bit, which the addition carries
    // into the exponent field, as a rounding up to 2^53 carries one further;
    // a subnormal one that rounds up to 2^52 becomes the smallest normal by itself.
    const std::uint64_t bits = exponent >= -1022 ? (std::uint64_t(exponent + 1022) << 52) + kept : kept;
    if ((bits >> 52) >= 0x7FF) throw EOverflow();
    element = std::bit_cast<double>(bits | sign);
}

// The faults of a quotient with a zero divisor: 0/0 is invalid, the rest divide by zero.
template <class Listener>
[[noreturn]] void failZeroDivisor(Listener &steps, double dividend, FailurePlace place) {
    if (dividend == 0.0) fail(steps, EInvalidOp(), place);
    fail(steps, EZeroDivide(), place);
}

} // namespace

namespace detail {

template <class Listener>
void readMatrix(SolverWindow &window, Listener &steps) {
    const std::int32_t n = stageVarCount(steps);
    std::vector<std::string> texts; // one row's, reused by every row
    for (std::int32_t r = 1; r <= n; ++r) {
        const std::int32_t columns = stageVarCount(steps) + 1;
        window.matrRow(r - 1, columns, texts);
        std::int32_t c = 1;
        try {
            // The window may have computed anything; after the first cell of a row
            // only conversions and storeRead run, and neither leaves a flag pending.
            storeRead(WorkMatrix(r, 1), bitsOf(TextToReal(texts[0])));
            for (c = 2; c <= columns; ++c)
                storeRead(WorkMatrix(r, c), textToRealFieldsFlagsClear(texts[std::size_t(c - 1)]));
        } catch (const Exception &failure) {
            window.matrCellFailed(c - 1, r - 1);
            steps.failed(failure, FailurePlace{PassStage::Read, r, 0, c});
            throw;
        } catch (...) {
            window.matrCellFailed(c - 1, r - 1);
            throw;
        }
    }
    steps.matrixRead(n);
}

// The box runs a nested event loop, in which the user may start other commands.
template <class Listener>
void testDiagonal(SolverWindow &window, Listener &steps) {
    const std::int32_t n = stageVarCount(steps);
    for (std::int32_t k = 1; k <= n; ++k) {
        if (WorkMatrix(k, k) == 0.0) {
            steps.zeroDiagonal(k);
            window.warnZeroDiagonal(k);
            // Whatever ran during the wait may have left another mode behind.
            ensureFloatingPointMode();
        }
    }
}

// Row by row: each row is reduced by all the rows above it before the next
// row starts, which fixes what a failure leaves behind.
//
// Each row carries an upper bound of its magnitudes. Where the bound proves
// that no result can overflow, the row is updated without a test per
// element; elsewhere every result is tested before it is stored.
template <class Listener>
void eliminate(Matrix &a, std::int32_t n, Listener &steps) {
    if (n < 2) return;
    const std::int32_t columns = n + 1;
    // Row bounds, indexed from 1 like the rows.
    std::array<long double, kMatrixSize + 1> bound;
    for (std::int32_t r = 1; r <= n; ++r) bound[r] = largestMagnitude(a.row(r), columns);

    for (std::int32_t i = 2; i <= n; ++i) {
        for (std::int32_t k = 1; k <= i - 1; ++k) {
            const double pivot = a(k, k);
            if (pivot == 0.0) failZeroDivisor(steps, a(i, k), FailurePlace{PassStage::Eliminate, i, k, 1});
            const long double m = static_cast<long double>(a(i, k)) / pivot;
            double *target = a.row(i);
            const double *source = a.row(k);
            const long double reach = bound[i] + std::fabs(m) * bound[k];
            if (reach < kSafeBound) {
                subtractRow(target, source, m, columns);
                bound[i] = reach;
            } else {
                if (const std::int32_t stored = subtractRowChecked(target, source, m, columns); stored < columns)
                    fail(steps, EOverflow(), FailurePlace{PassStage::Eliminate, i, k, stored + 1});
                bound[i] = largestMagnitude(target, columns);
            }
            steps.eliminated(i, k, m, columns);
        }
    }
}

// Divides every row by its diagonal element as it stood before the row changed.
template <class Listener>
void normalise(Matrix &a, std::int32_t n, Listener &steps) {
    const std::int32_t columns = n + 1;
    for (std::int32_t k = 1; k <= n; ++k) {
        const double d = a(k, k);
        double *target = a.row(k);
        if (d == 0.0) failZeroDivisor(steps, target[0], FailurePlace{PassStage::Normalise, k, 0, 1});
        if (largestMagnitude(target, columns) / std::fabs(static_cast<long double>(d)) < kSafeBound) {
            divideRow(target, d, columns);
        } else if (const std::int32_t stored = divideRowChecked(target, d, columns); stored < columns) {
            fail(steps, EOverflow(), FailurePlace{PassStage::Normalise, k, 0, stored + 1});
        }
        steps.normalised(k, d, columns);
    }
}

void display(SolverWindow &window) {
    const std::int32_t n = currentVarCount();
    // A row's texts side by side in one buffer: no string per cell.
    std::vector<char> buffer(kMatrixSize * kRealTextRoom);
    std::vector<std::string_view> texts(kMatrixSize);
    for (std::int32_t r = 1; r <= n; ++r) {
        const std::int32_t columns = currentVarCount() + 1;
        char *out = buffer.data();
        for (std::int32_t c = 1; c <= columns; ++c) {
            const std::size_t length = doubleToText(WorkMatrix(r, c), out);
            texts[std::size_t(c - 1)] = std::string_view(out, length);
            out += length;
        }
        window.setStringGrid1Row(r - 1, std::span(texts.data(), std::size_t(columns)));
    }
}

template void readMatrix(SolverWindow &, NoSteps &);
template void readMatrix(SolverWindow &, StepListener &);
template void testDiagonal(SolverWindow &, NoSteps &);
template void testDiagonal(SolverWindow &, StepListener &);
template void eliminate(Matrix &, std::int32_t, NoSteps &);
template void eliminate(Matrix &, std::int32_t, StepListener &);
template void normalise(Matrix &, std::int32_t, NoSteps &);
template void normalise(Matrix &, std::int32_t, StepListener &);
template void readMatrix(SolverWindow &, PassCapture &);
template void testDiagonal(SolverWindow &, PassCapture &);
template void eliminate(Matrix &, std::int32_t, PassCapture &);
template void normalise(Matrix &, std::int32_t, PassCapture &);

} // namespace detail

} // namespace gauss
