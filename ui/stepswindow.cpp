#include "ui/stepswindow.h"

#include "solver/numtext.h"
#include "solver/state.h"
#include "solver/steptext.h"
#include "ui/savefile.h"
#include "ui/shorttext.h"
#include "ui/stringgrid.h"
#include "ui/stringgridmodel.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

namespace gauss {

namespace {

// Beyond this the clipboard would hold more than a word processor can take
// in; the steps go to a file instead.
constexpr double kClipboardLimitBytes = 64.0 * 1024 * 1024;

const QColor kChangedRow(255, 243, 192);
const QColor kPivotRow(228, 239, 255);
const QColor kFailure(176, 0, 0);
const QColor kWarning(150, 90, 0);

QString text(const NumberText &number) { return QString::fromLatin1(number.data(), qsizetype(number.size())); }

} // namespace

// The steps in words, made as they are shown: 32,131 eliminations at 254
// unknowns are never all put into words at once.
class StepListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setHistory(const StepHistory *history) {
        beginResetModel();
        history_ = history;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() || !history_ ? 0 : int(history_->steps().size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!history_ || !index.isValid()) return {};
        const Step &step = history_->steps()[std::size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(stepTitle(*history_, std::size_t(index.row())));
        case Qt::ForegroundRole:
            if (step.kind == StepKind::Failure) return kFailure;
            if (step.kind == StepKind::ZeroDiagonal) return kWarning;
            return {};
        default: return {};
        }
    }

private:
    const StepHistory *history_ = nullptr;
};

// The matrix after a step, as StringGrid1 would show it, with the back
// pass's solution column last; the changed row and the pivot marked.
class StepMatrixModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setMatrix(StepMatrix &&matrix, const StepMarks &marked, bool solution) {
        const bool sameShape = matrix.rows == matrix_.rows && matrix.columns == matrix_.columns && solution == solution_;
        if (!sameShape) beginResetModel();
        matrix_ = std::move(matrix);
        marks_ = marked;
        solution_ = solution;
        if (!sameShape) endResetModel();
        else if (matrix_.rows > 0) emit dataChanged(index(0, 0), index(matrix_.rows - 1, matrix_.columns - 1));
    }
    const StepMatrix &matrix() const { return matrix_; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : matrix_.rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : matrix_.columns; }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid()) return {};
        const std::int32_t r = index.row() + 1;
        const bool changed = marks_.changed.contains(r);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return text(RealToText(matrix_(r, index.column() + 1)));
        case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (changed) return kChangedRow;
            if (r == marks_.pivot) return kPivotRow;
            return {};
        case Qt::FontRole:
            if (changed) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::DisplayRole) {
            if (orientation == Qt::Horizontal && solution_ && section == matrix_.columns - 1) return QStringLiteral("x");
            return section + 1;
        }
        if (role == Qt::ToolTipRole && orientation == Qt::Vertical) {
            const std::int32_t r = section + 1;
            if (marks_.changed.contains(r)) return QStringLiteral("Строка, изменённая шагом");
            if (r == marks_.pivot) return QStringLiteral("Ведущая строка");
        }
        return {};
    }

private:
    StepMatrix matrix_;
    StepMarks marks_;
    bool solution_ = false;
};

// ---- StepsWindow -----------------------------------------------------------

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
            columnLengths_[std::size_t(c)] = std::max(columnLengths_[std::size_t(c)], int(doubleToText(row[c], buffer)));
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
            out += text(RealToText(matrix(r, c)));
        }
        out += QLatin1Char('\n');
    }
    return out;
}

void StepsWindow::copyMatrix() {
    if (matrixModel_->matrix().rows > 0) QApplication::clipboard()->setText(matrixText());
}

namespace {

// About how many bytes the steps take as text: the rows each step shows.
double estimatedBytes(const StepHistory &history) {
    const double n = std::max(history.n(), 1);
    const bool whole = history.n() <= kWholeMatricesUpTo;
    double rows = 0;
    for (const Step &step : history.steps()) {
        const StepRows listed = marks(step).listed;
        if (!listed.empty()) rows += whole ? n : listed.last - listed.first + 1;
    }
    return rows * (n + 1) * 18 + double(history.steps().size()) * 60;
}

} // namespace

void StepsWindow::copyAllSteps() {
    if (!history_ || history_->steps().empty()) return;
    const double bytes = estimatedBytes(*history_) * 4; // the HTML beside the text
    if (bytes > kClipboardLimitBytes) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Шагов слишком много для буфера обмена (около %1 МБ). "
                                                "Сохраните их в файл кнопкой «Сохранить…».")
                                     .arg(qRound(bytes / 1e6)));
        return;
    }
    std::ostringstream plain, html;
    writeSteps(plain, *history_, StepFormat::Text);
    writeSteps(html, *history_, StepFormat::Html);
    auto *data = new QMimeData;
    data->setText(QString::fromStdString(plain.str()));
    data->setHtml(QString::fromStdString(html.str()));
    QApplication::clipboard()->setMimeData(data);
}

void StepsWindow::saveSteps() {
    if (!history_ || history_->steps().empty()) return;
    const QString html = QStringLiteral("Веб-страница (*.html)");
    const QString latex = QStringLiteral("Документ LaTeX (*.tex)");
    QString filter = html;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить ход решения"),
                                                QStringLiteral("ход-решения.html"), html + QStringLiteral(";;") + latex, &filter);
    if (path.isEmpty()) return;
    const bool isLatex = filter == latex;
    const QString suffix = isLatex ? QStringLiteral(".tex") : QStringLiteral(".html");
    if (!path.endsWith(suffix, Qt::CaseInsensitive) && !path.contains(QLatin1Char('.'))) path += suffix;
    const QString error = saveStepsTo(path, isLatex);
    if (!error.isEmpty()) QMessageBox::warning(this, windowTitle(), error);
}

QString StepsWindow::saveStepsTo(const QString &path, bool latex) {
    if (!history_) return QString();
    // A long list is written as it is made, never held whole.
    return saveFile(
        path, [&](std::ostream &out) { writeSteps(out, *history_, latex ? StepFormat::Latex : StepFormat::Html); });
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

// ---- the grids' menus --------------------------------------------------------

namespace {

class GridMenuExtension : public QObject {
public:
    GridMenuExtension(TStringGrid *grid, QAction *action) : QObject(grid), grid_(grid), action_(action) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ContextMenu || (watched != grid_ && watched != grid_->viewport())) return false;
        auto *request = static_cast<QContextMenuEvent *>(event);
        QPoint pos = request->globalPos();
        // From the keyboard the menu opens at the current cell, as the grid's own does.
        if (request->reason() != QContextMenuEvent::Mouse) {
            const QRect cell = grid_->visualRect(grid_->currentIndex()).intersected(grid_->viewport()->rect());
            pos = grid_->viewport()->mapToGlobal(cell.isEmpty() ? QPoint(0, 0) : cell.center());
        }
        QMenu *menu = grid_->createContextMenu();
        menu->addSeparator();
        menu->addAction(action_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(pos);
        return true;
    }

private:
    TStringGrid *grid_;
    QAction *action_;
};

} // namespace

void addStepsToGridMenu(TStringGrid *grid, QAction *action) {
    // Mouse requests reach the viewport, keyboard ones the grid.
    auto *extension = new GridMenuExtension(grid, action);
    grid->installEventFilter(extension);
    grid->viewport()->installEventFilter(extension);
}

} // namespace gauss
