// gauss-solve --steps: the steps of the passes as they happen, written to a
// stream one at a time, so memory stays bounded at any n.
#ifndef GAUSS_CLI_STEPS_H
#define GAUSS_CLI_STEPS_H

#include "solver/stephistory.h"
#include "solver/steps.h"
#include "solver/steptext.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace gauss::cli {

struct StepsOptions {
    bool on = false;
    StepFormat format = StepFormat::Text;
    bool wholeMatrices = false; // --steps=full: whole matrices at any n
};

// Parses the value of --steps ("text", "latex", "full"; none is "text").
// Returns false for any other value.
bool parseStepsOption(const char *value, StepsOptions &options);

// Writes the steps of the passes, as they happen, reading WorkMatrix after
// each: whole matrices up to kWholeMatricesUpTo unknowns, or when options
// ask for them.
// A failure's message in text is escaped and cut as on standard error: it
// may quote a cell.
class StepPrinter : public StepStream {
public:
    StepPrinter(std::ostream &out, const StepsOptions &options, std::int32_t n);
    void failed(const Exception &failure, const FailurePlace &place) override;

private:
    StepFormat format_;
};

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

#endif // GAUSS_CLI_STEPS_H
