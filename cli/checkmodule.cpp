// The check module: the exact solve (FLINT) and its report, loaded by
// gauss-solve only for --check.
#include "cli/checkmodule.h"
#include "documents/messagetext.h"

#include "exact/accuracy.h"
#include "exact/report.h"
#include "exact/analysis.h"
#include "numbers/concat.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>

namespace gauss::cli {
namespace {

// Sets the cancel flag once the limit has passed, unless stopped first.
class Watchdog {
public:
    Watchdog(std::atomic<bool> &cancel, double seconds) {
        if (!(seconds > 0)) return;
        thread_ = std::thread([this, &cancel, seconds] {
            std::unique_lock lock(mutex_);
            // The clock counts nanoseconds in 64 bits: 10^9 s (31 years) stays far inside.
            const std::chrono::duration<double> wait(std::min(seconds, 1e9));
            if (!woken_.wait_for(lock, wait, [this] { return stopped_; }))
                cancel = true;
        });
    }
    ~Watchdog() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopped_ = false;
    std::thread thread_;
};

// Why digits were lost, and the pivoting pass beside the described one.
std::string accuracyLines(const exact::SystemTexts &system, const exact::Analysis &analysis,
                          const exact::ProgramResult &program, const exact::Report &report,
                          const exact::Control &control) {
    const exact::Accuracy accuracy =
        exact::measureAccuracy(system, analysis, program, report, system.separator, control);
    return exact::accuracyLines(accuracy, system.separator);
}

// After the verdict on a singular system: the general solution, one line per
// unknown (a long one by its ends unless full), or the first equation that
// contradicts those above it.
void appendSingularLines(std::string &out, const exact::Report &report, bool full) {
    for (const std::string &line : report.general) {
        if (full) out += line;
        else out += exact::shortenedLine(line);
        out += '\n';
    }
    if (!report.contradiction.empty()) out += report.contradiction + '\n';
}

std::string checkLines(const gauss_check_request &request, const exact::Control &control, std::size_t &notes,
                       std::string &table) {
    const std::int32_t n = request.n;
    const gauss_check_passes &passes = request.passes;
    exact::ProgramResult program;
    program.provenance = exact::Provenance(passes.provenance);
    program.forwardN = passes.forward_n;
    program.separator = passes.printed_separator;
    program.printed.resize(passes.printed_count);
    for (std::size_t i = 0; i < passes.printed_count; ++i)
        if (passes.printed[i]) program.printed[i] = std::string(passes.printed[i], passes.printed_lengths[i]);

    exact::SystemTexts system;
    system.n = n;
    system.separator = request.separator;
    const std::size_t count = std::size_t(n) * std::size_t(n + 1);
    system.cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i) system.cells.emplace_back(request.cells[i], request.cell_lengths[i]);

    const exact::Analysis analysis = exact::analyse(system, control);
    const exact::Report report = exact::compare(analysis, program, system.separator, control);
    std::string out;
    if (analysis.solutions == exact::Solutions::Unique) {
        for (const exact::UnknownReport &unknown : report.unknowns) {
            out += concat({"x", std::to_string(unknown.index), "=", unknown.exact});
            if (unknown.digits)
                out += "\tверных цифр: " + std::to_string(*unknown.digits) + " из " +
                       std::to_string(exact::kPrintedDigits) + "\tпогрешность: " + unknown.absoluteError;
            out += '\n';
            table += std::to_string(unknown.index) + '\t' + unknown.printed.value_or("") + '\t' + unknown.exact +
                     '\t' + unknown.approximate + '\t' +
                     (unknown.digits ? std::to_string(*unknown.digits) : std::string()) + '\n';
        }
    }
    notes = out.size();
    if (!report.residual.empty()) out += "Невязка max|b - A·x|: " + report.residual + '\n';
    out += report.verdict + '\n';
    appendSingularLines(out, report, request.full_lines != 0);
    out += accuracyLines(system, analysis, program, report, control);
    return out;
}

// A malloc'ed copy of text, its length in *length; null when memory ran out.
char *copied(const std::string &text, std::size_t *length) {
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *length = text.size();
    return copy;
}

void setText(gauss_check_result &result, const std::string &text) {
    result.text = copied(text, &result.length);
    if (!result.text) result.status = GAUSS_CHECK_NO_MEMORY;
}

void runCheck(const gauss_check_request &request, gauss_check_result &result) {
    result = {};
    // This module's number texts are its own: they take the program's separator.
    setDecimalSeparator(request.separator);
    std::atomic<bool> cancel{false};
    try {
        std::string text, table;
        std::size_t notes = 0;
        {
            const Watchdog watchdog(cancel, request.limit_seconds);
            text = checkLines(request, exact::Control(&cancel, {}), notes, table);
        }
        result.status = GAUSS_CHECK_DONE;
        result.notes_offset = notes;
        result.table = copied(table, &result.table_length);
        if (!result.table) {
            result.status = GAUSS_CHECK_NO_MEMORY;
        } else {
            setText(result, text);
            if (!result.text) {
                std::free(result.table);
                result.table = nullptr;
            }
        }
    } catch (const exact::Cancelled &) {
        result.status = GAUSS_CHECK_STOPPED;
    } catch (const std::bad_alloc &) {
        result.status = GAUSS_CHECK_NO_MEMORY;
    } catch (const exact::Refused &refusal) {
        result.status = GAUSS_CHECK_REFUSED;
        result.row = refusal.row();
        result.col = refusal.col();
        setText(result, refusal.reason());
    } catch (const Exception &failure) {
        result.status = GAUSS_CHECK_FAILED;
        setText(result, messageWithFullStop(failure.message()));
    } catch (const std::exception &failure) {
        result.status = GAUSS_CHECK_FAILED;
        setText(result, failure.what());
    }
    exact::releaseThreadCaches();
}

} // namespace
} // namespace gauss::cli

extern "C" {

__attribute__((visibility("default"))) uint32_t gauss_check_abi_version(void) { return GAUSS_CHECK_ABI_VERSION; }

__attribute__((visibility("default"))) void gauss_check_run(const gauss_check_request *request,
                                                            gauss_check_result *result) {
    gauss::cli::runCheck(*request, *result);
}

__attribute__((visibility("default"))) void gauss_check_free(char *text) { std::free(text); }

} // extern "C"
