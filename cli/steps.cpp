/*
 * Turns the --steps value into options, builds a step printer from them, and buffers bytes bound
 * for a C stream. Short writes gather in the buffer through xsputn and overflow; drain hands them
 * to the C stream, and sync also flushes that.
 */
#include "cli/steps.h"

#include "solver/state.h"

#include <cstring>

namespace gauss::cli {

bool parseStepsOption(const char *value, StepsOptions &options) {
    // Set before the value is checked, so it is true even when false is returned.
    options.on = true;
    if (!value || std::strcmp(value, "text") == 0) {
        options.format = StepFormat::Text;
    } else if (std::strcmp(value, "latex") == 0) {
        options.format = StepFormat::Latex;
    } else if (std::strcmp(value, "full") == 0) {
        options.format = StepFormat::Text;
        options.wholeMatrices = true;
    } else {
        return false;
    }
    return true;
}

StepPrinter::StepPrinter(std::ostream &out, const StepsOptions &options, std::int32_t n)
    : StepStream(out, options.format, options.wholeMatrices || n <= kWholeMatricesUpTo, WorkMatrix) {}

bool FileStreamBuffer::drain() {
    const std::size_t size = std::size_t(pptr() - pbase());
    if (size && std::fwrite(pbase(), 1, size, file_) != size) return false;
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}

FileStreamBuffer::int_type FileStreamBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    // With eof there is no character to store, and the call only drains.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FileStreamBuffer::xsputn(const char *s, std::streamsize count) {
    if (count > epptr() - pptr()) {
        if (!drain()) return 0;
        // A piece larger than the whole buffer bypasses it, after the drain so that the order of
        // bytes holds.
        if (count > epptr() - pptr()) return std::streamsize(std::fwrite(s, 1, std::size_t(count), file_));
    }
    std::memcpy(pptr(), s, std::size_t(count));
    pbump(int(count));
    return count;
}

int FileStreamBuffer::sync() { return drain() && std::fflush(file_) == 0 ? 0 : -1; }

} // namespace gauss::cli
