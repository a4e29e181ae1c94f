/*
 * Runs one check in a worker and hands its outcome back through a promise. runPageCheck turns the
 * typed cells into UTF-8, calls exact::check and, when that is done, has prepareTexts make the
 * page's strings in the same thread. One Control carries the cancel flag and the progress through
 * all of these steps. RecheckPolicy times the runs and sets the budget of quiet ones; started()
 * must come before ended() or cheap(true), which read its timer.
 */
#include "ui/checkrun.h"

#include "numbers/numerals.h"
#include "ui/utf8text.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <limits>
#include <utility>

#include <malloc.h>

namespace gauss {

namespace {

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// The page's texts of a finished check.
void prepareTexts(CheckOutcome &outcome, const exact::Control &control) {
    const exact::Report &report = outcome.check.report;
    const QString none = QStringLiteral("—");
    const auto digits = [&none](const exact::UnknownReport &u) {
        return u.digits ? fromStd(exact::digitsText(*u.digits)) : none;
    };
    outcome.rows.reserve(report.unknowns.size());
    for (const exact::UnknownReport &u : report.unknowns) {
        // Polled once a row, as a row may convert very long texts; rows made before a cancel are
        // dropped by runPageCheck.
        control.check();
        std::array<QString, 5> row;
        row[0] = QStringLiteral("x%1").arg(u.index);
        row[1] = u.printed ? fromStd(*u.printed) : none;
        // The length is that of the whole text, sign and slash included: 40 characters are shown
        // as they are, 41 give the approximate value and the length.
        if (u.exact.empty()) row[2] = none;
        else if (u.exact.size() <= std::size_t(kLongestShownFraction)) row[2] = fromStd(u.exact);
        else
            row[2] = QStringLiteral("≈ %1 (дробь из %2)")
                         .arg(fromStd(u.approximate))
                         .arg(fromStd(countOf(std::int64_t(u.exact.size()), {"знака", "знаков", "знаков"})));
        row[3] = digits(u);
        row[4] = u.absoluteError.empty() ? none : fromStd(u.absoluteError);
        outcome.copyable = outcome.copyable || !u.exact.empty();
        outcome.rows.push_back(std::move(row));
    }

    QStringList lines;
    if (!report.contradiction.empty()) {
        lines << fromStd(report.contradiction);
    } else if (!report.general.empty()) {
        const int count = int(report.general.size());
        // A single line over the limit is shown, since the note would take its place: 9 lines
        // appear whole, 10 become 8 and a note that 2 more follow.
        const int shown = count <= kSingularLinesShown + 1 ? count : kSingularLinesShown;
        for (int i = 0; i < shown; ++i) lines << fromStd(exact::shortenedLine(report.general[std::size_t(i)]));
        if (shown < count)
            lines << QStringLiteral("… ещё строк: %1; все копирует «Копировать решение»").arg(count - shown);
        // Set even when no unknown has an exact value of its own: exactText copies the general
        // lines.
        outcome.copyable = true;
    }
    outcome.singularShown = lines.join(QLatin1Char('\n'));
    // The note counts as a line too, so 10 general lines give 9 here.
    outcome.singularLines = int(lines.size());

    const exact::Accuracy &accuracy = outcome.check.accuracy;
    const char separator = outcome.check.separator;
    // Row of both four-column tables, the lab's and the pivoting pass's; its digits are worded
    // together with u.of, which the check table leaves out.
    const auto measuredRow = [&](const exact::UnknownReport &u) {
        return std::array<QString, 4>{QStringLiteral("x%1").arg(u.index), u.printed ? fromStd(*u.printed) : none,
                                      u.digits ? fromStd(exact::digitsText(*u.digits, u.of)) : none,
                                      u.absoluteError.empty() ? none : fromStd(u.absoluteError)};
    };
    // Stands before the early return below, so a chosen run gets its texts even when the program's
    // own passes read nothing.
    if (const std::optional<exact::LabRunReport> &lab = outcome.check.lab) {
        outcome.labHeading = QString::fromUtf8(exact::kLabRunHeading) + QLatin1Char(' ') +
                             fromStd(exact::labChoiceText(lab->choice));
        for (const exact::UnknownReport &u : lab->unknowns) outcome.labRows.push_back(measuredRow(u));
        outcome.labNote = fromStd(lab->failure.empty() ? exact::labGrowthLine(*lab, separator) : lab->failure);
    }
    // Fractions: the program's own passes read none of them; one line says so.
    if (!outcome.check.programUnread.empty()) {
        // pivotRows and pivotNote stay empty on this path; checkPageText tests the same field to
        // drop their heading.
        outcome.accuracyText = fromStd(outcome.check.programUnread);
        return;
    }
    QStringList accuracyLines;
    for (const std::string &line : {exact::conditionLine(accuracy, separator), exact::lossLine(accuracy, "; "),
                                    accuracy.explanation, exact::describedGrowthLine(accuracy, separator)})
        if (!line.empty()) accuracyLines << fromStd(line);
    outcome.accuracyText = accuracyLines.join(QLatin1Char('\n'));
    for (const exact::UnknownReport &u : accuracy.pivotUnknowns) outcome.pivotRows.push_back(measuredRow(u));
    outcome.pivotNote = fromStd(accuracy.pivoting.failure.empty() ? exact::pivotingGrowthLine(accuracy, separator)
                                                                  : accuracy.pivoting.failure);
}

} // namespace

// typed comes by value, so the worker can free its cells early. cancel is held by the caller for
// the whole run, because Control gets only the raw pointer.
void runPageCheck(QPromise<CheckOutcomePtr> &promise, const std::shared_ptr<std::atomic<bool>> &cancel,
                  TypedSystem typed, const exact::ProgramResult &program, exact::Budget budget,
                  std::optional<LabChoice> choice) {
    using Status = exact::CheckResult::Status;
    // Made outside the try so that the handlers below can still fill or replace it.
    auto outcome = std::make_shared<CheckOutcome>();
    promise.setProgressRange(0, 1000);
    try {
        const exact::Control control(cancel.get(), [&promise](int permille) { promise.setProgressValue(permille); });
        exact::SystemTexts system;
        system.n = typed.n;
        system.separator = typed.separator;
        system.cells.resize(typed.cells.size());
        for (std::size_t i = 0; i < typed.cells.size(); ++i) {
            // Index 0 is polled as well, so a check cancelled while it waited converts nothing.
            if (i % 256 == 0) control.check();
            assignUtf8(system.cells[i], typed.cells[i]);
        }
        // The grid's texts are let go of as soon as they are read.
        typed.cells = {};
        outcome->check = exact::check(system, program, control, budget, choice);
        // Freed before prepareTexts runs, so that the input and the page's texts are not held
        // together.
        system.cells = {};
        switch (outcome->check.status) {
        case Status::Done: prepareTexts(*outcome, control); break;
        case Status::Refused:
        case Status::Failed:
        case Status::NoMemory: outcome->failure = fromStd(outcome->check.failure); break;
        // These two leave failure empty; the status alone tells them apart.
        case Status::Cancelled:
        case Status::OverBudget: break;
        }
    } catch (const exact::Cancelled &) {
        // A fresh outcome drops any half-made texts and goes back to the default status.
        outcome = std::make_shared<CheckOutcome>();
    } catch (const std::exception &failure) {
        // Memory run out reading the texts or making the page's.
        outcome->check.status = Status::Failed;
        // The status may already be Done if prepareTexts threw; setting Failed makes done() false,
        // though some rows may be filled.
        outcome->failure = QString::fromUtf8(failure.what());
    }
    // Goes before malloc_trim, which can return only memory already given back to the allocator.
    exact::releaseThreadCaches();
    // The solve's integers and texts went back to the allocator; what the
    // page keeps is a fraction of them. Give the rest back to the system.
    ::malloc_trim(0);
    // Reached after a caught failure or cancel too, so the receiver learns of each by the status.
    // The outcome is const from here on.
    promise.addResult(CheckOutcomePtr(std::move(outcome)));
}

QThreadPool *checkThreadPool() {
    // Made once, at the first call, which needs the application to exist: as the parent it deletes
    // the pool.
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool(QCoreApplication::instance());
        threads->setObjectName(QStringLiteral("checkThreads"));
        threads->setThreadPriority(QThread::LowPriority);
        return threads;
    }();
    return pool;
}

void RecheckPolicy::ended(bool cancelled) {
    // The largest value keeps cheap(false) false until a later check ends uncancelled.
    lastMs_ = cancelled ? std::numeric_limits<qint64>::max() : runTime_.elapsed();
}

// lastMs_ starts at 0, so before the first check the answer is true. For a running one it turns
// false once 300 ms have passed.
bool RecheckPolicy::cheap(bool running) const { return (running ? runTime_.elapsed() : lastMs_) <= kRecheckMs; }

exact::Budget RecheckPolicy::budget(bool quiet) {
    // A quiet check gets 300 / 60000 = 0.005 of kMaxWork; others keep the default budget.
    exact::Budget budget;
    // kRecheckMs of the minute or so that kMaxWork stands for.
    if (quiet) budget.work = exact::kMaxWork * double(kRecheckMs) / 60000.0;
    return budget;
}

} // namespace gauss
