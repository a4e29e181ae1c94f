/*
 * Picks a Russian noun form from the count's last two digits, and builds the count-and-noun text
 * on top of that choice.
 */
#include "numbers/numerals.h"

namespace gauss {

std::string_view agree(long long n, const NounForms &noun)
{
    // Work on the magnitude without negating LLONG_MIN.
    const unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const unsigned long long lastTwo = m % 100;
    // Tested before the last digit: 112 ends in 2, yet its 12 takes many, not few.
    if (lastTwo >= 11 && lastTwo <= 14)
        return noun.many;
    switch (m % 10) {
    case 1:
        return noun.one;
    case 2:
    case 3:
    case 4:
        return noun.few;
    default:
        return noun.many;
    }
}

std::string countOf(long long n, const NounForms &noun)
{
    std::string text = std::to_string(n);
    text += ' ';
    text += agree(n, noun);
    return text;
}

} // namespace gauss
