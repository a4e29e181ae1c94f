/*
 * Converts the texts that the inline paths pass on: empty ones, longer ones and those with
 * non-ASCII characters. Each direction ORs all units together, so one test chooses between a plain
 * copy and Qt's converter. Writing to a QString compares first, so an equal text leaves target
 * untouched.
 */
#include "ui/utf8text.h"

namespace gauss::utf8text {

void assignUtf8Long(std::string &out, const QString &text) {
    const auto *in = reinterpret_cast<const char16_t *>(text.constData());
    const auto length = std::size_t(text.size());
    char16_t high = 0; // no early exit: the loops run 8 characters at a time
    for (std::size_t i = 0; i < length; ++i) high |= in[i];
    // Bits only accumulate, so a single é (0xE9) among ASCII letters is enough to reach 0x80.
    if (high >= 0x80) {
        out = text.toStdString();
        return;
    }
    out.resize(length);
    char *bytes = out.data();
    for (std::size_t i = 0; i < length; ++i) bytes[i] = char(in[i]);
}

bool assignUtf8Long(QString &target, std::string_view text) {
    const auto length = text.size();
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    // Loops without early exits, so that the compiler can run them 16 bytes at a time.
    unsigned char high = 0;
    for (std::size_t i = 0; i < length; ++i) high |= bytes[i];
    if (high >= 0x80) {
        QString converted = QString::fromUtf8(text.data(), qsizetype(length));
        if (converted == target) return false;
        target = std::move(converted);
        return true;
    }
    // Equal lengths keep the loop inside both texts; two empty ones skip it and count as
    // unchanged.
    if (std::size_t(target.size()) == length) {
        const char16_t *old = reinterpret_cast<const char16_t *>(target.constData());
        char16_t differ = 0;
        for (std::size_t i = 0; i < length; ++i) differ |= old[i] ^ bytes[i];
        if (differ == 0) return false;
    }
    storeAscii(target, text);
    return true;
}

void storeAscii(QString &target, std::string_view text) {
    const auto length = qsizetype(text.size());
    // A shared or too small string is replaced, not resized, which would copy old characters about
    // to be overwritten.
    if (!target.isDetached() || target.capacity() < length) target = QString(length, Qt::Uninitialized);
    else target.resize(length);
    char16_t *out = reinterpret_cast<char16_t *>(target.data());
    for (qsizetype i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(text[std::size_t(i)]);
}

} // namespace gauss::utf8text
