#include "cli/steps.h"

#include "solver/errors.h"
#include "solver/state.h"

#include <cstring>

namespace gauss::cli {

bool parseStepsOption(const char *value, StepsOptions &options) {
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
    : writer_(out, options.format, options.wholeMatrices || n <= kWholeMatricesUpTo), n_(n) {}

void StepPrinter::write(const Step &step, std::int32_t rows, std::string_view message) {
    writer_.step(step, rows, [](std::int32_t r) -> const double * { return WorkMatrix.row(r); }, message);
}

void StepPrinter::matrixRead(std::int32_t n) {
    n_ = n;
    write(Step{0, StepKind::Read, PassStage::Read, n, 0, 0}, n);
}

void StepPrinter::zeroDiagonal(std::int32_t k) { write(Step{0, StepKind::ZeroDiagonal, PassStage::Read, k, 0, 0}, n_); }

void StepPrinter::eliminated(std::int32_t i, std::int32_t k, long double m, std::int32_t) {
    write(Step{m, StepKind::Eliminate, PassStage::Eliminate, i, k, 0}, n_);
}

void StepPrinter::normalised(std::int32_t k, double d, std::int32_t) {
    write(Step{d, StepKind::Normalise, PassStage::Normalise, k, 0, 0}, n_);
}

void StepPrinter::backTerm(std::int32_t i, std::int32_t k) { write(Step{0, StepKind::BackTerm, PassStage::Back, i, k, 0}, n_); }

void StepPrinter::solved(std::int32_t i) { write(Step{0, StepKind::Solved, PassStage::Back, i, 0, 0}, n_); }

void StepPrinter::failed(const Exception &failure, const FailurePlace &place) {
    // A cell that failed to read leaves a half-read matrix: not worth a look.
    const std::int32_t rows = place.stage == PassStage::Read || place.stage == PassStage::Size ? 0 : n_;
    write(Step{0, StepKind::Failure, place.stage, place.row, place.pivot, place.column}, rows, failure.message());
}

bool FileStreamBuffer::drain() {
    const std::size_t size = std::size_t(pptr() - pbase());
    if (size && std::fwrite(pbase(), 1, size, file_) != size) return false;
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}

FileStreamBuffer::int_type FileStreamBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FileStreamBuffer::xsputn(const char *s, std::streamsize count) {
    if (count > epptr() - pptr()) {
        if (!drain()) return 0;
        if (count > epptr() - pptr()) return std::streamsize(std::fwrite(s, 1, std::size_t(count), file_));
    }
    std::memcpy(pptr(), s, std::size_t(count));
    pbump(int(count));
    return count;
}

int FileStreamBuffer::sync() { return drain() && std::fflush(file_) == 0 ? 0 : -1; }

} // namespace gauss::cli
