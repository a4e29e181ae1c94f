// «Ход решения»'s two models: the steps in words for the list, and the
// matrix after a step for the table, with the rows the step marks.
#ifndef GAUSS_UI_STEPMODELS_H
#define GAUSS_UI_STEPMODELS_H

#include "lab/steprecord.h"
#include "numbers/numtext.h"
#include "solver/stephistory.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>

namespace gauss {

// A number's text as the grids show it.
inline QString numberText(const NumberText &number) {
    return QString::fromLatin1(number.data(), qsizetype(number.size()));
}

// A colour the matrix gives the rows a step marks, and what it means.
struct RowMark {
    QColor colour;
    QString meaning;
};
// The marks in the order the window's legend lists them.
QList<RowMark> rowMarks();

// The first row whose x the back pass has written by step (an x under way
// included), of a system of n unknowns; n + 1 when none.
std::int32_t firstWrittenX(const Step &step, std::int32_t n);

// The steps in words, made as they are shown: 32,131 eliminations at 254
// unknowns are never all put into words at once.
class StepListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setHistory(const StepHistory *history);
    // The lab's steps instead (null: none).
    void setLabSteps(const LabSteps *steps);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::string titleAt(int row) const;

    const StepHistory *history_ = nullptr;
    const LabSteps *lab_ = nullptr;
};

// The matrix after a step, as StringGrid1 would show it, with the back
// pass's solution column last; the changed row and the pivot marked.
class StepMatrixModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setMatrix(StepMatrix &&matrix, const StepMarks &marked, bool solution);
    const StepMatrix &matrix() const { return matrix_; }
    // The matrix after a step of the lab's, in its arithmetic's texts, the
    // coefficient columns headed by their unknowns when namedColumns.
    void setLabMatrix(LabMatrix &&matrix, const StepMarks &marked, bool namedColumns);
    const LabMatrix &labMatrix() const { return lab_; }
    bool showsLab() const noexcept { return showsLab_; }
    // The solution column leaves its cells above row empty: what they hold
    // is the right-hand side the back pass starts from, not yet an x.
    // Takes effect with the next setMatrix().
    void setWrittenFrom(std::int32_t row) { writtenFrom_ = row; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns(); }
    // Of the matrix shown, either kind.
    std::int32_t rows() const noexcept { return showsLab_ ? lab_.rows() : matrix_.rows; }
    std::int32_t columns() const noexcept {
        return showsLab_ ? (lab_.rows() == 0 ? 0 : lab_.cells.columns() + (lab_.solution ? 1 : 0)) : matrix_.columns;
    }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    StepMatrix matrix_;
    LabMatrix lab_;
    bool showsLab_ = false;
    bool namedColumns_ = false;
    StepMarks marks_;
    bool solution_ = false;
    std::int32_t writtenFrom_ = 1;
};

} // namespace gauss

#endif // GAUSS_UI_STEPMODELS_H
