// The window's quoting of outside texts (file names): the input's bytes, two
// at a time, are the UTF-16 of a name, lone surrogates and all. What the
// window shows must read back to the name exactly, escape by escape, and
// hold nothing that gauss-solve would escape but the escapes' own backslashes.
#include "ui/outsidetext.h"

#include "documents/messagetext.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace {

[[noreturn]] void fail(const char *what, const QString &shown) {
    std::fprintf(stderr, "%s: %s\n", what, shown.toUtf8().constData());
    std::abort();
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1; // gauss-solve writes upper case only
}

// Reads the escapes back: "\\", "\xHH", "\uHHHH" (a lone surrogate too) and
// "\UHHHHHHHH"; anything else after a backslash is a fault.
QString unescaped(const QString &shown) {
    QString out;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] != QLatin1Char('\\')) {
            out += shown[i];
            continue;
        }
        if (i + 1 >= shown.size()) fail("a backslash at the end", shown);
        const QChar kind = shown[++i];
        if (kind == QLatin1Char('\\')) {
            out += kind;
            continue;
        }
        const int digits = kind == QLatin1Char('x') ? 2 : kind == QLatin1Char('u') ? 4 : kind == QLatin1Char('U') ? 8 : 0;
        if (digits == 0 || i + digits >= shown.size())
            fail("an escape of no known kind or cut short", shown);
        std::uint32_t code = 0;
        for (int d = 1; d <= digits; ++d) {
            const int v = hexValue(shown[i + d]);
            if (v < 0) fail("an escape with a digit that is not hex", shown);
            code = code * 16 + std::uint32_t(v);
        }
        i += digits;
        if (code > 0x10FFFF) fail("an escape beyond Unicode", shown);
        if (code > 0xFFFF) {
            const char32_t c = code;
            out += QString::fromUcs4(&c, 1);
        } else {
            out += QChar(char16_t(code));
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    QString name;
    for (std::size_t i = 0; i + 1 < size; i += 2) name += QChar(char16_t(data[i] | data[i + 1] << 8));
    const QString shown = gauss::shownOutsideText(name);

    if (unescaped(shown) != name) fail("does not read back to the name", shown);
    // Only a plain text is left: gauss-solve escapes none of it but the backslashes.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!shown[i].isSurrogate()) continue;
        if (!shown[i].isHighSurrogate() || i + 1 == shown.size() || !shown[i + 1].isLowSurrogate())
            fail("a lone surrogate shown", shown);
        ++i;
    }
    QString withoutBackslashes = shown;
    withoutBackslashes.remove(QLatin1Char('\\'));
    const QByteArray utf8 = withoutBackslashes.toUtf8();
    const std::string_view bytes(utf8.constData(), std::size_t(utf8.size()));
    if (gauss::escaped(bytes) != bytes) fail("shows a character that acts or hides", shown);
    return 0;
}
