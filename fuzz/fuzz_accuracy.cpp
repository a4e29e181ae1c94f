// Any bytes as a system for the check's lines on conditioning and pivoting,
// laid out as for fuzz_exact_bound: the first byte gives n (1 to 6, bits 0-2)
// and the separator (bit 3); the rest are the cell texts, one a line ("0" for
// the missing ones). Cells the exact check refuses, or texts that are no
// number, end the input there, and so do cells over 64 bytes: long numbers
// make a long exact solve and nothing new here. Otherwise the lines must hold together: the
// pivoting pass has its n unknowns or its failure, digits from 0 to 15,
// growth factors from 1 up, and the loss measured on the pivoting pass's own
// unknowns is 15 minus their fewest correct digits; and the check both front
// ends run gives the same verdict, in its text after a line per unknown.
#include "exact/accuracy.h"
#include "exact/analysis.h"
#include "exact/check.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace gauss;

namespace {

void checkGrowth(const exact::Growth &growth) {
    if (growth.factor && !(*growth.factor >= 1.0)) std::abort();
    if (growth.factor && !growth.failure.empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const int n = 1 + (data[0] & 7) % 6;
    const char separator = (data[0] & 8) ? ',' : '.';
    setDecimalSeparator(separator);
    exact::SystemTexts system;
    system.n = n;
    system.separator = separator;
    std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    for (int i = 0; i < n * (n + 1); ++i) {
        const std::size_t end = rest.find('\n');
        system.cells.emplace_back(rest.empty() ? std::string_view("0") : rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    for (const std::string &cell : system.cells)
        if (cell.size() > 64) return 0;
    exact::Analysis analysis;
    try {
        analysis = exact::analyse(system);
    } catch (const Exception &) {
        return 0; // refused, or not a number
    }
    const exact::ProgramResult nothing;
    const exact::Report none = exact::compare(analysis, nothing, separator);
    const exact::Accuracy first = exact::measureAccuracy(system, analysis, nothing, none, separator);
    const std::string lines = exact::accuracyLines(first, separator);
    if (lines.empty() || lines.back() != '\n') std::abort();
    if (first.measuredLoss || !first.explanation.empty()) std::abort(); // nothing printed, nothing measured
    if (!first.readFailure.empty()) return 0;
    checkGrowth(first.described);
    checkGrowth(first.pivoting);
    if (first.pivoting.failure.empty() != (first.pivotUnknowns.size() == std::size_t(n))) std::abort();
    if (lines.find(exact::kPivotingHeading) == std::string::npos) std::abort();

    // The pivoting pass's unknowns as if the program had printed them.
    if (!first.pivoting.failure.empty()) return 0;
    exact::ProgramResult printed;
    printed.provenance = exact::Provenance::Fresh;
    printed.forwardN = n;
    printed.separator = separator;
    int fewest = exact::kPrintedDigits;
    bool measured = false;
    for (const exact::UnknownReport &unknown : first.pivotUnknowns) {
        if (unknown.digits && (*unknown.digits < 0 || *unknown.digits > exact::kPrintedDigits)) std::abort();
        if (unknown.digits) fewest = std::min(fewest, *unknown.digits), measured = true;
        printed.printed.push_back(unknown.printed);
    }
    const exact::Report report = exact::compare(analysis, printed, separator);
    const exact::Accuracy second = exact::measureAccuracy(system, analysis, printed, report, separator);
    if (measured != second.measuredLoss.has_value()) std::abort();
    if (measured && *second.measuredLoss != exact::kPrintedDigits - fewest) std::abort();
    if (measured && second.predictedLoss && second.explanation.empty()) std::abort();

    // The check as the front ends run it: the same verdict and accuracy, and
    // its text one line per unknown before the notes, which end with the
    // accuracy's own lines.
    const exact::CheckResult whole = exact::check(system, printed);
    if (whole.status != exact::CheckResult::Status::Done || whole.report.verdict != report.verdict) std::abort();
    std::size_t notes = 0;
    const std::string text = exact::checkText(whole, false, notes);
    const long unknownLines = analysis.solutions == exact::Solutions::Unique ? n : 0;
    if (std::count(text.begin(), text.begin() + std::ptrdiff_t(notes), '\n') != unknownLines) std::abort();
    if (text.find(report.verdict + '\n', notes) == std::string::npos) std::abort();
    const std::string accuracy = exact::accuracyLines(whole.accuracy, separator);
    if (text.size() < accuracy.size() || text.compare(text.size() - accuracy.size(), accuracy.size(), accuracy) != 0)
        std::abort();
    return 0;
}
