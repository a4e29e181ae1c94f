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

// Writes each step of the passes it listens to, as it happens, reading
// WorkMatrix after the step.
class StepPrinter : public StepListener {
public:
    // n: the size the passes will work with (whole matrices up to
    // kWholeMatricesUpTo unless options ask for them always).
    StepPrinter(std::ostream &out, const StepsOptions &options, std::int32_t n);

    void begin() { writer_.begin(); }
    void end() { writer_.end(); }

    void matrixRead(std::int32_t n) override;
    void zeroDiagonal(std::int32_t k) override;
    void reductionStarts(std::int32_t n) override { n_ = n; }
    void eliminated(std::int32_t i, std::int32_t k, long double m, std::int32_t columns) override;
    void normalised(std::int32_t k, double d, std::int32_t columns) override;
    void backStarts(std::int32_t n) override { n_ = n; }
    void backTerm(std::int32_t i, std::int32_t k) override;
    void solved(std::int32_t i) override;
    void failed(const Exception &failure, const FailurePlace &place) override;

private:
    void write(const Step &step, std::int32_t rows, std::string_view message = {});

    StepWriter writer_;
    std::int32_t n_ = 0;
};

// A stream buffer over a C stream, with a buffer of its own: the steps of a
// large system are tens of megabytes of short writes.
class FileStreamBuffer : public std::streambuf {
public:
    explicit FileStreamBuffer(std::FILE *file) : file_(file), buffer_(std::size_t(1) << 16) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    ~FileStreamBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize count) override;
    int sync() override;

private:
    bool drain();
    std::FILE *file_;
    std::vector<char> buffer_;
};

} // namespace gauss::cli

#endif // GAUSS_CLI_STEPS_H
