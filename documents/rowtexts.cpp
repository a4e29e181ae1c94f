/*
 * Formats doubles straight into the row's buffer; room() comes before each add(), which takes the
 * length written.
 */
#include "documents/rowtexts.h"

#include "numbers/numtext.h"

namespace gauss {

void realRowText(const double *values, std::int32_t count, RowTexts &texts) {
    texts.clear();
    for (std::int32_t c = 0; c < count; ++c) texts.add(doubleToText(values[c], texts.room(kRealTextRoom)));
}

} // namespace gauss
