#include "documents/utf8.h"

namespace gauss {

std::size_t utf8Count(std::string_view text) noexcept {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        // ASCII in one step: almost every character of a number text.
        if (static_cast<unsigned char>(text[i]) < 0x80) ++i;
        else i += utf8At(text, i).size;
    }
    return count;
}

std::size_t utf8Prefix(std::string_view text, std::size_t count) noexcept {
    std::size_t i = 0;
    for (; i < text.size() && count > 0; --count) i += utf8At(text, i).size;
    return i;
}

} // namespace gauss
