/*
 * Builds the check page and carries one check from start to result. start() hands the system and
 * program to a worker through QtConcurrent; the watcher's finished signal brings the outcome back
 * to the GUI thread, where showOutcome() fills the labels and tables and emits finished(). Beside
 * this runs the bookkeeping of staleness: now_ and labChoice_ describe what is wanted, checked_
 * and checkedChoice_ what is in view, and a difference shows the warning and may lead to
 * recheckDue. A check started from inside that signal is quiet, so its state waits in running_ and
 * runningChoice_ until a result replaces the older one. At most one run is attached to the page:
 * forgetRun() detaches the previous one before another begins.
 */
#include "ui/checkpage.h"

#include "ui/agree.h"
#include "ui/checkreport.h"
#include "ui/shorttext.h"
#include "ui/stepsexport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrentRun>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace gauss {

namespace {

const QString kCheckingText = QStringLiteral("Идёт проверка…");

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// The flags leave out Qt::ItemIsEditable, so a cell can be selected but not typed into. The item
// has no owner until setItem hands it to a table.
QTableWidgetItem *item(const QString &text) {
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}

} // namespace

// The parts are made once and later only refilled, shown or hidden, so the accessors of the header
// give valid pointers from here on. No check begins here; the first one is asked for by
// showEvent() or started by the owner.
CheckPage::CheckPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("checkPage"));
    stale_ = new QLabel(staleText(), this);
    stale_->setObjectName(QStringLiteral("staleLine"));
    stale_->setWordWrap(true);
    stale_->setTextFormat(Qt::PlainText);
    stale_->setAccessibleName(QStringLiteral("Проверка устарела"));
    QPalette warning = stale_->palette();
    warning.setColor(QPalette::WindowText, QColor(150, 90, 0));
    stale_->setPalette(warning);
    stale_->hide();
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("verdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextFormat(Qt::PlainText);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    verdict_->setAccessibleName(QStringLiteral("Вывод проверки"));
    // Its width is the page's, whatever the text: the window never grows with it.
    verdict_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's built-in menu would copy the shown text, with its wrapping marks and shortening;
    // the custom policy sends the request to showVerdictMenu() instead.
    verdict_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(verdict_, &QWidget::customContextMenuRequested, this, &CheckPage::showVerdictMenu);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);

    singular_ = new QPlainTextEdit(this);
    singular_->setObjectName(QStringLiteral("singularLines"));
    singular_->setReadOnly(true);
    // Long equations stay on one line each and scroll sideways. showSingular() depends on this: it
    // computes the height from the number of lines, which wrapping would make too small.
    singular_->setLineWrapMode(QPlainTextEdit::NoWrap);
    singular_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    singular_->hide();

    // The five columns are matched by the inner loop in showOutcome(), which reads five texts from
    // each row; the number of titles, the column count and that loop must change together.
    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName(QStringLiteral("checkTable"));
    table_->setHorizontalHeaderLabels(checkColumnTitles());
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setTextElideMode(Qt::ElideMiddle);
    table_->setAccessibleName(QStringLiteral("Точное решение и выведенные числа"));

    accuracy_ = new QLabel(this);
    accuracy_->setObjectName(QStringLiteral("accuracy"));
    accuracy_->setWordWrap(true);
    accuracy_->setTextFormat(Qt::PlainText);
    accuracy_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    accuracy_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    accuracy_->setAccessibleName(QStringLiteral("Обусловленность и рост элементов"));
    pivotHeading_ = new QLabel(pivotHeadingText(), this);
    pivotHeading_->setObjectName(QStringLiteral("pivotHeading"));
    // The headings borrow the verdict's font, so this must come after the font was made bold
    // above.
    pivotHeading_->setFont(verdict_->font());
    // Four columns here and in labTable_, which takes the same titles; showAccuracy() fills both
    // with loops up to 4.
    pivotTable_ = new QTableWidget(0, 4, this);
    pivotTable_->setObjectName(QStringLiteral("pivotTable"));
    pivotTable_->setHorizontalHeaderLabels(pivotColumnTitles());
    pivotTable_->verticalHeader()->setVisible(false);
    pivotTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pivotTable_->horizontalHeader()->setStretchLastSection(true);
    pivotTable_->setTextElideMode(Qt::ElideMiddle);
    pivotTable_->setAccessibleName(QStringLiteral("Решение с выбором главного элемента"));
    pivotNote_ = new QLabel(this);
    pivotNote_->setObjectName(QStringLiteral("pivotNote"));
    pivotNote_->setWordWrap(true);
    pivotNote_->setTextFormat(Qt::PlainText);
    pivotNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pivotNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pivotNote_->setAccessibleName(QStringLiteral("Рост элементов с выбором главного элемента"));

    labHeading_ = new QLabel(this);
    labHeading_->setObjectName(QStringLiteral("labHeading"));
    labHeading_->setFont(verdict_->font());
    labHeading_->setWordWrap(true);
    labHeading_->setTextFormat(Qt::PlainText);
    labHeading_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    labTable_ = new QTableWidget(0, 4, this);
    labTable_->setObjectName(QStringLiteral("labTable"));
    labTable_->setHorizontalHeaderLabels(pivotColumnTitles());
    labTable_->verticalHeader()->setVisible(false);
    labTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    labTable_->horizontalHeader()->setStretchLastSection(true);
    labTable_->setTextElideMode(Qt::ElideMiddle);
    labTable_->setAccessibleName(QStringLiteral("Решение выбранным ходом"));
    labNote_ = new QLabel(this);
    labNote_->setObjectName(QStringLiteral("labNote"));
    labNote_->setWordWrap(true);
    labNote_->setTextFormat(Qt::PlainText);
    labNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    labNote_->setAccessibleName(QStringLiteral("Рост элементов в выбранном ходе"));
    // The casts give the braced list one element type; labels and a table side by side would not
    // let the compiler deduce it.
    for (QWidget *part : {static_cast<QWidget *>(labHeading_), static_cast<QWidget *>(labTable_),
                          static_cast<QWidget *>(labNote_)})
        part->hide();

    residual_ = new QLabel(this);
    residual_->setObjectName(QStringLiteral("residual"));
    residual_->setTextFormat(Qt::PlainText);
    residual_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    residual_->setAccessibleName(QStringLiteral("Невязка"));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("checkProgress"));
    // Progress values from the running check go to the bar unscaled, so 250 fills a quarter of it.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setAccessibleName(QStringLiteral("Ход проверки"));
    // Hidden between checks, it keeps its room: the buttons do not jump.
    QSizePolicy keep = progress_->sizePolicy();
    // A hidden widget normally gives up its place in the layout.
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);
    cancelButton_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    againButton_ = new QPushButton(QStringLiteral("Проверить"), this);
    againButton_->setObjectName(QStringLiteral("againButton"));
    againButton_->setToolTip(QStringLiteral("Проверить систему и результат в том виде, в каком они сейчас в окне"));
    copyButton_ = new QPushButton(QStringLiteral("Копировать решение"), this);
    copyButton_->setObjectName(QStringLiteral("copyButton"));
    copyButton_->setToolTip(QStringLiteral("Точные значения x1 … xn, дробями, в буфер обмена"));
    copyButton_->setEnabled(false);
    // The text is made at the click, so it carries the staleness line if the system has changed
    // since the result came.
    connect(copyButton_, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(copyText()); });
    saveButton_ = new QPushButton(QStringLiteral("Сохранить…"), this);
    saveButton_->setObjectName(QStringLiteral("saveCheckButton"));
    saveButton_->setToolTip(QStringLiteral("Результаты проверки в файл: веб-страницу, документ LaTeX или текст"));
    saveButton_->setEnabled(false);
    // reportText() is evaluated before saveCheckAs() is entered, so the file holds the page as it
    // stood at the click, even if a new result arrives while the user picks a name.
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveCheckAs(this, reportText()); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(progress_, 1);
    bar->addWidget(cancelButton_);
    bar->addWidget(againButton_);
    bar->addWidget(copyButton_);
    bar->addWidget(saveButton_);
    // Everything under the verdict scrolls: the page never asks its window
    // to grow, however many lines a check has to show.
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(singular_);
    bodyLayout->addWidget(table_, 1);
    bodyLayout->addWidget(residual_);
    bodyLayout->addWidget(accuracy_);
    bodyLayout->addWidget(pivotHeading_);
    bodyLayout->addWidget(pivotTable_, 1);
    bodyLayout->addWidget(pivotNote_);
    bodyLayout->addWidget(labHeading_);
    bodyLayout->addWidget(labTable_, 1);
    bodyLayout->addWidget(labNote_);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // body was created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(body);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(stale_);
    layout->addWidget(verdict_);
    layout->addWidget(scroll, 1);
    layout->addLayout(bar);

    connect(cancelButton_, &QPushButton::clicked, this, &CheckPage::cancel);
    connect(againButton_, &QPushButton::clicked, this, &CheckPage::againRequested);
    progress_->setVisible(false);
    cancelButton_->setEnabled(false);
    setVerdict(QStringLiteral("Проверка ещё не выполнялась."));
}

CheckPage::~CheckPage() { forgetRun(); }

bool CheckPage::isRunning() const { return watcher_ != nullptr; }

// Detaches the page from its run without waiting for the worker. The flag asks a worker already
// computing to stop; cancelling the future keeps a run still queued in the pool from starting.
// Disconnecting first means the finished handler of start() cannot show an outcome of a run that
// was given up. Dropping cancel_ is harmless to the worker, which holds its own shared pointer to
// the flag. Does nothing when no run is attached.
void CheckPage::forgetRun() {
    if (!watcher_) return;
    cancel_->store(true);
    watcher_->disconnect(this);
    watcher_->future().cancel();
    watcher_->deleteLater();
    watcher_ = nullptr;
    cancel_.reset();
}

void CheckPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Later, so that a caller that shows the page and then starts a check
    // («Проверка…») is not asked twice.
    QTimer::singleShot(0, this, [this] {
        // Both conditions are tested when the timer fires, not when it is set: by then a check may
        // have been started or the page hidden again.
        if (!started_ && isVisible()) emit againRequested();
    });
    // Shown again after the system changed: a quick check is simply redone.
    if (isStale()) recheckIfCheap();
}

// The gauss:: prefix is needed: inside the class the plain name finds this member, which takes no
// argument. shown_ is set only by a finished check, so the text is empty after a cancel or
// failure.
QString CheckPage::exactText() const { return shown_ ? gauss::exactText(*shown_) : QString(); }

// An empty solution stays empty even when stale, so the warning line is not copied alone.
QString CheckPage::copyText() const {
    const QString exact = exactText();
    if (exact.isEmpty() || !isStale()) return exact;
    return staleText() + QLatin1Char('\n') + exact;
}

QString CheckPage::reportText() const { return pageLines(true); }

// The extras stay at their defaults unless a finished check of the present state is in view, which
// keeps unknowns of an older system out of the document.
StepsDocumentExtras CheckPage::documentExtras() const {
    StepsDocumentExtras extras;
    if (!shown_ || !shown_->done() || isStale()) return extras;
    extras.check = checkDocument(*shown_, pageLines(false));
    return extras;
}

// The lines of the page's own parts come from checkPageText(); the walk over the layouts then adds
// only labels it does not know. A new label of the page itself must therefore be written by
// checkPageText() and listed in own, or it is saved in the wrong place or twice.
QString CheckPage::pageLines(bool withTable) const {
    QString text = checkPageText(shown_.get(), verdictText_, isStale(), withTable);
    // A label laid out on the page by someone else is saved too, after the
    // page's own lines: nothing shown is left out of the file.
    const std::array<const QWidget *, 8> own{stale_,        verdict_,   residual_,   accuracy_,
                                             pivotHeading_, pivotNote_, labHeading_, labNote_};
    // A std::function, because the lambda has to call itself for nested layouts.
    const std::function<void(const QLayout *)> walk = [&](const QLayout *layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *entry = layout->itemAt(i);
            if (entry->layout()) walk(entry->layout());
            const QWidget *widget = entry->widget();
            // Visibility is asked relative to the page, so a label counts even while the page
            // itself is hidden, for instance behind another tab, and is left out only if it or a
            // parent below the page was hidden.
            if (!widget || !widget->isVisibleTo(this)) continue;
            // A scroll area's content is not an item of the outer layout, so its inner layout has
            // to be entered by hand.
            if (const auto *area = qobject_cast<const QScrollArea *>(widget)) {
                if (area->widget() && area->widget()->layout()) walk(area->widget()->layout());
            } else if (const auto *label = qobject_cast<const QLabel *>(widget);
                       label && std::find(own.begin(), own.end(), widget) == own.end() && !label->text().isEmpty()) {
                // U+200B, the zero-width space, only marks places to wrap and does not belong in
                // the saved text.
                text += QString(label->text()).remove(QChar(0x200B)) + QLatin1Char('\n');
            }
        }
    };
    walk(layout());
    return text;
}

void CheckPage::systemNow(const CheckedState &now) {
    now_ = now;
    showStaleness();
    if (isStale()) recheckIfCheap();
}

// An equal choice returns early, so setting it again does not queue another check.
void CheckPage::setLabChoice(const std::optional<LabChoice> &choice) {
    if (choice == labChoice_) return;
    labChoice_ = choice;
    showStaleness();
    if (isStale()) recheckIfCheap();
}

// To be called after any change to the values isStale() compares, as the warning line does not
// follow them by itself. In a dialog the default button also answers Enter, so a stale page offers
// the new check on that key.
void CheckPage::showStaleness() {
    stale_->setVisible(isStale());
    againButton_->setDefault(isStale());
}

void CheckPage::recheckIfCheap() {
    // Coalesced: a paste or a run of edits asks once.
    if (recheckQueued_) return;
    // The flag spans the time from queuing to the timer's firing. Three edits handled before
    // control returns to the event loop thus give one request, judged by the state after the
    // third.
    recheckQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the tests, so that a request turned down now does not block later ones.
        recheckQueued_ = false;
        if (!isStale() || !isVisible() || !recheck_.cheap(isRunning())) return;
        // The start this asks for is the page's own (see start()).
        asking_ = true;
        // start() reads asking_, so the slot must run inside this emit. Through a queued
        // connection it would run after the flag is cleared, and the check would count as the
        // user's own and wipe the older result.
        emit recheckDue();
        asking_ = false;
    });
}

// Empties the view but leaves checked_, now_ and started_ alone; the caller sets those. Resetting
// shown_ along with the widgets keeps copying and saving from giving a result no longer on the
// page.
void CheckPage::clearShown() {
    setVerdict(kCheckingText);
    residual_->clear();
    singular_->clear();
    singular_->hide();
    table_->setRowCount(0);
    clearAccuracy();
    shown_.reset();
    copyButton_->setEnabled(false);
    saveButton_->setEnabled(false);
}

void CheckPage::start(TypedSystem system, exact::ProgramResult program, CheckedState checked) {
    // Asked for by the page itself: the older check stays in view until this one has a result.
    const bool quiet = asking_ && started_;
    againButton_->setText(QStringLiteral("Проверить снова"));
    // Must precede the new watcher and flag below, since it works on the members that still belong
    // to the previous run. That run ends without showOutcome(), hence without a finished() signal.
    forgetRun();
    started_ = true;
    quiet_ = quiet;
    // The window's state is by definition the one being checked. A quiet start leaves checked_
    // alone, so the page stays stale while the check runs.
    running_ = now_ = checked;
    runningChoice_ = labChoice_;
    if (!quiet) {
        checked_ = checked;
        checkedChoice_ = labChoice_;
        clearShown();
    }
    showStaleness();
    recheck_.started();
    progress_->setValue(0);
    progress_->setVisible(true);
    cancelButton_->setEnabled(true);

    // A new flag for each run: the previous worker may still be reading the old one, and setting
    // that back to false would revive it.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    auto *watcher = new QFutureWatcher<CheckOutcomePtr>(this);
    watcher_ = watcher;
    connect(watcher, &QFutureWatcherBase::progressValueChanged, progress_, &QProgressBar::setValue);
    // watcher_ is cleared before the outcome is shown, so isRunning() is already false for slots
    // of finished(), and they may call start() at once. The watcher is deleted later because its
    // own signal is still being delivered.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const QFuture<CheckOutcomePtr> future = watcher->future();
        watcher_ = nullptr;
        cancel_.reset();
        watcher->deleteLater();
        // A future can finish with no result, and result() must not be called then; a default
        // outcome takes its place.
        showOutcome(future.resultCount() > 0 ? future.result() : std::make_shared<const CheckOutcome>());
    });
    // The future is set after the connections, so that a run that ends at once is still noticed.
    // The system and program are moved to the worker, while the flag is shared and the choice
    // copied, leaving the page free to change its own.
    watcher->setFuture(QtConcurrent::run(threadPool(), runPageCheck, cancel_, std::move(system), std::move(program),
                                         RecheckPolicy::budget(quiet), labChoice_));
}

// forgetRun() has cut the finished handler off, so the outcome is shown from here, and finished()
// is still emitted. With no check running nothing happens and no signal is sent.
void CheckPage::cancel() {
    if (!watcher_) return;
    forgetRun();
    showOutcome(std::make_shared<const CheckOutcome>());
}

// verdictText_ keeps the whole text for saving and the context menu, while the label gets the
// shortened one. The tooltip appears only above kLongestShownText and names the full length, with
// Russian digit grouping and the agreeing noun: 12345 gives «12 345 знаков».
void CheckPage::setVerdict(const QString &text) {
    verdictText_ = text;
    const QString shown = shortenedForLabel(text);
    verdict_->setText(shown);
    verdict_->setToolTip(text.size() > kLongestShownText
                             ? QStringLiteral("Показано сокращённо: в тексте %1 %2. Весь текст копирует пункт "
                                              "«Копировать весь текст» контекстного меню.")
                                   .arg(QLocale(QLocale::Russian).toString(qint64(text.size())),
                                        agreeing(text.size(), {"знак", "знака", "знаков"}))
                             : QString());
}

void CheckPage::showVerdictMenu(QPoint pos) {
    // popup() returns at once, so the menu lives on the heap and deletes itself on closing.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(QStringLiteral("Копировать"), this, [this] {
        // The places to wrap are the label's own, not the text's.
        QGuiApplication::clipboard()->setText(verdict_->selectedText().remove(QChar(0x200B)));
    });
    copy->setEnabled(verdict_->hasSelectedText());
    menu->addAction(QStringLiteral("Копировать весь текст"), this,
                    [this] { QGuiApplication::clipboard()->setText(verdictText_); });
    menu->popup(verdict_->mapToGlobal(pos));
}

// A contradiction takes precedence over a general solution when the box is named. With no lines
// the box is hidden and its height left as it was.
void CheckPage::showSingular(const CheckOutcome &outcome) {
    const exact::Report &report = outcome.check.report;
    if (!report.contradiction.empty()) {
        singular_->setAccessibleName(QStringLiteral("Противоречащее уравнение"));
        singular_->setToolTip(QString());
    } else if (!report.general.empty()) {
        singular_->setAccessibleName(QStringLiteral("Общее решение"));
        singular_->setToolTip(QStringLiteral("Общее решение: t1, t2, … — любые числа"));
    }
    singular_->setPlainText(outcome.singularShown);
    singular_->setVisible(outcome.singularLines > 0);
    if (outcome.singularLines == 0) return;
    // As high as its lines, with room for a scroll bar under a long one.
    const QFontMetrics metrics(singular_->font());
    // Frame and document margin count twice, for top and bottom. With a frame of 1, a margin of 4,
    // three lines of 16 pixels and a scroll bar of 14, the box is 48 + 10 + 14 = 72 pixels high.
    const int frame = 2 * (singular_->frameWidth() + int(singular_->document()->documentMargin()));
    singular_->setFixedHeight(outcome.singularLines * metrics.lineSpacing() + frame +
                              singular_->horizontalScrollBar()->sizeHint().height());
}

// The single end of a run, reached from the watcher and from cancel(). The order matters: a
// refused estimate leaves before anything in view is touched, a quiet run then takes over the
// page, and only after that is the new outcome written.
void CheckPage::showOutcome(const CheckOutcomePtr &result) {
    using Status = exact::CheckResult::Status;
    const CheckOutcome &outcome = *result;
    // Read and reset together, so the early return below cannot leave the mark for the next run.
    const bool quiet = std::exchange(quiet_, false);
    progress_->setVisible(false);
    cancelButton_->setEnabled(false);
    if (outcome.check.status == Status::OverBudget) {
        // Too long to start unasked: the older check stays, and says it is older.
        showStaleness();
        emit finished();
        return;
    }
    recheck_.ended(outcome.check.status == Status::Cancelled);
    if (quiet) {
        // The state checked becomes the state in view, not the state now. If serial 4 was checked
        // and the window moved on to 5 meanwhile, checked_ becomes 4, now_ is 5, and the page
        // remains stale. A quiet run that was cancelled passes here too and replaces the older
        // result.
        checked_ = running_;
        checkedChoice_ = runningChoice_;
        clearShown();
        showStaleness();
    }
    // Saving is allowed even after a cancel or failure, as the verdict is there to save; copying
    // waits for a solution.
    saveButton_->setEnabled(true);
    switch (outcome.check.status) {
    case Status::OverBudget:
    // OverBudget has returned above, so only a cancelled run gets this text.
    case Status::Cancelled: setVerdict(QString::fromUtf8(exact::kCancelledVerdict)); break;
    case Status::Refused:
    case Status::Failed:
    case Status::NoMemory: setVerdict(QString::fromStdString(exact::notDoneVerdict({})) + outcome.failure); break;
    case Status::Done: {
        // Shares the worker's outcome instead of copying it; the copied and saved texts are made
        // from it later.
        shown_ = result;
        setVerdict(fromStd(outcome.check.report.verdict));
        // The rows must exist first: QTableWidget ignores an item set outside its range.
        table_->setRowCount(int(outcome.rows.size()));
        for (int r = 0; r < int(outcome.rows.size()); ++r)
            for (int c = 0; c < 5; ++c) table_->setItem(r, c, item(outcome.rows[std::size_t(r)][std::size_t(c)]));
        table_->resizeColumnsToContents();
        showSingular(outcome);
        copyButton_->setEnabled(outcome.copyable);
        residual_->setText(residualText(outcome.check.report));
        showAccuracy(outcome);
        break;
    }
    }
    // Emitted last, when the widgets, shown_ and the buttons agree, as a slot may read them or
    // start another check.
    emit finished();
}

// Returns to the layout of a page without a result: the pivoting heading and table are shown
// again, because showAccuracy() may have hidden them for the last check, and the lab's parts are
// hidden until a check brings some.
void CheckPage::clearAccuracy() {
    accuracy_->clear();
    pivotHeading_->show();
    pivotTable_->setRowCount(0);
    pivotTable_->show();
    pivotNote_->clear();
    labHeading_->clear();
    labTable_->setRowCount(0);
    labNote_->clear();
    for (QWidget *part : {static_cast<QWidget *>(labHeading_), static_cast<QWidget *>(labTable_),
                          static_cast<QWidget *>(labNote_)})
        part->hide();
}

void CheckPage::showAccuracy(const CheckOutcome &outcome) {
    accuracy_->setText(outcome.accuracyText);
    pivotTable_->setRowCount(int(outcome.pivotRows.size()));
    for (int r = 0; r < int(outcome.pivotRows.size()); ++r)
        for (int c = 0; c < 4; ++c) pivotTable_->setItem(r, c, item(outcome.pivotRows[std::size_t(r)][std::size_t(c)]));
    pivotTable_->resizeColumnsToContents();
    pivotNote_->setText(outcome.pivotNote);
    // With fractions the pivoting pass has nothing to show: the accuracy's line says why.
    const bool unread = !outcome.check.programUnread.empty();
    pivotHeading_->setVisible(!unread);
    pivotTable_->setVisible(!unread);

    // An empty heading marks a check made without a lab choice; it hides all three lab parts. With
    // a heading, the table and the note each appear only if they have content, so a run that gave
    // no unknowns can still show its note.
    const bool lab = !outcome.labHeading.isEmpty();
    labHeading_->setText(outcome.labHeading);
    labTable_->setRowCount(int(outcome.labRows.size()));
    for (int r = 0; r < int(outcome.labRows.size()); ++r)
        for (int c = 0; c < 4; ++c) labTable_->setItem(r, c, item(outcome.labRows[std::size_t(r)][std::size_t(c)]));
    labTable_->resizeColumnsToContents();
    labNote_->setText(outcome.labNote);
    labHeading_->setVisible(lab);
    labTable_->setVisible(lab && !outcome.labRows.empty());
    labNote_->setVisible(lab && !outcome.labNote.isEmpty());
}

} // namespace gauss
