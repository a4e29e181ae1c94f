/*
 * Copies text to HTML piece by piece: a piece with a hidden name goes out as that name in code,
 * any other is escaped by its first byte.
 */
#include "documents/htmlescape.h"

#include "documents/textpieces.h"

namespace gauss {

std::string htmlEscaped(std::string_view text) {
    std::string out;
    forEachPiece(text, [&](const TextPiece &piece) {
        if (!piece.hidden.empty()) {
            out += "<code>" + piece.hidden + "</code>";
            return;
        }
        // One byte decides, as no multi-byte UTF-8 sequence starts with an ASCII character.
        switch (piece.bytes[0]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += piece.bytes;
        }
    });
    return out;
}

} // namespace gauss
