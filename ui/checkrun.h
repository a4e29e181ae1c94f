// The check page's worker and its policy of checking again by itself: the
// check run in a thread of the pool, the page's texts made there from the
// structured result, and when a re-check the page starts unasked is cheap
// enough to run.
#ifndef GAUSS_UI_CHECKRUN_H
#define GAUSS_UI_CHECKRUN_H

#include "exact/check.h"

#include <QElapsedTimer>
#include <QPromise>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

namespace gauss {

// The system as the window holds it: n rows of n + 1 cell texts, each sharing
// the grid's own storage (a reference, not a copy), and the separator. The
// worker makes the UTF-8 texts the exact check reads.
struct TypedSystem {
    std::int32_t n = 0;
    std::vector<QString> cells;
    char separator = '.';
};

// A check as the page shows it: the structured result, and the texts of its
// widgets, made in the worker: showing them costs the window no more than
// setting its widgets, however long the fractions are.
struct CheckOutcome {
    exact::CheckResult check; // Cancelled until the worker says otherwise
    QString failure;          // Refused, Failed and NoMemory: the message
    std::vector<std::array<QString, 5>> rows; // the check table
    QString singularShown;                    // the singular box, its long lines shortened
    int singularLines = 0;                    // lines in singularShown
    QString accuracyText;
    std::vector<std::array<QString, 4>> pivotRows; // the pivoting pass's table
    QString pivotNote;
    // The chosen run of the lab, when one was chosen: its heading, table
    // (the pivoting pass's columns) and growth or failure.
    QString labHeading;
    std::vector<std::array<QString, 4>> labRows;
    QString labNote;
    bool copyable = false; // there is an exact solution to copy

    bool done() const { return check.status == exact::CheckResult::Status::Done; }
};
using CheckOutcomePtr = std::shared_ptr<const CheckOutcome>;

// Fractions longer than this are shown by their value to 20 digits and
// their length; the whole fraction goes to the clipboard. Laying out
// thousands of digits per cell would hold the window up.
inline constexpr int kLongestShownFraction = 40;

// The general solution's lines shown at most; all of them go to the clipboard.
inline constexpr int kSingularLinesShown = 8;

// The check itself, in a worker of the pool: reads the texts into UTF-8
// (a cell may hold a megabyte), checks and makes the page's texts.
// With a lab choice, its run is checked beside the program's result.
void runPageCheck(QPromise<CheckOutcomePtr> &promise, const std::shared_ptr<std::atomic<bool>> &cancel,
                  TypedSystem typed, const exact::ProgramResult &program, exact::Budget budget,
                  std::optional<LabChoice> choice);

// The threads the checks run in, at low priority so that the window keeps
// its pace; they go with the application.
QThreadPool *checkThreadPool();

// When the page checks again by itself: a check that took up to kRecheckMs
// (or is running and has taken no longer) is redone for a new system, with a
// budget of the work of that long; a cancelled one counts as long.
class RecheckPolicy {
public:
    static constexpr qint64 kRecheckMs = 300;
    void started() { runTime_.start(); }
    void ended(bool cancelled);
    bool cheap(bool running) const;
    // What a check may cost: a quiet one, the page's own, no more than kRecheckMs of work.
    static exact::Budget budget(bool quiet);

private:
    QElapsedTimer runTime_;
    qint64 lastMs_ = 0; // how long the last check took
};

} // namespace gauss

#endif // GAUSS_UI_CHECKRUN_H
