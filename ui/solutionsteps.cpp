/*
 * Keeps the steps window in line with the record, the typed system and the user's choice. Every
 * change ends in refresh(), which takes one of three ways: the recorded steps for the default
 * choice, a replay on the calling thread for the pivoting one, or a lab pass on a worker thread
 * for the others. Each way remembers what it last showed, so a repeated refresh does not build the
 * steps again. Lab runs are numbered, and a result is shown only while its number is still the
 * current one.
 */
#include "ui/solutionsteps.h"

#include "lab/steprecord.h"
#include "numbers/numtext.h"
#include "solver/stephistory.h"
#include "ui/stepswindow.h"

#include <QAction>
#include <QFutureWatcher>
#include <QtConcurrentRun>
#include <QListView>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include <exception>
#include <memory>

namespace gauss {

// Only the address of record is kept. This object and the action are both children of form, which
// deletes them.
SolutionSteps::SolutionSteps(QWidget *form, const PassRecord &record, SystemNow now)
    : QObject(form), form_(form), record_(&record), now_(std::move(now)) {
    setObjectName(QStringLiteral("solutionSteps"));
    action_ = new QAction(QStringLiteral("Ход решения…"), form);
    action_->setObjectName(QStringLiteral("stepsAction"));
    action_->setShortcut(QKeySequence(kStepsShortcut));
    action_->setShortcutContext(Qt::WindowShortcut);
    action_->setShortcutVisibleInContextMenu(true);
    form->addAction(action_);
    connect(action_, &QAction::triggered, this, &SolutionSteps::open);
}

// The worker is told to stop but not waited for: it owns its cells and a share of the flag, and
// touches nothing of this object.
SolutionSteps::~SolutionSteps() { stopLab(); }

StepsWindow *SolutionSteps::ensureWindow() {
    if (!window_) {
        window_ = new StepsWindow(form_);
        // window_ turns null when the window is deleted, so a new, empty window may come after an
        // old one; a flag left true would keep it from being filled.
        shown_ = false;
        pivotShown_ = false;
        labShown_ = false;
        window_->setChoiceOffered(bool(cells_));
        window_->setChoice(choice_);
        // Connected after setChoice(), so that setting the window up cannot come back here as a
        // user's choice.
        connect(window_, &StepsWindow::choiceMade, this, &SolutionSteps::choose);
        emit windowMade(window_);
        // Placed with all its pages: the narrowest it can be depends on them.
        window_->placeBeside(form_);
    }
    return window_;
}

void SolutionSteps::open() { openPage(nullptr); }

void SolutionSteps::openPage(QWidget *page) {
    ensureWindow();
    // Lets refresh() past its visibility test, so that the window is filled before it is shown.
    opening_ = true;
    refresh();
    opening_ = false;
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (page) {
        window_->pages()->setCurrentWidget(page);
        page->setFocus();
    } else {
        window_->pages()->setCurrentIndex(0);
        window_->stepList()->setFocus();
    }
}

void SolutionSteps::closeWindow() {
    stopLab();
    if (window_) window_->close();
}

// The first three cases return before the record is read. Past them forward() is dereferenced, so
// the record must hold a forward pass by then. The later notes do not exclude each other and are
// joined into one line.
QString SolutionSteps::noticeText(Currency currency, const SystemStamp &now, const StepHistory *history) const {
    switch (currency) {
    case Currency::NoPass: return QStringLiteral("Прямой ход ещё не выполнялся: шагов пока нет.");
    case Currency::NoForwardPass:
        return QStringLiteral("Прямой ход ещё не выполнялся: обратный ход работал с матрицей, оставшейся от начала, — "
                              "его шаги не показаны.");
    case Currency::ForwardWaiting:
        return QStringLiteral("Прямой ход ждёт ответа на сообщение о нуле на диагонали: его шаги появятся, когда он "
                              "закончится.");
    default: break;
    }
    if (history && history->steps().empty())
        return QStringLiteral("Прямой ход выполнен при числе переменных меньше 1: шагов нет.");
    const ForwardRecord &forward = *record_->forward();
    QStringList notes;
    if (currency == Currency::SystemChanged) {
        // The texts are compared first; when they are equal, the change must lie in the rest of
        // the stamp.
        notes << (forward.system.texts != now.texts
                      ? QStringLiteral("Исходная матрица изменена после прямого хода: шаги — для прежней матрицы.")
                      : QStringLiteral("Число переменных или разделитель изменены после прямого хода: шаги — для "
                                       "прежней системы."));
    }
    if (forward.interrupted)
        notes << QStringLiteral("Во время прямого хода выполнялась другая команда: матрица — не только его работа.");
    const std::optional<BackRecord> &back = record_->back();
    // The serial ties the back pass to this very forward pass. For example, a forward pass at 3
    // unknowns followed by a back pass at 2 gets the note, if the forward pass ended reduced.
    if (back && back->forward && back->forward->serial == forward.serial && forward.capture &&
        back->n != forward.capture->n() && forward.capture->reduced())
        notes << QStringLiteral("Обратный ход выполнен при другом числе переменных: его шаги не показаны.");
    return notes.join(QLatin1Char(' '));
}

void SolutionSteps::setSystemCells(SystemCells cells) {
    cells_ = std::move(cells);
    // Any choice but the default needs the cells, so without them the choice falls back and
    // listeners are told.
    if (!cells_ && choice_ != LabChoice{}) {
        choice_ = LabChoice{};
        emit choiceChanged(choice_);
    }
    if (window_) window_->setChoiceOffered(bool(cells_));
}

namespace {

// The one choice besides the default that does not go to the lab: StepHistory::pivoting() replays
// it. All five fields must match.
bool isPivoting(const LabChoice &choice) {
    return choice == LabChoice{LabArithmetic::X87, 0, false, LabPivot::Column, LabOrder::Program};
}

} // namespace

// Without cells any choice becomes the default one. The flags are cleared even when the choice is
// the same, so choosing again rebuilds the list.
void SolutionSteps::choose(const LabChoice &choice) {
    const LabChoice before = choice_;
    choice_ = cells_ ? choice : LabChoice{};
    if (choice_ != before) emit choiceChanged(choice_);
    // Any list is made afresh: the system as typed now, the record as it stands now.
    shown_ = false;
    pivotShown_ = false;
    labShown_ = false;
    refresh();
}

// Gives up the run under way without waiting for it. The new number makes its finished handler
// drop the result, and the flag asks the worker to end early. Harmless when nothing runs.
void SolutionSteps::stopLab() {
    ++labRun_;
    if (labCancel_) labCancel_->store(true);
    labCancel_.reset();
    labShown_ = false;
}

void SolutionSteps::showLab() {
    const SystemStamp now = now_();
    // Also true while the run is still under way, so refreshes in the meantime do not start it
    // again.
    if (labShown_ && labSystem_ == now && labChoice_ == choice_) return;
    // Must come before labShown_ is set below, since it clears that flag, and before labRun_ is
    // read for the new run.
    stopLab();
    pivotShown_ = false;
    shown_ = false;
    labShown_ = true;
    labSystem_ = now;
    labChoice_ = choice_;
    if (now.n < 1) {
        window_->setHistory(nullptr, QStringLiteral("Число переменных меньше 1: шагов нет."));
        return;
    }
    const std::vector<std::string> flat = cells_(now.n);
    std::vector<std::vector<std::string>> cells(std::size_t(now.n));
    for (std::size_t r = 0; r < cells.size(); ++r) {
        // Row r starts at r * (n + 1): with 3 unknowns row 2 takes texts 8 to 11. cells_ must
        // return at least n * (n + 1) texts.
        const auto first = flat.begin() + std::ptrdiff_t(r * std::size_t(now.n + 1));
        cells[r].assign(std::make_move_iterator(first), std::make_move_iterator(first + now.n + 1));
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    labCancel_ = cancel;
    const std::uint64_t run = labRun_;
    window_->setBusy(QStringLiteral("Шаги считаются…"));
    using Outcome = std::shared_ptr<const LabSteps>;
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run] {
        // Ahead of the test, so that a stale run's watcher goes too. The deletion waits for the
        // event loop, so result() can still be read below.
        watcher->deleteLater();
        if (run != labRun_ || !window_) return; // a later choice or system has its own run
        labCancel_.reset();
        const Outcome steps = watcher->result();
        // A cancelled run also returns null, but stopLab() has changed the number by then, so a
        // null that gets here is a failure.
        if (steps) window_->setLabSteps(steps, {});
        else window_->setHistory(nullptr, QStringLiteral("Шаги посчитать не удалось: не хватило памяти."));
        emit labStepsShown();
    });
    // Set after the connection, so that finished cannot be missed. The separator and the choice
    // are taken here, on the calling thread; the worker sees only its own copies.
    watcher->setFuture(QtConcurrent::run(
        [cells = std::move(cells), choice = choice_, separator = decimalSeparator(), cancel]() mutable -> Outcome {
            try {
                return std::make_shared<const LabSteps>(
                    LabSteps::record(std::move(cells), choice, separator, cancel.get()));
            } catch (const LabCancelled &) {
                return nullptr;
            } catch (const std::exception &) { // memory: bad_alloc, or texts past 4 GB
                return nullptr;
            }
        }));
}

// Works on the calling thread and, for an unchanged system, returns at once. refresh() has stopped
// the lab before, so no late result can replace this list.
void SolutionSteps::showPivoting() {
    const SystemStamp now = now_();
    if (pivotShown_ && pivotSystem_ == now) return;
    pivotShown_ = true;
    pivotSystem_ = now;
    if (now.n < 1) {
        window_->setHistory(nullptr, QStringLiteral("Число переменных меньше 1: шагов нет."));
        return;
    }
    const std::vector<std::string> cells = cells_(now.n);
    window_->setHistory(std::make_shared<const StepHistory>(StepHistory::pivoting(now.n, cells)), {});
}

void SolutionSteps::refresh() {
    // Built only for a window that shows it: the replay costs about a pass.
    if (!window_ || (!window_->isVisible() && !opening_)) return;
    if (isPivoting(choice_)) {
        stopLab();
        showPivoting();
        return;
    }
    if (choice_ != LabChoice{}) {
        showLab();
        return;
    }
    stopLab();
    pivotShown_ = false;
    const SystemStamp now = now_();
    const Currency currency = stepsCurrency(*record_, now);
    // The same record needs no new replay: when a cell is edited after the pass, the steps stay
    // and only the notice changes.
    if (shown_ && shownSerial_ == record_->serial()) {
        window_->setNotice(noticeText(currency, now, window_->history()));
        return;
    }
    shown_ = true;
    shownSerial_ = record_->serial();
    // A pass waiting at its box has not ended its steps: none are shown until it has.
    std::shared_ptr<const StepHistory> history;
    if (currency != Currency::ForwardWaiting)
        if (std::optional<StepHistory> steps = record_->history())
            history = std::make_shared<const StepHistory>(std::move(*steps));
    // Worked out before the move below, which leaves history null.
    const QString notice = noticeText(currency, now, history.get());
    window_->setHistory(std::move(history), notice);
}

} // namespace gauss
