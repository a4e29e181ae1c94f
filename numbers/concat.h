// Text built from pieces in one allocation. GCC 12 at -O3 reports a false
// -Wrestrict inside std::string's operator+ on a literal followed by a
// string (GCC bug 105329); appending to one string gives it nothing to report.
#ifndef GAUSS_NUMBERS_CONCAT_H
#define GAUSS_NUMBERS_CONCAT_H

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace gauss {

// Returns the pieces one after another.
inline std::string concat(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

} // namespace gauss

#endif // GAUSS_NUMBERS_CONCAT_H
