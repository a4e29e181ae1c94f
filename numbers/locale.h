// The decimal separator of the user's locale, for start-up (the window's and
// gauss-solve's): the number texts themselves never consult the locale.
#ifndef GAUSS_NUMBERS_LOCALE_H
#define GAUSS_NUMBERS_LOCALE_H

namespace gauss {

// Returns the separator of the user's locale (LC_ALL, LC_NUMERIC, LANG as the
// C library resolves them) without touching the process's global locale;
// "." when the locale's separator is not exactly one character.
char localeDecimalSeparator();

// Reads localeDecimalSeparator() into the process-wide separator.
void updateDecimalSeparatorFromLocale();

} // namespace gauss

#endif // GAUSS_NUMBERS_LOCALE_H
