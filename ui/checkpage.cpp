#include "ui/checkpage.h"

#include "numbers/errors.h"
#include "numbers/numerals.h"
#include "ui/agree.h"
#include "ui/shorttext.h"
#include "ui/stepsexport.h"
#include "ui/utf8text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrentRun>

#include <array>
#include <functional>
#include <limits>
#include <utility>

#include <malloc.h>

namespace gauss {

struct CheckPage::Outcome {
    enum class Kind { Done, Failed, Cancelled, OverBudget } kind = Kind::Cancelled;
    exact::Report report;
    exact::Accuracy accuracy;
    char separator = '.'; // of the report's numbers
    QString failure;
    // The page's texts, made in the worker: showing them costs the window
    // no more than setting its widgets, however long the fractions are.
    std::vector<std::array<QString, 5>> rows; // the check table
    QString singularShown;                    // the singular box, its long lines shortened
    int singularLines = 0;                    // lines in singularShown
    QString accuracyText;
    std::vector<std::array<QString, 4>> pivotRows; // the pivoting pass's table
    QString pivotNote;
    bool copyable = false; // there is an exact solution to copy
};

namespace {

const QString kCheckingText = QStringLiteral("Идёт проверка…");
const QString kStaleText =
    QStringLiteral("Система или результат изменились после проверки: показана прежняя проверка.");

// Fractions longer than this are shown by their value to 20 digits and
// their length; the whole fraction goes to the clipboard. Laying out
// thousands of digits per cell would hold the window up.
constexpr int kLongestShown = 40;

// The general solution's lines shown at most; all of them go to the clipboard.
constexpr int kSingularLinesShown = 8;

// The work a check the page starts by itself may take: kRecheckMs of the
// minute or so that kMaxWork stands for.
constexpr double kRecheckWork = exact::kMaxWork * double(CheckPage::kRecheckMs) / 60000.0;

using OutcomePtr = std::shared_ptr<const CheckPage::Outcome>;

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// The page's texts of a finished check.
void prepareTexts(CheckPage::Outcome &outcome, const exact::Control &control) {
    const exact::Report &report = outcome.report;
    const QString none = QStringLiteral("—");
    outcome.rows.reserve(report.unknowns.size());
    for (const exact::UnknownReport &u : report.unknowns) {
        control.check();
        std::array<QString, 5> row;
        row[0] = QStringLiteral("x%1").arg(u.index);
        row[1] = u.printed ? fromStd(*u.printed) : none;
        if (u.exact.empty()) row[2] = none;
        else if (u.exact.size() <= std::size_t(kLongestShown)) row[2] = fromStd(u.exact);
        else
            row[2] = QStringLiteral("≈ %1 (дробь из %2)")
                         .arg(fromStd(u.approximate))
                         .arg(fromStd(countOf(std::int64_t(u.exact.size()), {"знака", "знаков", "знаков"})));
        row[3] = u.digits ? QStringLiteral("%1 из %2").arg(*u.digits).arg(exact::kPrintedDigits) : none;
        row[4] = u.absoluteError.empty() ? none : fromStd(u.absoluteError);
        outcome.copyable = outcome.copyable || !u.exact.empty();
        outcome.rows.push_back(std::move(row));
    }

    QStringList lines;
    if (!report.contradiction.empty()) {
        lines << fromStd(report.contradiction);
    } else if (!report.general.empty()) {
        const int count = int(report.general.size());
        const int shown = count <= kSingularLinesShown + 1 ? count : kSingularLinesShown;
        for (int i = 0; i < shown; ++i) lines << fromStd(exact::shortenedLine(report.general[std::size_t(i)]));
        if (shown < count)
            lines << QStringLiteral("… ещё строк: %1; все копирует «Копировать решение»").arg(count - shown);
        outcome.copyable = true;
    }
    outcome.singularShown = lines.join(QLatin1Char('\n'));
    outcome.singularLines = int(lines.size());

    const exact::Accuracy &accuracy = outcome.accuracy;
    const char separator = outcome.separator;
    QStringList accuracyLines;
    for (std::string line : {exact::conditionLine(accuracy, separator), exact::lossLine(accuracy), accuracy.explanation,
                             exact::describedGrowthLine(accuracy, separator)}) {
        if (line.empty()) continue;
        // The command line's tab stands apart the measured loss from the predicted.
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos) line.replace(tab, 1, "; ");
        accuracyLines << fromStd(line);
    }
    outcome.accuracyText = accuracyLines.join(QLatin1Char('\n'));
    for (const exact::UnknownReport &u : accuracy.pivotUnknowns) {
        outcome.pivotRows.push_back(
            {QStringLiteral("x%1").arg(u.index), u.printed ? fromStd(*u.printed) : none,
             u.digits ? QStringLiteral("%1 из %2").arg(*u.digits).arg(exact::kPrintedDigits) : none,
             u.absoluteError.empty() ? none : fromStd(u.absoluteError)});
    }
    outcome.pivotNote = fromStd(accuracy.pivoting.failure.empty() ? exact::pivotingGrowthLine(accuracy, separator)
                                                                  : accuracy.pivoting.failure);
}

// The check itself, in a worker of the pool: reads the texts into UTF-8
// (a cell may hold a megabyte), solves, compares and makes the page's texts.
void runCheck(QPromise<OutcomePtr> &promise, const std::shared_ptr<std::atomic<bool>> &cancel, TypedSystem typed,
              const exact::ProgramResult &program, exact::Budget budget) {
    using Kind = CheckPage::Outcome::Kind;
    auto outcome = std::make_shared<CheckPage::Outcome>();
    promise.setProgressRange(0, 1000);
    try {
        const exact::Control control(cancel.get(), [&promise](int permille) { promise.setProgressValue(permille); });
        exact::SystemTexts system;
        system.n = typed.n;
        system.separator = typed.separator;
        system.cells.resize(typed.cells.size());
        for (std::size_t i = 0; i < typed.cells.size(); ++i) {
            if (i % 256 == 0) control.check();
            assignUtf8(system.cells[i], typed.cells[i]);
        }
        // The grid's texts are let go of as soon as they are read.
        typed.cells = {};
        {
            const exact::Analysis analysis = exact::analyse(system, control, budget);
            outcome->report = exact::compare(analysis, program, system.separator, control);
            outcome->separator = system.separator;
            outcome->accuracy =
                exact::measureAccuracy(system, analysis, program, outcome->report, system.separator, control);
        }
        system.cells = {};
        prepareTexts(*outcome, control);
        outcome->kind = Kind::Done;
    } catch (const exact::Cancelled &) {
        outcome = std::make_shared<CheckPage::Outcome>();
        outcome->kind = Kind::Cancelled;
    } catch (const exact::OverBudget &) {
        outcome->kind = Kind::OverBudget;
    } catch (const Exception &failure) {
        outcome->kind = Kind::Failed;
        outcome->failure = QString::fromStdString(messageWithFullStop(failure.message()));
    } catch (const std::exception &failure) {
        outcome->kind = Kind::Failed;
        outcome->failure = QString::fromUtf8(failure.what());
    }
    exact::releaseThreadCaches();
    // The solve's integers and texts went back to the allocator; what the
    // page keeps is a fraction of them. Give the rest back to the system.
    ::malloc_trim(0);
    promise.addResult(OutcomePtr(std::move(outcome)));
}

QTableWidgetItem *item(const QString &text) {
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}

} // namespace

CheckPage::CheckPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("checkPage"));
    stale_ = new QLabel(kStaleText, this);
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
    verdict_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(verdict_, &QWidget::customContextMenuRequested, this, &CheckPage::showVerdictMenu);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);

    singular_ = new QPlainTextEdit(this);
    singular_->setObjectName(QStringLiteral("singularLines"));
    singular_->setReadOnly(true);
    singular_->setLineWrapMode(QPlainTextEdit::NoWrap);
    singular_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    singular_->hide();

    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName(QStringLiteral("checkTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Неизвестное"), QStringLiteral("Выведено"),
                                       QStringLiteral("Точно"), QStringLiteral("Верных цифр"),
                                       QStringLiteral("Погрешность")});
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
    pivotHeading_ = new QLabel(QString::fromUtf8(exact::kPivotingHeading).chopped(1), this);
    pivotHeading_->setObjectName(QStringLiteral("pivotHeading"));
    pivotHeading_->setFont(verdict_->font());
    pivotTable_ = new QTableWidget(0, 4, this);
    pivotTable_->setObjectName(QStringLiteral("pivotTable"));
    pivotTable_->setHorizontalHeaderLabels({QStringLiteral("Неизвестное"), QStringLiteral("Значение"),
                                            QStringLiteral("Верных цифр"), QStringLiteral("Погрешность")});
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

    residual_ = new QLabel(this);
    residual_->setObjectName(QStringLiteral("residual"));
    residual_->setTextFormat(Qt::PlainText);
    residual_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    residual_->setAccessibleName(QStringLiteral("Невязка"));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("checkProgress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setAccessibleName(QStringLiteral("Ход проверки"));
    // Hidden between checks, it keeps its room: the buttons do not jump.
    QSizePolicy keep = progress_->sizePolicy();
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
    connect(copyButton_, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(copyText()); });
    saveButton_ = new QPushButton(QStringLiteral("Сохранить…"), this);
    saveButton_->setObjectName(QStringLiteral("saveCheckButton"));
    saveButton_->setToolTip(QStringLiteral("Результаты проверки в файл: веб-страницу, документ LaTeX или текст"));
    saveButton_->setEnabled(false);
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
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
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

QThreadPool *CheckPage::threadPool() {
    // The checks' own threads, at low priority so that the window keeps its
    // pace; they go with the application.
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool(QCoreApplication::instance());
        threads->setObjectName(QStringLiteral("checkThreads"));
        threads->setThreadPriority(QThread::LowPriority);
        return threads;
    }();
    return pool;
}

bool CheckPage::isRunning() const { return watcher_ != nullptr; }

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
        if (!started_ && isVisible()) emit againRequested();
    });
    // Shown again after the system changed: a quick check is simply redone.
    if (isStale()) recheckIfCheap();
}

QString CheckPage::exactText() const {
    QString text;
    if (!shown_) return text;
    for (const exact::UnknownReport &u : shown_->report.unknowns)
        if (!u.exact.empty()) text += QStringLiteral("x%1=").arg(u.index) + fromStd(u.exact) + QLatin1Char('\n');
    for (const std::string &line : shown_->report.general) text += fromStd(line) + QLatin1Char('\n');
    return text;
}

QString CheckPage::singularText() const {
    if (!shown_) return {};
    if (!shown_->report.contradiction.empty()) return fromStd(shown_->report.contradiction);
    QString text;
    for (const std::string &line : shown_->report.general) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += fromStd(line);
    }
    return text;
}

QString CheckPage::copyText() const {
    const QString exact = exactText();
    if (exact.isEmpty() || !isStale()) return exact;
    return kStaleText + QLatin1Char('\n') + exact;
}

QString CheckPage::reportText() const { return pageLines(true); }

StepsDocumentExtras CheckPage::documentExtras() const {
    StepsDocumentExtras extras;
    if (!shown_ || shown_->kind != Outcome::Kind::Done || isStale()) return extras;
    CheckDocument check;
    for (const exact::UnknownReport &u : shown_->report.unknowns)
        check.rows.push_back({u.index, u.printed.value_or(std::string()), u.exact, u.approximate,
                              u.digits ? std::to_string(*u.digits) : std::string()});
    // The table stands for the page's own; the rest as the page says it.
    check.lines = pageLines(false).toStdString();
    extras.check = std::move(check);
    return extras;
}

QString CheckPage::pageLines(bool withTable) const {
    // Read from the page's own widgets, in the layout's order, so that a
    // line added to the page is saved with the rest.
    QString text;
    const auto line = [&](const QString &shown) {
        if (!shown.isEmpty()) text += shown + QLatin1Char('\n');
    };
    const std::function<void(const QLayout *)> walk = [&](const QLayout *layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->layout()) {
                walk(item->layout());
                continue;
            }
            QWidget *widget = item->widget();
            if (!widget || !widget->isVisibleTo(this)) continue;
            if (widget == verdict_) {
                line(verdictText_);
            } else if (widget == singular_) {
                line(singularText()); // every line, not the ones shown
            } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
                // The label's places to wrap go; the verdict above is as it came, a cell's own kept.
                line(QString(label->text()).remove(QChar(0x200B)));
            } else if (widget == table_ && !withTable) {
                continue;
            } else if (const auto *table = qobject_cast<const QTableWidget *>(widget)) {
                for (int r = 0; r < table->rowCount(); ++r) {
                    QString row;
                    for (int c = 0; c < table->columnCount(); ++c) {
                        const QTableWidgetItem *cell = table->item(r, c);
                        const QTableWidgetItem *head = table->horizontalHeaderItem(c);
                        if (c > 0) row += QLatin1Char('\t') + (head ? head->text() + QStringLiteral(": ") : QString());
                        row += cell ? cell->text() : QString();
                    }
                    line(row);
                }
            } else if (const auto *area = qobject_cast<const QScrollArea *>(widget)) {
                if (area->widget() && area->widget()->layout()) walk(area->widget()->layout());
            } else if (widget->layout()) {
                walk(widget->layout());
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

void CheckPage::showStaleness() {
    stale_->setVisible(isStale());
    againButton_->setDefault(isStale());
}

void CheckPage::recheckIfCheap() {
    // Coalesced: a paste or a run of edits asks once.
    if (recheckQueued_) return;
    recheckQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        recheckQueued_ = false;
        const qint64 took = isRunning() ? runTime_.elapsed() : lastMs_;
        if (!isStale() || !isVisible() || took > kRecheckMs) return;
        // The start this asks for is the page's own (see start()).
        asking_ = true;
        emit recheckDue();
        asking_ = false;
    });
}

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
    forgetRun();
    started_ = true;
    quiet_ = quiet;
    running_ = now_ = checked;
    if (!quiet) {
        checked_ = checked;
        clearShown();
    }
    showStaleness();
    runTime_.start();
    progress_->setValue(0);
    progress_->setVisible(true);
    cancelButton_->setEnabled(true);

    cancel_ = std::make_shared<std::atomic<bool>>(false);
    auto *watcher = new QFutureWatcher<OutcomePtr>(this);
    watcher_ = watcher;
    connect(watcher, &QFutureWatcherBase::progressValueChanged, progress_, &QProgressBar::setValue);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const QFuture<OutcomePtr> future = watcher->future();
        watcher_ = nullptr;
        cancel_.reset();
        watcher->deleteLater();
        showOutcome(future.resultCount() > 0 ? future.result() : std::make_shared<const Outcome>());
    });
    exact::Budget budget;
    if (quiet) budget.work = kRecheckWork;
    watcher->setFuture(
        QtConcurrent::run(threadPool(), runCheck, cancel_, std::move(system), std::move(program), budget));
}

void CheckPage::cancel() {
    if (!watcher_) return;
    forgetRun();
    showOutcome(std::make_shared<const Outcome>());
}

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

void CheckPage::showSingular(const Outcome &outcome) {
    const exact::Report &report = outcome.report;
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
    const int frame = 2 * (singular_->frameWidth() + int(singular_->document()->documentMargin()));
    singular_->setFixedHeight(outcome.singularLines * metrics.lineSpacing() + frame +
                              singular_->horizontalScrollBar()->sizeHint().height());
}

void CheckPage::showOutcome(const std::shared_ptr<const Outcome> &result) {
    const Outcome &outcome = *result;
    const bool quiet = std::exchange(quiet_, false);
    progress_->setVisible(false);
    cancelButton_->setEnabled(false);
    if (outcome.kind == Outcome::Kind::OverBudget) {
        // Too long to start unasked: the older check stays, and says it is older.
        showStaleness();
        emit finished();
        return;
    }
    lastMs_ = outcome.kind == Outcome::Kind::Cancelled ? std::numeric_limits<qint64>::max() : runTime_.elapsed();
    if (quiet) {
        checked_ = running_;
        clearShown();
        showStaleness();
    }
    saveButton_->setEnabled(true);
    switch (outcome.kind) {
    case Outcome::Kind::OverBudget:
    case Outcome::Kind::Cancelled: setVerdict(QStringLiteral("Проверка отменена")); break;
    case Outcome::Kind::Failed: setVerdict(QStringLiteral("Проверка не выполнена: ") + outcome.failure); break;
    case Outcome::Kind::Done: {
        shown_ = result;
        const exact::Report &report = outcome.report;
        setVerdict(fromStd(report.verdict));
        table_->setRowCount(int(outcome.rows.size()));
        for (int r = 0; r < int(outcome.rows.size()); ++r)
            for (int c = 0; c < 5; ++c) table_->setItem(r, c, item(outcome.rows[std::size_t(r)][std::size_t(c)]));
        table_->resizeColumnsToContents();
        showSingular(outcome);
        copyButton_->setEnabled(outcome.copyable);
        if (!report.residual.empty())
            residual_->setText(QStringLiteral("Невязка выведенного решения, max|b − A·x|: ") +
                               fromStd(report.residual));
        showAccuracy(outcome);
        break;
    }
    }
    emit finished();
}

void CheckPage::clearAccuracy() {
    accuracy_->clear();
    pivotTable_->setRowCount(0);
    pivotNote_->clear();
}

void CheckPage::showAccuracy(const Outcome &outcome) {
    accuracy_->setText(outcome.accuracyText);
    pivotTable_->setRowCount(int(outcome.pivotRows.size()));
    for (int r = 0; r < int(outcome.pivotRows.size()); ++r)
        for (int c = 0; c < 4; ++c) pivotTable_->setItem(r, c, item(outcome.pivotRows[std::size_t(r)][std::size_t(c)]));
    pivotTable_->resizeColumnsToContents();
    pivotNote_->setText(outcome.pivotNote);
}

} // namespace gauss
