#include "ui/stepswindow.h"

#include "solver/numtext.h"
#include "solver/state.h"
#include "solver/steptext.h"
#include "ui/stepmodels.h"
#include "ui/stepsexport.h"
#include "ui/shorttext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace gauss {

StepsWindow::StepsWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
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
    layout->addWidget(makePassSwitch(page));

    notice_ = new QLabel(page);
    notice_->setObjectName(QStringLiteral("stepsNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAccessibleName(QStringLiteral("Примечание к ходу решения"));
    QFont noticeFont = notice_->font();
    noticeFont.setBold(true);
    notice_->setFont(noticeFont);
    notice_->hide();
    layout->addWidget(notice_);

    auto *splitter = new QSplitter(Qt::Horizontal, page);
    list_ = new QListView(splitter);
    list_->setObjectName(QStringLiteral("stepList"));
    list_->setAccessibleName(QStringLiteral("Шаги решения"));
    list_->setUniformItemSizes(true); // no size asked of 32,000 items
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    listModel_ = new StepListModel(this);
    list_->setModel(listModel_);

    matrix_ = new QTableView(splitter);
    matrix_->setObjectName(QStringLiteral("stepMatrix"));
    matrix_->setAccessibleName(QStringLiteral("Матрица после шага"));
    matrix_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    matrix_->setWordWrap(false);
    matrix_->setTextElideMode(Qt::ElideNone);
    matrix_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    matrix_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    matrixModel_ = new StepMatrixModel(this);
    matrix_->setModel(matrixModel_);
    matrix_->installEventFilter(this);
    matrix_->viewport()->installEventFilter(this);
    connect(matrix_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitVisibleColumns(); });
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    // The selected step in full: a failure's message is longer than the list is wide.
    detail_ = new QLabel(page);
    detail_->setObjectName(QStringLiteral("stepDetail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detail_->setAccessibleName(QStringLiteral("Выбранный шаг"));
    // A failure may quote a cell of a megabyte: the label keeps the page's width.
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(detail_);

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
    setHistory(nullptr, {});
}

StepsWindow::~StepsWindow() = default;

QWidget *StepsWindow::makePassSwitch(QWidget *page) {
    passRow_ = new QWidget(page);
    auto *row = new QHBoxLayout(passRow_);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Прямой ход:"), passRow_);
    passSwitch_ = new QComboBox(passRow_);
    passSwitch_->setObjectName(QStringLiteral("passSwitch"));
    passSwitch_->addItem(QStringLiteral("Без перестановки строк"));
    passSwitch_->addItem(QStringLiteral("С выбором главного элемента"));
    passSwitch_->setItemData(1,
                             QStringLiteral("В каждом столбце строка с наибольшим по модулю элементом от диагонали "
                                            "вниз переставляется на место диагональной; шаги считаются по "
                                            "исходной матрице, как она введена"),
                             Qt::ToolTipRole);
    label->setBuddy(passSwitch_);
    passSwitch_->setAccessibleName(QStringLiteral("Прямой ход"));
    row->addWidget(label);
    row->addWidget(passSwitch_);
    row->addStretch(1);
    // Chosen again, the pivoting pass's steps are worked out again.
    connect(passSwitch_, &QComboBox::activated, this, [this](int index) { emit passChosen(index == 1); });
    passRow_->hide();
    return passRow_;
}

void StepsWindow::setPassChoice(bool offered) {
    passRow_->setVisible(offered);
    if (!offered) passSwitch_->setCurrentIndex(0);
}

int StepsWindow::addPage(QWidget *page, const QString &title) { return pages_->addTab(page, title); }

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
    // The model lets go of the old history before it goes.
    listModel_->setHistory(history.get());
    history_ = std::move(history);
    current_ = -1;
    const bool any = history_ && !history_->steps().empty();
    for (QPushButton *button : {copyMatrix_, copyAll_, save_}) button->setEnabled(any);
    if (!any) {
        detail_->clear();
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

void StepsWindow::selectStep(int index) {
    const int count = listModel_->rowCount();
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    const QModelIndex item = listModel_->index(index);
    list_->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(item);
    if (current_ != index) showStep(index);
}

void StepsWindow::showStep(int index) {
    if (!history_ || index < 0 || index == current_) return;
    current_ = index;
    const Step step = history_->step(std::size_t(index));
    StepMatrix matrix;
    history_->matrixAfter(std::size_t(index), matrix);
    const bool solution = step.stage == PassStage::Back && matrix.rows > 0;

    const StepMarks marked = marks(step);
    detail_->setText(shortenedForLabel(QString::fromStdString(stepTitle(*history_, std::size_t(index)))));
    matrixModel_->setMatrix(std::move(matrix), marked, solution);
    columnLengths_.assign(std::size_t(std::max(matrixModel_->matrix().columns, 0)), 1);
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
    lastRow = std::min(lastRow, matrix.rows);
    if (firstRow > lastRow || columnLengths_.empty()) return;
    if (characterWidth_ == 0) {
        QFont bold = matrix_->font();
        bold.setBold(true);
        for (const QFont &font : {matrix_->font(), bold})
            for (const QChar c : QStringLiteral("0123456789-.,E"))
                characterWidth_ = std::max(characterWidth_, QFontMetrics(font).horizontalAdvance(c));
    }
    char buffer[kRealTextRoom];
    for (std::int32_t r = firstRow; r <= lastRow; ++r) {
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
    const StepMatrix &matrix = matrixModel_->matrix();
    QString out;
    for (std::int32_t r = 1; r <= matrix.rows; ++r) {
        for (std::int32_t c = 1; c <= matrix.columns; ++c) {
            if (c > 1) out += QLatin1Char('\t');
            out += numberText(RealToText(matrix(r, c)));
        }
        out += QLatin1Char('\n');
    }
    return out;
}

void StepsWindow::copyMatrix() {
    if (matrixModel_->matrix().rows > 0) QApplication::clipboard()->setText(matrixText());
}

void StepsWindow::copyAllSteps() {
    if (!history_ || history_->steps().empty()) return;
    if (const int megabytes = copyStepsToClipboard(*history_); megabytes > 0)
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Шагов слишком много для буфера обмена (около %1 МБ). "
                                                "Сохраните их в файл кнопкой «Сохранить…».")
                                     .arg(megabytes));
}

void StepsWindow::saveSteps() {
    if (history_ && !history_->steps().empty()) saveStepsAs(this, *history_);
}

QString StepsWindow::saveStepsTo(const QString &path, bool latex) {
    return history_ ? saveStepsFile(*history_, path, latex) : QString();
}

bool StepsWindow::eventFilter(QObject *watched, QEvent *event) {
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
