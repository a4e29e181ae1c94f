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

QList<RowMark> rowMarks() {
    return {{kChangedRow, QStringLiteral("Строка, изменённая шагом")}, {kPivotRow, QStringLiteral("Ведущая строка")}};
}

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

void StepListModel::setHistory(const StepHistory *history) {
    beginResetModel();
    history_ = history;
    endResetModel();
}

int StepListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || !history_ ? 0 : int(history_->steps().size());
}

QVariant StepListModel::data(const QModelIndex &index, int role) const {
    if (!history_ || !index.isValid()) return {};
    const Step &step = history_->steps()[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // A failure may quote a cell of a megabyte: laying all of it out to
        // cut it off would hold the list up for seconds at every paint.
        const QString title = QString::fromStdString(stepTitle(*history_, std::size_t(index.row())));
        return shortened(title, kLongestItem, kLongestItem, 0, u"\u2026");
    }
    // The list cuts a long step off; its hint wraps it at the screen's width.
    case Qt::ToolTipRole: return hintText(QString::fromStdString(stepTitle(*history_, std::size_t(index.row()))));
    case Qt::ForegroundRole:
        if (step.kind == StepKind::Failure) return kFailure;
        if (step.kind == StepKind::ZeroDiagonal) return kWarning;
        return {};
    default: return {};
    }
}

void StepMatrixModel::setMatrix(StepMatrix &&matrix, const StepMarks &marked, bool solution) {
    const bool sameShape = matrix.rows == matrix_.rows && matrix.columns == matrix_.columns && solution == solution_;
    if (!sameShape) beginResetModel();
    matrix_ = std::move(matrix);
    marks_ = marked;
    solution_ = solution;
    if (!sameShape) endResetModel();
    else if (matrix_.rows > 0) emit dataChanged(index(0, 0), index(matrix_.rows - 1, matrix_.columns - 1));
}

QVariant StepMatrixModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    const std::int32_t r = index.row() + 1;
    const bool changed = marks_.changed.contains(r);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (solution_ && index.column() == matrix_.columns - 1 && r < writtenFrom_) return QString();
        return numberText(RealToText(matrix_(r, index.column() + 1)));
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

QVariant StepMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal && solution_ && section == matrix_.columns - 1) return QStringLiteral("x");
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
