// The cutting of a document's wide tables for the page (ui/printtables), on
// any text: byte 0 is the characters a line holds (how many columns fit is
// that divided by the longest cell); the rest is the HTML, as UTF-8. What is
// not cut comes back exactly; what is cut fits, so cutting again changes
// nothing; the columns asked about always have cells of some length.
#include "ui/printtables.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const int room = data[0];
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const auto fit = [room](qsizetype longest) {
        if (longest < 1) fail("asked about cells of no length");
        return int(room / longest);
    };
    bool split = true;
    const QString once = gauss::fitTables(html, fit, &split);
    if (!split && once != html) fail("changed a document it did not cut");
    bool again = true;
    const QString twice = gauss::fitTables(once, fit, &again);
    if (again || twice != once) fail("a part it cut does not fit");
    return 0;
}
