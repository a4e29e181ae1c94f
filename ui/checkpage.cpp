#include "ui/checkpage.h"

#include "solver/errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace gauss {

struct CheckPage::Outcome {
    enum class Kind { Done, Failed, Cancelled } kind = Kind::Cancelled;
    exact::Report report;
    QString failure;
};

namespace {

const QString kCheckingText = QStringLiteral("Идёт проверка…");

// Fractions longer than this are shown by their value to 20 digits and
// their length; the whole fraction goes to the clipboard. Laying out
// thousands of digits per cell would hold the window up.
constexpr int kLongestShown = 40;

QTableWidgetItem *item(const QString &text) {
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return cell;
}

} // namespace

CheckPage::CheckPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("checkPage"));
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("verdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextFormat(Qt::PlainText);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    verdict_->setAccessibleName(QStringLiteral("Вывод проверки"));
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);

    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName(QStringLiteral("checkTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Неизвестное"), QStringLiteral("Выведено"), QStringLiteral("Точно"),
                                       QStringLiteral("Верных цифр"), QStringLiteral("Погрешность")});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setTextElideMode(Qt::ElideMiddle);
    table_->setAccessibleName(QStringLiteral("Точное решение и выведенные числа"));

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
    connect(copyButton_, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(exactText_); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(progress_, 1);
    bar->addWidget(cancelButton_);
    bar->addWidget(againButton_);
    bar->addWidget(copyButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(verdict_);
    layout->addWidget(table_, 1);
    layout->addWidget(residual_);
    layout->addLayout(bar);

    poll_ = new QTimer(this);
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, &CheckPage::pollProgress);
    connect(cancelButton_, &QPushButton::clicked, this, &CheckPage::cancel);
    connect(againButton_, &QPushButton::clicked, this, &CheckPage::againRequested);
    progress_->setVisible(false);
    cancelButton_->setEnabled(false);
    verdict_->setText(QStringLiteral("Проверка ещё не выполнялась."));
}

CheckPage::~CheckPage() { stopWorker(); }

bool CheckPage::isRunning() const { return worker_ != nullptr; }

void CheckPage::stopWorker() {
    if (!worker_) return;
    shared_->cancel = true;
    // The worker reads the flag between steps: it ends within one.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    poll_->stop();
}

void CheckPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Later, so that a caller that shows the page and then starts a check
    // («Проверка…») is not asked twice.
    QTimer::singleShot(0, this, [this] {
        if (generation_ == 0 && isVisible()) emit againRequested();
    });
}

void CheckPage::start(exact::SystemTexts system, exact::ProgramResult program) {
    againButton_->setText(QStringLiteral("Проверить снова"));
    stopWorker();
    shared_ = std::make_shared<Shared>();
    const int generation = ++generation_;
    verdict_->setText(kCheckingText);
    residual_->clear();
    table_->setRowCount(0);
    exactText_.clear();
    copyButton_->setEnabled(false);
    progress_->setValue(0);
    progress_->setVisible(true);
    cancelButton_->setEnabled(true);
    poll_->start();

    // The page outlives the worker: its destructor waits for it, so the
    // result can be posted to it.
    worker_ = QThread::create([this, generation, shared = shared_, system = std::move(system), program = std::move(program)] {
        auto outcome = std::make_shared<Outcome>();
        try {
            const exact::Control control(&shared->cancel, [&shared](int permille) { shared->permille = permille; });
            const exact::Analysis analysis = exact::analyse(system, control);
            outcome->report = exact::compare(analysis, program, system.separator, control);
            outcome->kind = Outcome::Kind::Done;
        } catch (const exact::Cancelled &) {
            outcome->kind = Outcome::Kind::Cancelled;
        } catch (const Exception &failure) {
            outcome->kind = Outcome::Kind::Failed;
            outcome->failure = QString::fromStdString(messageWithFullStop(failure.message()));
        } catch (const std::exception &failure) {
            outcome->kind = Outcome::Kind::Failed;
            outcome->failure = QString::fromUtf8(failure.what());
        }
        exact::releaseThreadCaches();
        QMetaObject::invokeMethod(
            this,
            [this, generation, outcome] {
                if (generation != generation_) return;
                if (worker_) {
                    worker_->wait();
                    delete worker_;
                    worker_ = nullptr;
                }
                poll_->stop();
                showOutcome(*outcome);
            },
            Qt::QueuedConnection);
    });
    worker_->setObjectName(QStringLiteral("checkWorker"));
    worker_->start(QThread::LowPriority);
}

void CheckPage::cancel() {
    if (!worker_) return;
    stopWorker();
    // A result already on its way belongs to the cancelled run.
    ++generation_;
    Outcome cancelled;
    showOutcome(cancelled);
}

void CheckPage::pollProgress() {
    if (shared_) progress_->setValue(shared_->permille.load());
}

void CheckPage::showOutcome(const Outcome &outcome) {
    progress_->setVisible(false);
    cancelButton_->setEnabled(false);
    switch (outcome.kind) {
    case Outcome::Kind::Cancelled:
        verdict_->setText(QStringLiteral("Проверка отменена"));
        break;
    case Outcome::Kind::Failed:
        verdict_->setText(QStringLiteral("Проверка не выполнена: ") + outcome.failure);
        break;
    case Outcome::Kind::Done: {
        const exact::Report &report = outcome.report;
        verdict_->setText(QString::fromStdString(report.verdict));
        table_->setRowCount(int(report.unknowns.size()));
        const QString none = QStringLiteral("—");
        for (int r = 0; r < int(report.unknowns.size()); ++r) {
            const exact::UnknownReport &u = report.unknowns[std::size_t(r)];
            table_->setItem(r, 0, item(QStringLiteral("x%1").arg(u.index)));
            table_->setItem(r, 1, item(u.printed ? QString::fromStdString(*u.printed) : none));
            const QString exact = QString::fromStdString(u.exact);
            if (exact.isEmpty()) {
                table_->setItem(r, 2, item(none));
            } else if (exact.size() <= kLongestShown) {
                table_->setItem(r, 2, item(exact));
            } else {
                table_->setItem(r, 2, item(QStringLiteral("≈ %1 (дробь из %2 знаков)")
                                               .arg(QString::fromStdString(u.approximate))
                                               .arg(exact.size())));
            }
            if (!exact.isEmpty()) exactText_ += QStringLiteral("x%1=%2\n").arg(u.index).arg(exact);
            table_->setItem(r, 3,
                            item(u.digits ? QStringLiteral("%1 из %2").arg(*u.digits).arg(exact::kPrintedDigits) : none));
            table_->setItem(r, 4, item(u.absoluteError.empty() ? none : QString::fromStdString(u.absoluteError)));
        }
        table_->resizeColumnsToContents();
        copyButton_->setEnabled(!exactText_.isEmpty());
        if (!report.residual.empty())
            residual_->setText(QStringLiteral("Невязка выведенного решения, max|b − A·x|: ") +
                               QString::fromStdString(report.residual));
        break;
    }
    }
    emit finished();
}

} // namespace gauss
