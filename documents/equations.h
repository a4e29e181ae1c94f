// The system at the top of a document: its equations, each coefficient as
// typed when it is a plain number, by its value when not.
#ifndef GAUSS_DOCUMENTS_EQUATIONS_H
#define GAUSS_DOCUMENTS_EQUATIONS_H

#include "documents/rowtexts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gauss {

// One coefficient of an equation: its sign and the digits of its size, as
// the program writes numbers; "" for a size of 1 before an unknown.
struct Term {
    bool negative = false;
    std::string size;
};

// The coefficient of a cell of value, typed (or nullptr) as it came; "" for
// a size of 1 before an unknown.
Term term(double value, bool beforeUnknown, const std::string *typed);

// Row i of the system as read: its terms a_ik x_k with the zero ones left
// out (all of them: "0"), and the right-hand side; numbers as typed when
// typed holds the n x (n + 1) cells.
template <class Visit>
void forEachEquation(std::int32_t n, const StepRowSource &rowOf, const std::vector<std::string> &typed, Visit visit) {
    const bool asTyped = typed.size() == std::size_t(n) * std::size_t(n + 1);
    const auto cell = [&](std::int32_t i, std::int32_t k) {
        return asTyped ? &typed[std::size_t(i - 1) * std::size_t(n + 1) + std::size_t(k - 1)] : nullptr;
    };
    for (std::int32_t i = 1; i <= n; ++i) {
        const double *row = rowOf(i);
        std::vector<std::pair<std::int32_t, Term>> terms;
        for (std::int32_t k = 1; k <= n; ++k)
            if (row[k - 1] != 0) terms.emplace_back(k, term(row[k - 1], true, cell(i, k)));
        visit(terms, term(row[n], false, cell(i, n + 1)));
    }
}

} // namespace gauss

#endif // GAUSS_DOCUMENTS_EQUATIONS_H
