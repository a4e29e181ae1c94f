#include "ui/stepswindow.h"

#include "lab/steprecord.h"
#include "numbers/numerals.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "documents/steptext.h"
#include "ui/checkpage.h"
#include "ui/mainwindow.h"
#include "ui/printdocument.h"
#include "ui/stepmodels.h"
#include "ui/stepsexport.h"
#include "ui/stepsplacement.h"
#include "ui/shorttext.h"
#include "ui/stringgrid.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFutureWatcher>
#include <QtConcurrentRun>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <limits>
#include <tuple>
#include <utility>

namespace gauss {

namespace {

// No window shows more of a step's words than this in one line; the rest
// would only be laid out to be cut off.
constexpr qsizetype kLongestLine = 4096;
// The line to copy from takes a failure's message up to this, its end kept.
constexpr qsizetype kLongestCopied = 1 << 16;

// Qt presents a plain QWidget as a client area; to a screen reader this is a
// window of its own.
QAccessibleInterface *accessibleStepsWindow(const QString &className, QObject *object) {
    if (className == QLatin1String(StepsWindow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

StepsWindow::StepsWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
    static const bool accessibleInstalled = (QAccessible::installFactory(accessibleStepsWindow), true);
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("stepsWindow"));
    setWindowTitle(QStringLiteral("Ход решения"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // Never larger than the screen, whatever the pages hold.
    resize(QSize(820, 520).boundedTo(owner->screen()->availableGeometry().size()));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("stepsPages"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(pages_);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("stepsPage"));
    auto *layout = new QVBoxLayout(page);

    notice_ = new QLabel(page);
    notice_->setObjectName(QStringLiteral("stepsNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAccessibleName(QStringLiteral("Примечание к ходу решения"));
    QFont noticeFont = notice_->font();
    noticeFont.setBold(true);
    notice_->setFont(noticeFont);
    notice_->hide();
    layout->addWidget(makeChoices(page));
    layout->addWidget(notice_);

    auto *splitter = new QSplitter(Qt::Horizontal, page);
    list_ = new QListView(splitter);
    list_->setObjectName(QStringLiteral("stepList"));
    list_->setAccessibleName(QStringLiteral("Шаги решения"));
    list_->setUniformItemSizes(true); // no size asked of 32,000 items
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the view; the arrows move in it.
    list_->setTabKeyNavigation(false);
    listModel_ = new StepListModel(this);
    list_->setModel(listModel_);

    // The matrix with the legend of its row colours below it.
    auto *matrixSide = new QWidget(splitter);
    auto *matrixLayout = new QVBoxLayout(matrixSide);
    matrixLayout->setContentsMargins(0, 0, 0, 0);
    matrix_ = new QTableView(matrixSide);
    matrixLayout->addWidget(matrix_, 1);
    matrixLayout->addWidget(makeLegend(matrixSide));
    matrix_->setObjectName(QStringLiteral("stepMatrix"));
    matrix_->setAccessibleName(QStringLiteral("Матрица после шага"));
    matrix_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    matrix_->setWordWrap(false);
    matrix_->setTextElideMode(Qt::ElideNone);
    // Tab goes on to the next control, not through 64,770 cells.
    matrix_->setTabKeyNavigation(false);
    matrix_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    matrix_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    matrixModel_ = new StepMatrixModel(this);
    matrix_->setModel(matrixModel_);
    matrix_->installEventFilter(this);
    matrix_->viewport()->installEventFilter(this);
    connect(matrix_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitVisibleColumns(); });
    // Small enough to open clear of the main window's grids on a 1024 x 768
    // screen, where it has no room beside it: three lines of each.
    for (QAbstractScrollArea *view :
         {static_cast<QAbstractScrollArea *>(list_), static_cast<QAbstractScrollArea *>(matrix_)})
        view->setMinimumHeight(3 * (fontMetrics().height() + 4) + 2 * view->frameWidth());
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    // The selected step below the list, in one line: x1's formula at 254
    // unknowns and a failure quoting a long cell would take many wrapped
    // lines from the list and the matrix.
    detail_ = new QLabel(page);
    detail_->setObjectName(QStringLiteral("stepDetail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setWordWrap(false);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detail_->setAccessibleName(QStringLiteral("Выбранный шаг"));
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    detail_->setMinimumHeight(detail_->fontMetrics().height()); // also while it shows nothing
    detail_->installEventFilter(this);
    layout->addWidget(detail_);
    stepLine_ = new QLineEdit(page);
    stepLine_->setObjectName(QStringLiteral("stepLine"));
    stepLine_->setReadOnly(true);
    stepLine_->setMaxLength(std::numeric_limits<int>::max()); // not QLineEdit's 32767
    stepLine_->setAccessibleName(QStringLiteral("Выбранный шаг полностью"));
    stepLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Shown only while the label is cut, in a place kept for it: the matrix
    // keeps its size from step to step.
    QSizePolicy linePolicy = stepLine_->sizePolicy();
    linePolicy.setRetainSizeWhenHidden(true);
    stepLine_->setSizePolicy(linePolicy);
    stepLine_->hide();
    layout->addWidget(stepLine_);

    auto *buttons = new QHBoxLayout;
    copyMatrix_ = new QPushButton(QStringLiteral("Копировать матрицу"), page);
    copyMatrix_->setObjectName(QStringLiteral("copyMatrixButton"));
    copyAll_ = new QPushButton(QStringLiteral("Копировать все шаги"), page);
    copyAll_->setObjectName(QStringLiteral("copyAllButton"));
    save_ = new QPushButton(QStringLiteral("Сохранить…"), page);
    save_->setObjectName(QStringLiteral("saveButton"));
    for (QPushButton *button : {copyMatrix_, copyAll_, save_}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(copyMatrix_, &QPushButton::clicked, this, &StepsWindow::copyMatrix);
    connect(copyAll_, &QPushButton::clicked, this, &StepsWindow::copyAllSteps);
    connect(save_, &QPushButton::clicked, this, &StepsWindow::saveSteps);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) { showStep(index.isValid() ? index.row() : -1); });

    pages_->addTab(page, QStringLiteral("Шаги"));
    // One document of both pages: its buttons beside their tabs, where they
    // cost neither page's row of buttons any width on a small screen.
    auto *printing = new QWidget(pages_);
    auto *printRow = new QHBoxLayout(printing);
    printRow->setContentsMargins(0, 0, 0, 2);
    std::tie(print_, pdf_) = makePrintButtons(this, [this] { return handout(); });
    printRow->addWidget(print_);
    printRow->addWidget(pdf_);
    pages_->setCornerWidget(printing, Qt::TopRightCorner);
    setHistory(nullptr, {});
}

StepsWindow::~StepsWindow() { stopLabMatrix(); }

namespace {

// The arithmetics in the order the choice lists them.
constexpr LabArithmetic kArithmetics[] = {LabArithmetic::X87, LabArithmetic::Double, LabArithmetic::Float,
                                          LabArithmetic::Decimal};
constexpr int kDefaultDigits = 4;

} // namespace

QWidget *StepsWindow::makeChoices(QWidget *page) {
    choiceRow_ = new QWidget(page);
    choiceRow_->setObjectName(QStringLiteral("stepChoices"));
    auto *grid = new QGridLayout(choiceRow_);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto labelled = [this, grid](const QString &text, QWidget *field, int row, int column) {
        auto *label = new QLabel(text, choiceRow_);
        label->setBuddy(field);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
    };

    arithmetic_ = new QComboBox(choiceRow_);
    arithmetic_->setObjectName(QStringLiteral("arithmeticChoice"));
    arithmetic_->setAccessibleName(QStringLiteral("Арифметика"));
    arithmetic_->addItem(QStringLiteral("80 бит (как программа)"));
    arithmetic_->addItem(QStringLiteral("двойная (binary64)"));
    arithmetic_->addItem(QStringLiteral("одинарная (binary32)"));
    arithmetic_->addItem(QStringLiteral("K десятичных знаков"));
    arithmetic_->setItemData(0,
                             QStringLiteral("Промежуточные результаты в 80 битах, каждое сохранённое значение "
                                            "округляется до двойной точности"),
                             Qt::ToolTipRole);
    arithmetic_->setItemData(1,
                             QStringLiteral("Каждое действие округляется до двойной точности, как в Python и в "
                                            "программах на C"),
                             Qt::ToolTipRole);
    arithmetic_->setItemData(2, QStringLiteral("Каждое действие округляется до одинарной точности"), Qt::ToolTipRole);
    arithmetic_->setItemData(3,
                             QStringLiteral("Каждое число и результат каждого действия — K значащих десятичных "
                                            "цифр, как в упражнениях учебника"),
                             Qt::ToolTipRole);

    decimalOptions_ = new QWidget(choiceRow_);
    auto *decimalRow = new QHBoxLayout(decimalOptions_);
    decimalRow->setContentsMargins(0, 0, 0, 0);
    digits_ = new QSpinBox(decimalOptions_);
    digits_->setObjectName(QStringLiteral("digitsChoice"));
    digits_->setAccessibleName(QStringLiteral("Число значащих цифр"));
    digits_->setRange(1, 18);
    digits_->setValue(kDefaultDigits);
    rounding_ = new QComboBox(decimalOptions_);
    rounding_->setObjectName(QStringLiteral("roundingChoice"));
    rounding_->setAccessibleName(QStringLiteral("Округление"));
    rounding_->addItem(QStringLiteral("с округлением"));
    rounding_->addItem(QStringLiteral("с отбрасыванием"));
    rounding_->setItemData(0, QStringLiteral("Половина последнего знака округляется от нуля"), Qt::ToolTipRole);
    rounding_->setItemData(1, QStringLiteral("Лишние знаки отбрасываются (к нулю)"), Qt::ToolTipRole);
    decimalRow->addWidget(digits_);
    decimalRow->addWidget(rounding_);
    decimalRow->addStretch(1);
    updateDigitsSuffix();

    pivot_ = new QComboBox(choiceRow_);
    pivot_->setObjectName(QStringLiteral("pivotChoice"));
    pivot_->setAccessibleName(QStringLiteral("Выбор ведущего элемента"));
    const struct {
        const char *name, *hint;
    } pivots[] = {
        {"без перестановок", "Ведущий элемент — диагональный, как в программе"},
        {"первый ненулевой", "Строки переставляются, только когда на диагонали нуль: первая строка ниже с "
                             "ненулевым элементом в столбце"},
        {"по столбцу", "В каждом столбце строка с наибольшим по модулю элементом от диагонали вниз "
                       "переставляется на место диагональной"},
        {"по столбцу с масштабом", "Наибольшее отношение модуля элемента к наибольшему модулю коэффициента его "
                                   "строки в исходной матрице"},
        {"по строке", "В строке наибольший по модулю элемент от диагонали вправо; переставляются столбцы, "
                      "неизвестные сохраняют свои номера"},
        {"полный", "Наибольший по модулю элемент оставшейся части матрицы; переставляются строки и столбцы"},
    };
    for (const auto &p : pivots) {
        pivot_->addItem(QString::fromUtf8(p.name));
        pivot_->setItemData(pivot_->count() - 1, QString::fromUtf8(p.hint), Qt::ToolTipRole);
    }

    order_ = new QComboBox(choiceRow_);
    order_->setObjectName(QStringLiteral("orderChoice"));
    order_->setAccessibleName(QStringLiteral("Порядок действий"));
    order_->addItem(QStringLiteral("как в программе"));
    order_->addItem(QStringLiteral("как в учебнике"));
    order_->setItemData(0,
                        QStringLiteral("Каждая строка вычитается во всех столбцах, строки делятся на ведущий "
                                       "элемент, обратный ход без деления"),
                        Qt::ToolTipRole);
    order_->setItemData(1,
                        QStringLiteral("Ниже ведущего элемента нули, множитель a(i,k)/a(k,k), обратная подстановка "
                                       "с делением на диагональный элемент"),
                        Qt::ToolTipRole);

    labelled(QStringLiteral("&Арифметика:"), arithmetic_, 0, 0);
    grid->addWidget(decimalOptions_, 0, 2, 1, 3);
    labelled(QStringLiteral("&Выбор ведущего элемента:"), pivot_, 1, 0);
    labelled(QStringLiteral("&Порядок действий:"), order_, 1, 2);
    grid->setColumnStretch(4, 1);
    decimalOptions_->hide();

    // Chosen again, the steps are worked out again.
    for (QComboBox *box : {arithmetic_, rounding_, pivot_, order_})
        connect(box, &QComboBox::activated, this, &StepsWindow::choiceChanged);
    connect(digits_, &QSpinBox::valueChanged, this, [this] {
        updateDigitsSuffix();
        choiceChanged();
    });
    choiceRow_->hide();
    return choiceRow_;
}

void StepsWindow::updateDigitsSuffix() {
    static constexpr NounForms kSigns{"знак", "знака", "знаков"};
    digits_->setSuffix(QLatin1Char(' ') + QString::fromUtf8(agree(digits_->value(), kSigns)));
}

LabChoice StepsWindow::choice() const {
    LabChoice choice;
    choice.arithmetic = kArithmetics[std::clamp(arithmetic_->currentIndex(), 0, 3)];
    if (choice.arithmetic == LabArithmetic::Decimal) {
        choice.digits = digits_->value();
        choice.chop = rounding_->currentIndex() == 1;
    }
    choice.pivot = LabPivot(std::clamp(pivot_->currentIndex(), 0, 5));
    choice.order = LabOrder(std::clamp(order_->currentIndex(), 0, 1));
    return choice;
}

void StepsWindow::setChoice(const LabChoice &choice) {
    settingChoice_ = true;
    arithmetic_->setCurrentIndex(
        int(std::find(std::begin(kArithmetics), std::end(kArithmetics), choice.arithmetic) - std::begin(kArithmetics)));
    if (choice.arithmetic == LabArithmetic::Decimal) {
        digits_->setValue(choice.digits);
        rounding_->setCurrentIndex(choice.chop ? 1 : 0);
    }
    updateDigitsSuffix();
    pivot_->setCurrentIndex(int(choice.pivot));
    order_->setCurrentIndex(int(choice.order));
    decimalOptions_->setVisible(choice.arithmetic == LabArithmetic::Decimal);
    settingChoice_ = false;
}

void StepsWindow::choiceChanged() {
    decimalOptions_->setVisible(arithmetic_->currentIndex() == 3);
    if (!settingChoice_) emit choiceMade(choice());
}

void StepsWindow::setChoiceOffered(bool offered) {
    choiceRow_->setVisible(offered);
    if (!offered) setChoice(LabChoice{});
}

int StepsWindow::addPage(QWidget *page, const QString &title) {
    if (auto *check = qobject_cast<CheckPage *>(page))
        connect(check, &CheckPage::finished, this, &StepsWindow::updatePrintButtons);
    return pages_->addTab(page, title);
}

void StepsWindow::updatePrintButtons() {
    // As handout() would have it, without making the check's lines.
    const CheckPage *check = findChild<CheckPage *>();
    const bool any = (history_ && !history_->steps().empty()) || (lab_ && lab_->size() > 0) ||
                     (check && check->saveButton()->isEnabled());
    print_->setEnabled(any);
    pdf_->setEnabled(any);
}

void StepsWindow::closeEvent(QCloseEvent *event) {
    emit closing();
    QWidget::closeEvent(event);
}

void StepsWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StepsWindow::setNotice(const QString &notice) {
    notice_->setText(notice);
    notice_->setVisible(!notice.isEmpty());
}

void StepsWindow::setHistory(std::shared_ptr<const StepHistory> history, const QString &notice) {
    setNotice(notice);
    // Whatever the list's reset sets off finds the window on the new history
    // already; the old one lives until the model has let go of it too.
    const std::shared_ptr<const StepHistory> previous = std::exchange(history_, std::move(history));
    const std::shared_ptr<const LabSteps> previousLab = std::exchange(lab_, nullptr);
    stopLabMatrix();
    busy_ = false;
    current_ = -1;
    listModel_->setHistory(history_.get());
    const bool any = history_ && !history_->steps().empty();
    for (QPushButton *button : {copyMatrix_, copyAll_, save_}) button->setEnabled(any);
    save_->setToolTip({});
    updatePrintButtons();
    if (!any) {
        showDetail({});
        matrixModel_->setMatrix(StepMatrix{}, {}, false);
        return;
    }
    // A failed pass opens at its failure: where it went wrong is the question.
    int first = 0;
    const auto &steps = history_->steps();
    for (std::size_t j = 0; j < steps.size(); ++j)
        if (steps[j].kind == StepKind::Failure) {
            first = int(j);
            break;
        }
    selectStep(first);
}

void StepsWindow::setLabSteps(std::shared_ptr<const LabSteps> steps, const QString &notice) {
    setNotice(notice);
    const std::shared_ptr<const LabSteps> previous = std::exchange(lab_, std::move(steps));
    const std::shared_ptr<const StepHistory> previousHistory = std::exchange(history_, nullptr);
    stopLabMatrix();
    busy_ = false;
    current_ = -1;
    listModel_->setLabSteps(lab_.get());
    const bool any = lab_ && lab_->size() > 0;
    for (QPushButton *button : {copyMatrix_, copyAll_, save_}) button->setEnabled(any);
    save_->setToolTip({});
    updatePrintButtons();
    if (!any) {
        showDetail({});
        matrixModel_->setMatrix(StepMatrix{}, {}, false);
        return;
    }
    selectStep(int(lab_->failureStep().value_or(0)));
}

void StepsWindow::setBusy(const QString &notice) {
    setHistory(nullptr, notice);
    busy_ = true;
}

void StepsWindow::selectStep(int index) {
    const int count = listModel_->rowCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    const QModelIndex item = listModel_->index(index);
    list_->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(item);
    if (current_ != index) showStep(index);
}

namespace {

// Up to this n the matrix after a lab step is made at once: the pass up to
// it takes a few milliseconds in any arithmetic (n^3 / 3 operations).
constexpr std::int32_t kLabMatrixAtOnceUpTo = 60;

} // namespace

void StepsWindow::stopLabMatrix() {
    ++matrixRun_;
    if (matrixCancel_) matrixCancel_->store(true);
    matrixCancel_.reset();
    matrixBusy_ = false;
}

void StepsWindow::showLabStep(int index) {
    current_ = index;
    stopLabMatrix();
    showDetail(QString::fromStdString(labStepTitle(*lab_, std::size_t(index))));
    if (lab_->n() <= kLabMatrixAtOnceUpTo) {
        LabMatrix matrix;
        lab_->matrixAfter(std::size_t(index), matrix);
        showLabMatrix(index, std::move(matrix));
        return;
    }
    // A held Down key gives up each matrix for the next one.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    matrixCancel_ = cancel;
    matrixBusy_ = true;
    const std::uint64_t run = matrixRun_;
    using Outcome = std::shared_ptr<LabMatrix>;
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, run, index] {
        watcher->deleteLater();
        if (run != matrixRun_) return;
        matrixBusy_ = false;
        matrixCancel_.reset();
        if (const Outcome matrix = watcher->result()) showLabMatrix(index, std::move(*matrix));
        emit matrixShown();
    });
    watcher->setFuture(QtConcurrent::run([steps = lab_, index, cancel]() -> Outcome {
        try {
            auto matrix = std::make_shared<LabMatrix>();
            steps->matrixAfter(std::size_t(index), *matrix, cancel.get());
            return matrix;
        } catch (const LabCancelled &) {
            return nullptr;
        } catch (const std::exception &) { // memory: bad_alloc, or texts past 4 GB
            return nullptr;
        }
    }));
}

void StepsWindow::showLabMatrix(int index, LabMatrix &&matrix) {
    const LabStep &step = lab_->step(std::size_t(index));
    const StepMarks marked = labMarks(step);
    columnLengths_.assign(std::size_t(matrix.rows() > 0 ? matrix.cells.columns() + (matrix.solution ? 1 : 0) : 0), 1);
    const LabPivot pivot = lab_->choice().pivot;
    matrixModel_->setLabMatrix(std::move(matrix), marked, pivot == LabPivot::Row || pivot == LabPivot::Complete);
    const std::int32_t shown = !marked.changed.empty() ? marked.changed.first : marked.pivot;
    if (shown >= 1 && shown <= matrixModel_->rows()) {
        fitColumns(shown, shown);
        matrix_->scrollTo(matrixModel_->index(shown - 1, 0));
    }
    fitVisibleColumns();
}

void StepsWindow::showStep(int index) {
    if (lab_ && index >= 0 && index != current_) {
        showLabStep(index);
        return;
    }
    if (!history_ || index < 0 || index == current_) return;
    current_ = index;
    const Step step = history_->step(std::size_t(index));
    StepMatrix matrix;
    history_->matrixAfter(std::size_t(index), matrix);
    const bool solution = step.stage == PassStage::Back && matrix.rows > 0;

    const StepMarks marked = marks(step);
    showDetail(QString::fromStdString(stepTitle(*history_, std::size_t(index))));
    matrixModel_->setWrittenFrom(firstWrittenX(step, matrix.rows));
    // Measured afresh for each step; the view's reset below already measures
    // the rows it shows (its headers and scroll bars resize it).
    columnLengths_.assign(std::size_t(std::max(matrix.columns, 0)), 1);
    matrixModel_->setMatrix(std::move(matrix), marked, solution);
    // Into view: the changed row, else the pivot row (a failure that changed nothing).
    const std::int32_t shown = !marked.changed.empty() ? marked.changed.first : marked.pivot;
    if (shown >= 1 && shown <= matrixModel_->matrix().rows) {
        fitColumns(shown, shown);
        matrix_->scrollTo(matrixModel_->index(shown - 1, 0));
    }
    fitVisibleColumns();
}

void StepsWindow::fitVisibleColumns() {
    // Before the first layout the view knows no height: a screenful.
    const int first = std::max(matrix_->rowAt(0), 0);
    const int last = matrix_->rowAt(matrix_->viewport()->height() - 1);
    fitColumns(first + 1, last < 0 ? first + 60 : last + 1);
}

void StepsWindow::fitColumns(std::int32_t firstRow, std::int32_t lastRow) {
    // Every text shown whole: each column as wide as its longest text in the
    // rows seen so far, measured in characters, which costs a length per
    // cell rather than a layout; scrolling measures the rows it brings in.
    const StepMatrix &matrix = matrixModel_->matrix();
    const std::int32_t columns = matrixModel_->columns();
    // The lengths are those of the matrix the model holds, whenever this runs.
    if (columnLengths_.size() != std::size_t(std::max(columns, 0)))
        columnLengths_.assign(std::size_t(std::max(columns, 0)), 1);
    lastRow = std::min(lastRow, matrixModel_->rows());
    if (firstRow > lastRow || columnLengths_.empty()) return;
    if (characterWidth_ == 0) {
        QFont bold = matrix_->font();
        bold.setBold(true);
        for (const QFont &font : {matrix_->font(), bold})
            for (const QChar c : QStringLiteral("0123456789-.,E"))
                characterWidth_ = std::max(characterWidth_, QFontMetrics(font).horizontalAdvance(c));
    }
    char buffer[kRealTextRoom];
    if (matrixModel_->showsLab()) {
        const LabMatrix &lab = matrixModel_->labMatrix();
        const std::int32_t cells = lab.cells.columns();
        for (std::int32_t r = firstRow; r <= lastRow; ++r) {
            for (std::int32_t c = 1; c <= cells; ++c)
                columnLengths_[std::size_t(c - 1)] =
                    std::max(columnLengths_[std::size_t(c - 1)], int(lab.cells(r, c).size()));
            if (lab.solution)
                columnLengths_[std::size_t(cells)] =
                    std::max(columnLengths_[std::size_t(cells)], int(lab.x[std::size_t(r - 1)].size()));
        }
    }
    for (std::int32_t r = firstRow; r <= lastRow && !matrixModel_->showsLab(); ++r) {
        const double *row = matrix.row(r);
        for (std::int32_t c = 0; c < matrix.columns; ++c)
            columnLengths_[std::size_t(c)] =
                std::max(columnLengths_[std::size_t(c)], int(doubleToText(row[c], buffer)));
    }
    QHeaderView *header = matrix_->horizontalHeader();
    for (std::size_t c = 0; c < columnLengths_.size(); ++c) {
        const int width = columnLengths_[c] * characterWidth_ + 12;
        if (header->sectionSize(int(c)) != width) header->resizeSection(int(c), width);
    }
}

QString StepsWindow::matrixText() const {
    // As shown: the x not yet written are empty.
    QString out;
    for (int r = 0; r < matrixModel_->rowCount(); ++r) {
        for (int c = 0; c < matrixModel_->columnCount(); ++c) {
            if (c > 0) out += QLatin1Char('\t');
            out += matrixModel_->index(r, c).data().toString();
        }
        out += QLatin1Char('\n');
    }
    return out;
}

void StepsWindow::copyMatrix() {
    if (matrixModel_->rows() > 0) QApplication::clipboard()->setText(matrixText());
}

void StepsWindow::copyAllSteps() {
    if (lab_ && lab_->size() > 0) {
        // About eight bytes a number; the rows each step changed.
        const std::int32_t n = std::max(lab_->n(), 1);
        const bool whole = n <= kWholeMatricesUpTo;
        const double bytes = double(lab_->size()) * double(n + 1) * 8 * (whole ? n : 1);
        constexpr double kLimit = 64e6;
        if (bytes > kLimit) {
            QMessageBox::information(this, windowTitle(),
                                     QStringLiteral("Шагов слишком много для буфера обмена (около %1 МБ).")
                                         .arg(std::max(qRound(bytes / 1e6), 1)));
            return;
        }
        std::string text;
        writeLabStepsText(*lab_, text, whole);
        QApplication::clipboard()->setText(QString::fromStdString(text));
        return;
    }
    if (!history_ || history_->steps().empty()) return;
    if (const int megabytes = copyStepsToClipboard(*history_); megabytes > 0)
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Шагов слишком много для буфера обмена (около %1 МБ). "
                                                "Сохраните их в файл кнопкой «Сохранить…».")
                                     .arg(megabytes));
}

// The system as typed and the check the window shows go into the steps'
// document when they are of the steps shown: neither of them stale.
StepsDocumentExtras StepsWindow::documentExtras() const {
    if (!history_ || !notice_->text().isEmpty()) return {};
    StepsDocumentExtras extras;
    if (const CheckPage *page = findChild<CheckPage *>()) extras = page->documentExtras();
    if (const auto *form = qobject_cast<const TForm1 *>(parentWidget())) {
        const TypedSystem typed = form->typedSystem();
        if (typed.n == history_->n()) {
            // A plain number is short: a longer text is shown by its value, and copied by no one.
            constexpr qsizetype kLongestTyped = 64;
            extras.typed.reserve(typed.cells.size());
            for (const QString &cell : typed.cells)
                extras.typed.push_back(cell.size() <= kLongestTyped ? cell.toStdString() : std::string());
        }
    }
    return extras;
}

void StepsWindow::saveSteps() {
    if (history_ && !history_->steps().empty()) saveStepsAs(this, *history_, documentExtras());
    else if (lab_ && lab_->size() > 0) saveLabStepsAs(this, *lab_);
}

Handout StepsWindow::handout() const {
    // The check goes with the steps once it has a result.
    const CheckPage *check = findChild<CheckPage *>();
    return {history_.get(), check && check->saveButton()->isEnabled() ? check->reportText() : QString(), lab_.get()};
}

QWidget *StepsWindow::makeLegend(QWidget *parent) {
    auto *legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("stepLegend"));
    auto *row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 2, 0, 0);
    const int side = std::max(8, fontMetrics().ascent() - 2);
    for (const RowMark &mark : rowMarks()) {
        QPixmap swatch(side * devicePixelRatio(), side * devicePixelRatio());
        swatch.setDevicePixelRatio(devicePixelRatio());
        swatch.fill(mark.colour);
        QPainter frame(&swatch);
        frame.setPen(palette().color(QPalette::Mid));
        frame.drawRect(QRectF(0.5, 0.5, side - 1, side - 1));
        frame.end();
        auto *box = new QLabel(legend);
        box->setPixmap(swatch);
        auto *meaning = new QLabel(mark.meaning, legend);
        meaning->setTextFormat(Qt::PlainText);
        row->addWidget(box);
        row->addWidget(meaning);
        row->addSpacing(side);
    }
    row->addStretch(1);
    return legend;
}

void StepsWindow::showDetail(const QString &text) {
    detailText_ = text;
    // A failure quoting a cell of a megabyte: its beginning and the message's end.
    constexpr qsizetype tail = kLongestCopied / 4;
    stepLine_->setText(shortened(text, kLongestCopied, kLongestCopied - tail, tail));
    stepLine_->setCursorPosition(0);
    detail_->setToolTip(text.isEmpty() ? QString() : hintText(text));
    elideDetail();
}

void StepsWindow::elideDetail() {
    const QString &text = detailText_;
    const QString head = text.size() > kLongestLine ? text.left(kLongestLine) : text;
    QString shown = detail_->fontMetrics().elidedText(head, Qt::ElideRight, detail_->contentsRect().width());
    if (shown == head && head.size() < text.size()) shown = head + QChar(0x2026);
    detail_->setText(shown);
    stepLine_->setVisible(shown != text);
}

int StepsWindow::oneColumnMatrixWidth() const {
    // One column wide enough for the longest number the program writes, with
    // the header, the bar and the frames.
    constexpr int kLongestNumber = 22; // -1.23456789012346E-308
    QFont bold = matrix_->font();
    bold.setBold(true);
    int digit = 0;
    for (const QFont &font : {matrix_->font(), bold})
        for (const QChar c : QStringLiteral("0123456789-.,E"))
            digit = std::max(digit, QFontMetrics(font).horizontalAdvance(c));
    const int column = kLongestNumber * digit + 12;
    return 2 * matrix_->frameWidth() + matrix_->verticalHeader()->sizeHint().width() + column +
           matrix_->verticalScrollBar()->sizeHint().width();
}

int StepsWindow::leastUsefulWidth() const {
    const auto *splitter = qobject_cast<const QSplitter *>(list_->parentWidget());
    const int handle = splitter ? splitter->handleWidth() : 0;
    return aroundSplitter() + list_->sizeHint().width() + handle + oneColumnMatrixWidth();
}

int StepsWindow::aroundSplitter() const {
    // The window's margins, the pages' frame and the page's margins.
    const QMargins outer = layout()->contentsMargins();
    const QWidget *page = list_->parentWidget()->parentWidget();
    const QMargins inner = page->layout()->contentsMargins();
    const int frame = std::max(pages_->minimumSizeHint().width() - page->minimumSizeHint().width(), 0);
    return outer.left() + outer.right() + frame + inner.left() + inner.right();
}

void StepsWindow::placeBeside(QWidget *owner) {
    const QRect outer = owner->frameGeometry();
    const QRect inner = owner->geometry();
    // The frame this window will get is not known before it is shown: the
    // owner's stands for it.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const auto onScreen = [owner](const QWidget *w) {
        return w->isVisibleTo(owner) && w->window() == owner ? QRect(w->mapToGlobal(QPoint()), w->size()) : QRect();
    };
    QRect grids, buttons;
    for (const TStringGrid *grid : owner->findChildren<TStringGrid *>()) grids |= onScreen(grid);
    for (const QAbstractButton *button : owner->findChildren<QAbstractButton *>()) buttons |= onScreen(button);
    // What was shown or hidden in the window while it was hidden has not
    // been laid out: its smallest size is known only now.
    for (QLayout *l : findChildren<QLayout *>()) l->invalidate();
    layout()->activate();
    const int least = leastUsefulWidth();
    const QSize wanted = size();
    const QSize smallest = minimumSizeHint().expandedTo(minimumSize());
    const QSize minimum(std::max(smallest.width(), least), smallest.height());
    const QRect place = stepsWindowPlace(outer, grids & outer, buttons & outer, wanted.grownBy(frame),
                                         minimum.grownBy(frame), owner->screen()->availableGeometry());
    resize(place.size().shrunkBy(frame));
    move(place.topLeft());
    // Narrowed, the list keeps its width and the matrix takes the rest.
    auto *splitter = qobject_cast<QSplitter *>(list_->parentWidget());
    if (splitter && width() < wanted.width()) {
        // The splitter's share of the width: the window's less what lies around it.
        const int room = width() - aroundSplitter() - splitter->handleWidth();
        const int list =
            std::clamp(room - oneColumnMatrixWidth(), room / 3, std::max(list_->sizeHint().width(), room / 3));
        splitter->setSizes({list, room - list});
    }
}

bool StepsWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == detail_ && event->type() == QEvent::Resize) elideDetail();
    // A taller view shows rows not measured yet.
    if (watched == matrix_->viewport() && event->type() == QEvent::Resize) fitVisibleColumns();
    // Ctrl+C in the matrix copies all of it, as the button does.
    if (watched == matrix_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copyMatrix();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace gauss
