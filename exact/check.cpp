/*
 * Runs the exact solve first, since the comparison, the accuracy figures and the optional lab run
 * all read its Analysis, and turns whatever is thrown on the way into a status. A finished result
 * then goes to checkText, which joins its parts in a fixed order. When cells hold fractions, the
 * program's own result is left out of both steps.
 */
#include "exact/check.h"

#include "numbers/errors.h"

#include <new>

namespace gauss::exact {

CheckResult check(const SystemTexts &system, const ProgramResult &program, const Control &control,
                  const Budget &budget, const std::optional<LabChoice> &choice) {
    using Status = CheckResult::Status;
    CheckResult result;
    result.separator = system.separator;
    try {
        // Only the other arithmetics read fractions; x87 reads as the passes do.
        const CellSyntax syntax =
            choice && choice->arithmetic != LabArithmetic::X87 ? CellSyntax::Fractions : CellSyntax::Passes;
        const Analysis analysis = analyse(system, control, budget, syntax);
        result.solutions = analysis.solutions;
        if (analysis.fractions) {
            // An empty ProgramResult stands in because the program has no answer to such a system.
            // The residual and verdict that compare derives from it would mean nothing, so the
            // first is cleared and the second replaced by a sentence on the system alone.
            result.report = compare(analysis, ProgramResult{}, system.separator, control);
            result.report.residual.clear();
            result.report.verdict = systemSentence(analysis);
            result.programUnread = kFractionsUnread;
        } else {
            result.report = compare(analysis, program, system.separator, control);
            result.accuracy = measureAccuracy(system, analysis, program, result.report, system.separator, control);
        }
        // The lab run is made with fractions too, since its arithmetic can read them.
        if (choice) result.lab = runLabCheck(system, analysis, *choice, system.separator, control);
        result.status = Status::Done;
        return result;
    } catch (const Cancelled &) {
        // Drops whatever was filled in before the cancel, so no half-made report goes out. The
        // handlers must stay in this order: Cancelled, OverBudget and bad_alloc derive from
        // std::exception and Refused from Exception, so a general handler placed earlier would
        // take them.
        result = {};
        result.status = Status::Cancelled;
    } catch (const OverBudget &) {
        result.status = Status::OverBudget;
    } catch (const std::bad_alloc &failure) {
        result = {};
        result.status = Status::NoMemory;
        result.failure = failure.what();
    } catch (const Refused &refusal) {
        result.status = Status::Refused;
        result.row = refusal.row();
        result.col = refusal.col();
        result.reason = refusal.reason();
        result.failure = messageWithFullStop(refusal.message());
    } catch (const Exception &failure) {
        result.status = Status::Failed;
        result.failure = messageWithFullStop(failure.message());
    } catch (const std::exception &failure) {
        result.status = Status::Failed;
        result.failure = failure.what();
    }
    // Set again because some handlers above reset the whole result, which puts the separator back
    // to '.'.
    result.separator = system.separator;
    return result;
}

std::string checkText(const CheckResult &result, bool fullLines, std::size_t &notesOffset) {
    const Report &report = result.report;
    std::string out;
    if (result.solutions == Solutions::Unique)
        for (const UnknownReport &unknown : report.unknowns) out += unknownLine(unknown, unknown.exact) + '\n';
    // Counted in bytes of out; it is 0 when no unknowns' lines were written.
    notesOffset = out.size();
    if (!report.residual.empty()) out += "Невязка max|b - A·x|: " + report.residual + '\n';
    if (!result.programUnread.empty()) out += result.programUnread + '\n';
    out += report.verdict + '\n';
    // After the verdict on a singular system: the general solution, one line
    // per unknown, or the first equation that contradicts those above it.
    for (const std::string &line : report.general) {
        if (fullLines) out += line;
        else out += shortenedLine(line);
        out += '\n';
    }
    if (!report.contradiction.empty()) out += report.contradiction + '\n';
    // Skipped for fractions, where accuracy was never measured and holds only its defaults.
    if (result.programUnread.empty()) out += accuracyLines(result.accuracy, result.separator);
    if (result.lab) out += labRunLines(*result.lab, result.separator);
    return out;
}

} // namespace gauss::exact
