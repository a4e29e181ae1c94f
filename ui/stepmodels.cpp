/*
 * Turns steps and matrices into what Qt's views ask for, cell by cell and only when asked. Each
 * model has two sources, the recorded passes and the lab, and setting one drops the other. The
 * list borrows its steps by pointer, while the table owns its matrix and marks. The table resets
 * only when its shape or kind changes; otherwise it reports changed data, so that stepping through
 * a solution keeps the view's selection and place.
 */
#include "ui/stepmodels.h"

#include "documents/steptext.h"
#include "ui/shorttext.h"

#include <QColor>
#include <QFont>

namespace gauss {

namespace {

const QColor kChangedRow(255, 243, 192);
const QColor kPivotRow(228, 239, 255);
const QColor kFailure(176, 0, 0);
const QColor kWarning(150, 90, 0);
// Longer steps are cut in the list: x1's formula at 254 unknowns stays whole.
constexpr qsizetype kLongestItem = 1 << 14;

} // namespace

// headerData() takes the meanings by position, so the changed row must stay first and the pivot
// second.
QList<RowMark> rowMarks() {
    return {{kChangedRow, QStringLiteral("Строка, изменённая шагом")}, {kPivotRow, QStringLiteral("Ведущая строка")}};
}

// The back pass works from x_n upwards, so the written rows are the ones from the result down to
// n. With n = 5, a failure in row 3 at pivot 5 gives 4, as nothing of x3 is stored; at pivot 4 it
// gives 3, as the term of x5 already is.
std::int32_t firstWrittenX(const Step &step, std::int32_t n) {
    if (step.stage != PassStage::Back) return n + 1;
    switch (step.kind) {
    case StepKind::BackTerm:
    case StepKind::Solved: return step.row;
    // The failing term stored nothing; the terms after x_n's did.
    case StepKind::Failure: return step.pivot < n ? step.row : step.row + 1;
    default: return n + 1;
    }
}

// The steps are not copied: they must live until another set call replaces them. The reset makes
// views drop all they read from the old ones.
void StepListModel::setHistory(const StepHistory *history) {
    beginResetModel();
    history_ = history;
    lab_ = nullptr;
    endResetModel();
}

void StepListModel::setLabSteps(const LabSteps *steps) {
    beginResetModel();
    history_ = nullptr;
    lab_ = steps;
    endResetModel();
}

int StepListModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid()) return 0;
    // With neither source set the list is empty.
    return lab_ ? int(lab_->size()) : history_ ? int(history_->steps().size()) : 0;
}

std::string StepListModel::titleAt(int row) const {
    return lab_ ? labStepTitle(*lab_, std::size_t(row)) : stepTitle(*history_, std::size_t(row));
}

QVariant StepListModel::data(const QModelIndex &index, int role) const {
    if ((!history_ && !lab_) || !index.isValid()) return {};
    bool failure = false, warning = false;
    if (lab_) {
        const LabStepKind kind = lab_->step(std::size_t(index.row())).kind;
        failure = kind == LabStepKind::Failure;
        warning = kind == LabStepKind::ZeroDiagonal;
    } else {
        const StepKind kind = history_->steps()[std::size_t(index.row())].kind;
        failure = kind == StepKind::Failure;
        warning = kind == StepKind::ZeroDiagonal;
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // A failure may quote a cell of a megabyte: laying all of it out to
        // cut it off would hold the list up for seconds at every paint.
        const QString title = QString::fromStdString(titleAt(index.row()));
        // All of the length goes to the head and none to the tail, so a long step loses its end.
        return shortened(title, kLongestItem, kLongestItem, 0, u"\u2026");
    }
    // The list cuts a long step off; its hint wraps it at the screen's width.
    case Qt::ToolTipRole: return hintText(QString::fromStdString(titleAt(index.row())));
    case Qt::ForegroundRole:
        if (failure) return kFailure;
        if (warning) return kWarning;
        return {};
    default: return {};
    }
}

void StepMatrixModel::setMatrix(StepMatrix &&matrix, const StepMarks &marked, bool solution) {
    // Compared before the move below overwrites the old matrix. Coming from a lab matrix counts as
    // a new shape even at equal sizes.
    const bool sameShape =
        !showsLab_ && matrix.rows == matrix_.rows && matrix.columns == matrix_.columns && solution == solution_;
    if (!sameShape) beginResetModel();
    matrix_ = std::move(matrix);
    showsLab_ = false;
    lab_ = LabMatrix{};
    marks_ = marked;
    solution_ = solution;
    if (!sameShape) endResetModel();
    else if (matrix_.rows > 0) emit dataChanged(index(0, 0), index(matrix_.rows - 1, matrix_.columns - 1));
}

void StepMatrixModel::setLabMatrix(LabMatrix &&matrix, const StepMarks &marked, bool namedColumns) {
    // Read first: rows() and columns() depend on showsLab_ and on the matrix cleared below.
    const std::int32_t oldRows = rows(), oldColumns = columns();
    const bool wasLab = showsLab_;
    matrix_ = StepMatrix{};
    showsLab_ = true;
    const bool sameShape = wasLab && matrix.rows() == oldRows &&
                           matrix.cells.columns() + (matrix.solution ? 1 : 0) == oldColumns &&
                           namedColumns == namedColumns_;
    if (!sameShape) beginResetModel();
    lab_ = std::move(matrix);
    marks_ = marked;
    // Taken from lab_, as matrix has been moved from by now.
    solution_ = lab_.solution;
    namedColumns_ = namedColumns;
    if (!sameShape) endResetModel();
    else if (rows() > 0) {
        emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1));
        // An exchange of columns renames them.
        if (namedColumns_) emit headerDataChanged(Qt::Horizontal, 0, columns() - 1);
    }
}

QVariant StepMatrixModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    // Qt counts rows from 0, the matrices and marks from 1.
    const std::int32_t r = index.row() + 1;
    const bool changed = marks_.changed.contains(r);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (showsLab_) {
            // The column past the cells is the solution; x is counted from 0, unlike the cells.
            if (index.column() >= lab_.cells.columns()) return QString::fromStdString(lab_.x[std::size_t(r - 1)]);
            return QString::fromUtf8(lab_.cells(r, index.column() + 1));
        }
        // When writtenFrom_ is 4, rows 1 to 3 of the solution column stay blank.
        if (solution_ && index.column() == matrix_.columns - 1 && r < writtenFrom_) return QString();
        return numberText(RealToText(matrix_(r, index.column() + 1)));
    case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A row that is both changed and the pivot shows as changed; the tooltip in headerData()
        // keeps the same order.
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

QVariant StepMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal && solution_ && section == columns() - 1) return QStringLiteral("x");
        // The unknowns' own numbers over their coefficients, wherever exchanges put them.
        if (orientation == Qt::Horizontal && showsLab_ && namedColumns_ && section < lab_.rows())
            return QStringLiteral("x%1").arg(lab_.unknowns[std::size_t(section)]);
        // Other headers count from 1: in a lab matrix of 3 rows with named columns, sections 0 to
        // 2 carry unknowns and the right-hand side is headed 4.
        return section + 1;
    }
    if (role == Qt::ToolTipRole && orientation == Qt::Vertical) {
        const std::int32_t r = section + 1;
        if (marks_.changed.contains(r)) return rowMarks()[0].meaning;
        if (r == marks_.pivot) return rowMarks()[1].meaning;
    }
    return {};
}

} // namespace gauss
