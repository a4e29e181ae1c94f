// gauss-solve's standard output as a C++ stream: a buffer of its own over
// the C stream, and a failed write that stops the run.
#ifndef GAUSS_CLI_FILESTREAMBUFFER_H
#define GAUSS_CLI_FILESTREAMBUFFER_H

#include <cstddef>
#include <cstdio>
#include <streambuf>
#include <vector>

namespace gauss::cli {

// Thrown by FileStreamBuffer at the first write that fails, through the
// stream and the passes, so that nothing more is computed for an output that
// is gone. error is the write's errno.
struct OutputFailure {
    int error;
};

// A stream buffer over a C stream, with a buffer of its own: the steps of a
// large system are tens of megabytes of short writes. A write that fails
// throws OutputFailure; the stream passes it on when badbit is among its
// exceptions(), and after it the buffer writes nothing more.
class FileStreamBuffer : public std::streambuf {
public:
    explicit FileStreamBuffer(std::FILE *file) : file_(file), buffer_(std::size_t(1) << 16) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    ~FileStreamBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize count) override;
    int sync() override;

private:
    void drain();
    [[noreturn]] void fail();
    std::FILE *file_;
    bool failed_ = false;
    std::vector<char> buffer_;
};

} // namespace gauss::cli

#endif // GAUSS_CLI_FILESTREAMBUFFER_H
