#include "numbers/locale.h"

#include "numbers/numtext.h"

#include <langinfo.h>
#include <locale.h>

namespace gauss {

char localeDecimalSeparator() {
    // A locale object of its own: the process's global C locale stays untouched.
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return '.';
    const char *radix = nl_langinfo_l(RADIXCHAR, locale);
    const char separator = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
    freelocale(locale);
    return separator;
}

void updateDecimalSeparatorFromLocale() { setDecimalSeparator(localeDecimalSeparator()); }

} // namespace gauss
