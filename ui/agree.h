// The noun form that agrees with a count, for the window's texts.
#ifndef GAUSS_UI_AGREE_H
#define GAUSS_UI_AGREE_H

#include "numbers/numerals.h"

#include <QString>

namespace gauss {

// The form of noun that agrees with n: agreeing(5, {"знак", "знака", "знаков"}) is «знаков».
inline QString agreeing(long long n, const NounForms &noun) {
    const std::string_view form = agree(n, noun);
    return QString::fromUtf8(form.data(), qsizetype(form.size()));
}

} // namespace gauss

#endif // GAUSS_UI_AGREE_H
