// Texts written as HTML: whatever bytes they hold, the page shows them as
// text and shows every character.
#ifndef GAUSS_DOCUMENTS_HTMLESCAPE_H
#define GAUSS_DOCUMENTS_HTMLESCAPE_H

#include <string>
#include <string_view>

namespace gauss {

// text with HTML's own characters as references; control characters, bytes
// that are not part of valid UTF-8 and format characters that show nothing
// in code by their names ("<code>\x7F</code>", "<code>\u202E</code>").
std::string htmlEscaped(std::string_view text);

} // namespace gauss

#endif // GAUSS_DOCUMENTS_HTMLESCAPE_H
