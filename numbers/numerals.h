// Russian numeral agreement: the noun form a count takes before it.
#ifndef GAUSS_NUMBERS_NUMERALS_H
#define GAUSS_NUMBERS_NUMERALS_H

#include <string>
#include <string_view>

namespace gauss {

// The three forms a Russian noun takes after a count: «1 знак», «2 знака»,
// «5 знаков». Forms are UTF-8.
struct NounForms {
    std::string_view one;  // 1, 21, 101, ... but not 11, 111
    std::string_view few;  // 2–4, 22–24, ... but not 12–14
    std::string_view many; // 0, 5–20, 25–30, 11–14 after any hundred
};

// Returns the form of `noun` that agrees with the count n (its sign ignored).
std::string_view agree(long long n, const NounForms &noun);

// Returns "n noun" with the agreeing form, e.g. «3 неизвестных», «1 неизвестной».
std::string countOf(long long n, const NounForms &noun);

} // namespace gauss

#endif
