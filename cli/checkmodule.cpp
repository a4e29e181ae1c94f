// The check module: the exact solve (FLINT) and its report, loaded by
// gauss-solve only for --check.
#include "cli/checkmodule.h"

#include "exact/check.h"
#include "lab/pass.h"
#include "numbers/numtext.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>

namespace gauss::cli {
namespace {

// Sets the cancel flag once the limit has passed, unless stopped first.
class Watchdog {
public:
    Watchdog(std::atomic<bool> &cancel, double seconds) {
        // Written as a negation so that NaN, like zero and negative values, means no limit and
        // starts no thread.
        if (!(seconds > 0)) return;
        // The thread keeps a reference to cancel, so the flag must outlive this object.
        thread_ = std::thread([this, &cancel, seconds] {
            std::unique_lock lock(mutex_);
            // The clock counts nanoseconds in 64 bits: 10^9 s (31 years) stays far inside.
            const std::chrono::duration<double> wait(std::min(seconds, 1e9));
            // The predicate makes spurious wakeups harmless: wait_for returns false only when the
            // time is up and stopped_ is still unset.
            if (!woken_.wait_for(lock, wait, [this] { return stopped_; }))
                cancel = true;
        });
    }
    ~Watchdog() {
        if (!thread_.joinable()) return;
        {
            // Setting the flag under the mutex keeps the change from falling between the thread's
            // test of stopped_ and its sleep, where the notification would be lost.
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        woken_.notify_one();
        // Destroying a thread that is still joinable ends the process; joining also ensures that
        // nothing writes to cancel after this returns.
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopped_ = false;
    std::thread thread_;
};

// The request's texts as the check reads them.
exact::ProgramResult programOf(const gauss_check_passes &passes) {
    // A null text leaves its entry without a value, meaning the passes did not print that unknown.
    exact::ProgramResult program;
    program.provenance = exact::Provenance(passes.provenance);
    program.forwardN = passes.forward_n;
    program.separator = passes.printed_separator;
    program.printed.resize(passes.printed_count);
    for (std::size_t i = 0; i < passes.printed_count; ++i)
        if (passes.printed[i]) program.printed[i] = std::string(passes.printed[i], passes.printed_lengths[i]);
    return program;
}

exact::SystemTexts systemOf(const gauss_check_request &request) {
    exact::SystemTexts system;
    system.n = request.n;
    system.separator = request.separator;
    // Widened before multiplying, as the product can pass 32 bits: n = 50000 gives 2500050000.
    // Counting from 0, the cell in row r and column c has index r * (n + 1) + c.
    const std::size_t count = std::size_t(request.n) * std::size_t(request.n + 1);
    system.cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i) system.cells.emplace_back(request.cells[i], request.cell_lengths[i]);
    return system;
}

// The unknowns for a document's table: five fields a line (see gauss_check_result).
std::string tableText(const exact::CheckResult &check) {
    std::string table;
    // Without a unique solution the table is an empty string, from which the program reads no
    // rows.
    if (check.solutions != exact::Solutions::Unique) return table;
    // A missing printed value or digit count leaves its field empty but keeps the tab, so the
    // later fields stay in place.
    for (const exact::UnknownReport &unknown : check.report.unknowns)
        table += std::to_string(unknown.index) + '\t' + unknown.printed.value_or("") + '\t' + unknown.exact + '\t' +
                 unknown.approximate + '\t' + (unknown.digits ? std::to_string(*unknown.digits) : std::string()) +
                 '\n';
    return table;
}

// A malloc'ed copy of text, its length in *length; null when memory ran out.
char *copied(const std::string &text, std::size_t *length) {
    // The extra byte holds the terminating null and makes even an empty text a real allocation, so
    // null can only mean that memory ran out. It is not counted in the length.
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *length = text.size();
    return copy;
}

// Call this after setting the status: when the copy fails it replaces that status, and setting it
// later would hide the failure.
void setText(gauss_check_result &result, const std::string &text) {
    result.text = copied(text, &result.length);
    if (!result.text) result.status = GAUSS_CHECK_NO_MEMORY;
}

// Whether the request's lab fields name a choice the lab runs.
bool validLabChoice(const gauss_check_request &request) {
    if (!request.lab) return true;
    // These bounds rely on the order of the enumerators. A value added before the first or after
    // the last one named here would be rejected, and labChoiceOf casts the numbers without testing
    // them again.
    if (request.lab_arithmetic < int(LabArithmetic::X87) || request.lab_arithmetic > int(LabArithmetic::Decimal))
        return false;
    if (request.lab_arithmetic == int(LabArithmetic::Decimal) && (request.lab_digits < 1 || request.lab_digits > 18))
        return false;
    return request.lab_pivot >= int(LabPivot::None) && request.lab_pivot <= int(LabPivot::Complete) &&
           request.lab_order >= int(LabOrder::Program) && request.lab_order <= int(LabOrder::Textbook);
}

std::optional<LabChoice> labChoiceOf(const gauss_check_request &request) {
    if (!request.lab) return std::nullopt;
    LabChoice choice;
    choice.arithmetic = LabArithmetic(request.lab_arithmetic);
    // Digits and chopping apply to decimal arithmetic alone; for the others they are cleared,
    // whatever the request holds.
    choice.digits = choice.arithmetic == LabArithmetic::Decimal ? request.lab_digits : 0;
    choice.chop = choice.arithmetic == LabArithmetic::Decimal && request.lab_chop != 0;
    choice.pivot = LabPivot(request.lab_pivot);
    choice.order = LabOrder(request.lab_order);
    return choice;
}

void runCheck(const gauss_check_request &request, gauss_check_result &result) {
    using Status = exact::CheckResult::Status;
    // Both pointers start out null, so the caller may pass them to gauss_check_free whatever the
    // outcome.
    result = {};
    // This module's number texts are its own: they take the program's separator.
    setDecimalSeparator(request.separator);
    std::atomic<bool> cancel{false};
    if (!validLabChoice(request)) {
        result.status = GAUSS_CHECK_FAILED;
        setText(result, "Выбор хода для проверки не из тех, что есть.");
        return;
    }
    // Running out of memory is turned into a status here, since the caller is reached through a C
    // interface and expects no exception.
    try {
        exact::CheckResult check;
        {
            // The inner scope ends the watchdog as soon as the solve returns, so the limit covers
            // the solve but not the writing of its report.
            const Watchdog watchdog(cancel, request.limit_seconds);
            check = exact::check(systemOf(request), programOf(request.passes), exact::Control(&cancel, {}), {},
                                 labChoiceOf(request));
        }
        switch (check.status) {
        case Status::Done: {
            std::size_t notes = 0;
            const std::string text = exact::checkText(check, request.full_lines != 0, notes);
            result.status = GAUSS_CHECK_DONE;
            result.notes_offset = notes;
            // Table and text are delivered together or not at all: if the table's copy fails no
            // text is made, and if the text's copy fails the table is freed.
            result.table = copied(tableText(check), &result.table_length);
            if (!result.table) {
                result.status = GAUSS_CHECK_NO_MEMORY;
            } else {
                setText(result, text);
                if (!result.text) {
                    std::free(result.table);
                    result.table = nullptr;
                }
            }
            break;
        }
        case Status::Refused:
            result.status = GAUSS_CHECK_REFUSED;
            result.row = check.row;
            result.col = check.col;
            setText(result, check.reason);
            break;
        case Status::Failed:
            result.status = GAUSS_CHECK_FAILED;
            setText(result, check.failure);
            break;
        // No budget is given here: past kMaxWork is a refusal, and a cancel is the watchdog's.
        case Status::Cancelled:
        case Status::OverBudget: result.status = GAUSS_CHECK_STOPPED; break;
        case Status::NoMemory: result.status = GAUSS_CHECK_NO_MEMORY; break;
        }
    } catch (const std::bad_alloc &) {
        // The table is null unless its copy was made, and free accepts both; the result is then
        // cleared so that no freed pointer reaches the caller.
        std::free(result.table);
        result = {};
        result.status = GAUSS_CHECK_NO_MEMORY;
    }
    // Reached after the switch and after the handler alike; only a rejected lab choice returns
    // earlier, before any solving.
    exact::releaseThreadCaches();
}

} // namespace
} // namespace gauss::cli

extern "C" {

// Default visibility and C linkage let the program find these functions by plain name through
// dlsym.
__attribute__((visibility("default"))) uint32_t gauss_check_abi_version(void) { return GAUSS_CHECK_ABI_VERSION; }

__attribute__((visibility("default"))) void gauss_check_run(const gauss_check_request *request,
                                                            gauss_check_result *result) {
    gauss::cli::runCheck(*request, *result);
}

// Serves the text and the table alike, as both come from malloc in copied.
__attribute__((visibility("default"))) void gauss_check_free(char *text) { std::free(text); }

} // extern "C"
