// «Проверка»: the typed system solved exactly in a worker thread, beside the
// unknowns the back pass printed. A page of the «Ход решения» window.
#ifndef GAUSS_UI_CHECKPAGE_H
#define GAUSS_UI_CHECKPAGE_H

#include "exact/program.h"
#include "solver/passrecord.h"
#include "ui/checkrun.h"

#include <QFutureWatcher>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThreadPool;

namespace gauss {

struct StepsDocumentExtras;

// What a check was measured against: the record's serial and the system's
// stamp. A check whose state is no longer the window's shows an older result.
struct CheckedState {
    std::uint64_t serial = 0;
    SystemStamp system;
    bool operator==(const CheckedState &) const = default;
};

class CheckPage : public QWidget {
    Q_OBJECT
public:
    explicit CheckPage(QWidget *parent = nullptr);
    // Cancels a running check without waiting: the worker ends at its next
    // step and leaves its result to nobody.
    ~CheckPage() override;

    // Starts checking system against program, made in state checked,
    // cancelling any check still running.
    void start(TypedSystem system, exact::ProgramResult program, CheckedState checked);
    // The window's state now. Once it is not the checked one the page says so
    // at once; while the page is visible, a check that took up to
    // kRecheckMs runs again by itself (a longer one waits for the button),
    // when its new system is estimated to take no longer either: until it
    // has been estimated the page keeps showing the older check.
    void systemNow(const CheckedState &now);
    static constexpr qint64 kRecheckMs = RecheckPolicy::kRecheckMs;
    // Whether what the page shows was checked in another state than the window's now.
    bool isStale() const { return started_ && (now_ != checked_ || labChoice_ != checkedChoice_); }
    // The lab's choice («Ход решения»'s arithmetic, pivots and order) whose
    // run the next check shows beside the program's result; none by default.
    // A check of another choice than this one is stale, like one of another
    // system.
    void setLabChoice(const std::optional<LabChoice> &choice);
    const std::optional<LabChoice> &labChoice() const { return labChoice_; }
    // Stops the running check; the page says it was cancelled.
    void cancel();
    bool isRunning() const;

    // The parts, for tests and for a window that hosts the page.
    QLabel *verdictLabel() const { return verdict_; }
    QLabel *residualLabel() const { return residual_; }
    // Under the verdict on a singular system: the general solution, one line
    // per unknown, or the equation that first contradicts those above it.
    // Hidden for any other outcome.
    QPlainTextEdit *singularBox() const { return singular_; }
    QTableWidget *table() const { return table_; }
    QProgressBar *progressBar() const { return progress_; }
    QPushButton *cancelButton() const { return cancelButton_; }
    QPushButton *againButton() const { return againButton_; }
    QPushButton *copyButton() const { return copyButton_; }
    // «Сохранить…»: the page's lines to a file, in the format of its name.
    QPushButton *saveButton() const { return saveButton_; }
    // What the page shows, as lines of text, top to bottom: each label's
    // text (the verdict whole), each row of the table as its cells between
    // tabs, the cells after the first headed by their column's title.
    QString reportText() const;
    // What a document of the steps holds of the check: the unknowns as a
    // table, the page's other lines. Nothing of a check that did not finish
    // or is stale.
    StepsDocumentExtras documentExtras() const;
    QLabel *staleLabel() const { return stale_; }
    // Why digits were lost: the condition number, the digits it predicts
    // and those lost, the sentence on it, the growth without row exchange.
    QLabel *accuracyLabel() const { return accuracy_; }
    // The same system with partial pivoting: its unknowns measured like the
    // printed ones, and its growth or the failure that stopped it.
    QTableWidget *pivotTable() const { return pivotTable_; }
    QLabel *pivotLabel() const { return pivotNote_; }
    // The chosen run, shown only with a lab choice: the heading naming the
    // choice, its unknowns measured like the printed ones (correct digits of
    // those its arithmetic's texts hold), its growth or why it stopped.
    QLabel *labHeading() const { return labHeading_; }
    QTableWidget *labTable() const { return labTable_; }
    QLabel *labLabel() const { return labNote_; }
    // What «Копировать решение» copies: the exact solution, after the line
    // that says it is stale when it is.
    QString copyText() const;
    // The exact solution as the clipboard gets it: "x1=4/3" lines, whole;
    // for infinitely many solutions, the general solution's lines.
    QString exactText() const;
    // The verdict whole; the label shows a long one shortened.
    QString verdictText() const { return verdictText_; }

    // The threads the checks run in; the application waits for them when it
    // ends, a cancelled check for one step of its work.
    static QThreadPool *threadPool() { return checkThreadPool(); }

signals:
    // The check ended: with a result, a failure, or a cancel.
    void finished();
    // The user asks for the system as it stands now.
    void againRequested();
    // The page in view shows an older system, and checking it took little:
    // the system as it stands now, checked where the page is.
    void recheckDue();

protected:
    // A page shown before any check asks for one: nobody opens it to read
    // «not checked yet».
    void showEvent(QShowEvent *event) override;

private:
    // reportText, the unknowns' table left out unless withTable.
    QString pageLines(bool withTable) const;
    void forgetRun();
    void clearShown();
    void showOutcome(const CheckOutcomePtr &outcome);
    void showSingular(const CheckOutcome &outcome);
    void setVerdict(const QString &text);
    void showVerdictMenu(QPoint pos);
    void showStaleness();
    void recheckIfCheap();
    void clearAccuracy();
    void showAccuracy(const CheckOutcome &outcome);

    QLabel *stale_ = nullptr;
    QLabel *verdict_ = nullptr;
    QLabel *residual_ = nullptr;
    QPlainTextEdit *singular_ = nullptr;
    QTableWidget *table_ = nullptr;
    QLabel *accuracy_ = nullptr;
    QLabel *pivotHeading_ = nullptr;
    QTableWidget *pivotTable_ = nullptr;
    QLabel *pivotNote_ = nullptr;
    QLabel *labHeading_ = nullptr;
    QTableWidget *labTable_ = nullptr;
    QLabel *labNote_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QPushButton *againButton_ = nullptr;
    QPushButton *copyButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    // What the page shows, kept whole for copying and saving; the texts
    // made from it on demand, not while the page is built.
    CheckOutcomePtr shown_;
    QString verdictText_;
    bool started_ = false;
    CheckedState checked_, now_;
    // The choice asked for now, that of the check in view, that of the running one.
    std::optional<LabChoice> labChoice_, checkedChoice_, runningChoice_;
    // Set while recheckDue is emitted: the start() it leads to is the page's
    // own. Such a check (quiet_) leaves the older one in view until it has a
    // result, and is refused past the work of kRecheckMs by its estimate.
    bool asking_ = false;
    bool quiet_ = false;
    CheckedState running_; // what the running check checks
    RecheckPolicy recheck_;
    bool recheckQueued_ = false;

    // The running check: its result comes through the watcher, which goes
    // with the run. The solver reads the flag between its steps.
    QFutureWatcher<CheckOutcomePtr> *watcher_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

} // namespace gauss

#endif // GAUSS_UI_CHECKPAGE_H
