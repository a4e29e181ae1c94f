/*
 * Collects short writes in memory and passes them to the C stream when the buffer is full or
 * flushed. A block larger than the whole buffer is written directly, after drain has emptied what
 * came before it, which keeps the bytes in order. A failed write marks the buffer as failed,
 * discards its content and throws.
 */
#include "cli/filestreambuffer.h"

#include <cerrno>
#include <cstring>

namespace gauss::cli {

FileStreamBuffer::~FileStreamBuffer() {
    // Whatever is left after a failure, or unflushed, is only lost.
    if (failed_ || pptr() == pbase()) return;
    // An exception leaving a destructor would end the program, so the failure stops here.
    try {
        sync();
    } catch (const OutputFailure &) {
    }
}

void FileStreamBuffer::fail() {
    // errno is cleared before each write, so 0 after one means the failure set none.
    const int error = errno ? errno : EIO;
    failed_ = true;
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    throw OutputFailure{error};
}

void FileStreamBuffer::drain() {
    const std::size_t size = std::size_t(pptr() - pbase());
    if (failed_) fail();
    errno = 0;
    if (size && std::fwrite(pbase(), 1, size, file_) != size) fail();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FileStreamBuffer::int_type FileStreamBuffer::overflow(int_type c) {
    drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FileStreamBuffer::xsputn(const char *s, std::streamsize count) {
    if (count > epptr() - pptr()) {
        drain();
        if (count > epptr() - pptr()) {
            errno = 0;
            if (std::fwrite(s, 1, std::size_t(count), file_) != std::size_t(count)) fail();
            return count;
        }
    }
    std::memcpy(pptr(), s, std::size_t(count));
    pbump(int(count));
    return count;
}

int FileStreamBuffer::sync() {
    drain();
    errno = 0;
    if (std::fflush(file_) != 0) fail();
    return 0;
}

} // namespace gauss::cli
