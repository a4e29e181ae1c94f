// The lab's steps as «Ход решения» keeps them, over random choices and
// cells: no crash, no hang; every step in words; a failure only as the last
// step; the matrix made again for a step of the shape the pass had, with a
// solution column only in the back pass; the steps as text end each with an
// empty line.
//
// Input: a byte for the arithmetic, one for the pivot and order, one for the
// separator and n (1 to 5), then cells, each a byte: below 0xC0 an index into
// a table of texts, else a length and that many raw bytes.
#include "fuzz/labinput.h"
#include "lab/steprecord.h"
#include "numbers/fpmode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace gauss;

namespace {

const char *const kTexts[] = {
    "0",        "-0",       "1",      "-1",    "2",      "3",
    "-7",       "0.5",      "0.1",    "1E308", "-1E308", "3.5E38",
    "1E-308",   "4.9E-324", "1E-45",  "1E400", "1E5000", "123456789012345678901234567890",
    "abc",      "",         "1/3",    "-22/7", "1/0",    "0/5",
    "0.003000", "59.14",    "-6.130", "46.78", "5.291",  "999999999999999999",
    "1E-10",    "1E10",
};
const char *const kArithmetics[] = {"x87", "double", "float", "dec:4", "dec:3:chop", "dec:1", "dec:18"};

[[noreturn]] void fault(const char *what) {
    std::fprintf(stderr, "fuzz_lab_steps: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3) return 0;
    setFloatingPointMode();
    const fuzzref::LabInput input = fuzzref::labInput(data, size, 5, kArithmetics, kTexts);
    const LabChoice choice = input.choice;
    const char separator = input.separator;
    const auto &cells = input.cells;
    const int n = int(cells.size());
    const LabSteps steps = LabSteps::record(cells, choice, separator);
    if (steps.size() == 0) fault("no steps");
    bool back = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const LabStep &step = steps.step(i);
        if (labStepTitle(steps, i).empty()) fault("a step without words");
        if (step.kind == LabStepKind::Failure && i + 1 != steps.size()) fault("a failure before the last step");
        if (step.kind == LabStepKind::BackTerm || step.kind == LabStepKind::Solved) back = true;
        LabMatrix matrix;
        steps.matrixAfter(i, matrix);
        const bool unread = step.kind == LabStepKind::Failure && steps.failure()->place.stage == PassStage::Read;
        if (unread ? matrix.rows() != 0 : matrix.rows() != n || matrix.cells.columns() != n + 1)
            fault("a matrix of the wrong shape");
        if (back && !matrix.solution) fault("a back pass's step without the solution column");
    }
    if (steps.failureStep().has_value() != steps.failure().has_value()) fault("a failure not at its step");
    if (!steps.failure() && steps.x().size() != std::size_t(n)) fault("unknowns missing");
    std::string text;
    writeLabStepsText(steps, text, true);
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\n\n") != 0) fault("the text does not end a step");
    return 0;
}
