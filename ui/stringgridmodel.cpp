#include "ui/stringgridmodel.h"

#include "ui/utf8text.h"

#include <algorithm>
#include <new>

namespace gauss {

StringGridModel::StringGridModel(QObject *parent) : QAbstractTableModel(parent) {}

int StringGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : rows_;
}

int StringGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return cell(index.column(), index.row());
    default:
        return {};
    }
}

bool StringGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    setCell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid()) return f;
    f |= Qt::ItemNeverHasChildren;
    if (editable_) f |= Qt::ItemIsEditable;
    return f;
}

void StringGridModel::setColCount(int count) {
    count = std::max(count, 1);
    if (count == cols_) return;
    // The grid cannot take it: fail before anything changes, as an allocation would.
    if (count > kMaxCount) throw std::bad_alloc();
    if (count > cols_) {
        beginInsertColumns(QModelIndex(), cols_, count - 1);
        cols_ = count;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), count, cols_ - 1);
        cols_ = count;
        endRemoveColumns();
    }
}

void StringGridModel::setRowCount(int count) {
    count = std::max(count, 1);
    if (count == rows_) return;
    if (count > kMaxCount) throw std::bad_alloc();
    if (count > rows_) {
        beginInsertRows(QModelIndex(), rows_, count - 1);
        rows_ = count;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), count, rows_ - 1);
        rows_ = count;
        endRemoveRows();
    }
}

quint64 StringGridModel::key(int col, int row) {
    return (quint64(quint32(col)) << 32) | quint32(row);
}

const QString *StringGridModel::find(int col, int row) const {
    if (col < kDenseLimit && row < kDenseLimit) {
        if (std::size_t(row) >= dense_.size() || std::size_t(col) >= dense_[row].size()) return nullptr;
        return &dense_[row][col];
    }
    auto it = sparse_.constFind(key(col, row));
    return it == sparse_.cend() ? nullptr : &*it;
}

QString StringGridModel::cell(int col, int row) const {
    if (col < 0 || row < 0) return QString();
    const QString *text = find(col, row);
    return text ? *text : QString();
}

const QString &StringGridModel::cellText(int col, int row) const {
    static const QString empty;
    const QString *text = find(col, row);
    return text ? *text : empty;
}

std::span<const QString> StringGridModel::rowTexts(int row) const {
    if (row < 0 || std::size_t(row) >= dense_.size()) return {};
    return dense_[std::size_t(row)];
}

void StringGridModel::setRowTexts(int row, std::span<const std::string_view> texts) {
    if (row < 0) return;
    const int count = int(texts.size());
    int first = count, last = -1; // changed columns inside the counts
    for (int col = 0; col < count; ++col) {
        const std::string_view text = texts[std::size_t(col)];
        if (col < kDenseLimit && row < kDenseLimit) {
            if (std::size_t(row) >= dense_.size()) {
                if (text.empty()) continue;
                dense_.resize(row + 1);
            }
            std::vector<QString> &cells = dense_[row];
            if (std::size_t(col) >= cells.size()) {
                if (text.empty()) continue;
                cells.resize(col + 1);
            }
            if (!assignUtf8(cells[col], text)) continue;
        } else {
            const QString converted = QString::fromUtf8(text.data(), qsizetype(text.size()));
            const QString *old = find(col, row);
            if (old ? *old == converted : converted.isEmpty()) continue;
            if (converted.isEmpty()) sparse_.remove(key(col, row));
            else sparse_.insert(key(col, row), converted);
        }
        if (col < cols_ && row < rows_) {
            first = std::min(first, col);
            last = col;
        }
    }
    if (first <= last) emit dataChanged(index(row, first), index(row, last), {Qt::DisplayRole, Qt::EditRole});
}

void StringGridModel::setCell(int col, int row, const QString &text) {
    if (col < 0 || row < 0) return;
    const QString *old = find(col, row);
    // The editor stores every keystroke; an unchanged text must not bounce back to it.
    if (old ? *old == text : text.isEmpty()) return;
    if (col < kDenseLimit && row < kDenseLimit) {
        if (std::size_t(row) >= dense_.size()) dense_.resize(row + 1);
        std::vector<QString> &cells = dense_[row];
        if (std::size_t(col) >= cells.size()) cells.resize(col + 1);
        cells[col] = text;
    } else if (text.isEmpty()) {
        sparse_.remove(key(col, row));
    } else {
        sparse_.insert(key(col, row), text);
    }
    if (col < cols_ && row < rows_) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
}

std::vector<StringGridModel::CellText> StringGridModel::setCells(std::vector<CellText> cells) {
    std::vector<CellText> previous;
    previous.reserve(cells.size());
    int left = kMaxCount, top = kMaxCount, right = -1, bottom = -1;
    // Straight into the storage, as setCell stores, but with one repaint for
    // the block rather than one per cell.
    for (CellText &c : cells) {
        if (c.col < 0 || c.row < 0) continue;
        if (c.col < kDenseLimit && c.row < kDenseLimit) {
            if (std::size_t(c.row) >= dense_.size()) {
                if (c.text.isEmpty()) continue;
                dense_.resize(c.row + 1);
            }
            std::vector<QString> &row = dense_[c.row];
            if (std::size_t(c.col) >= row.size()) {
                if (c.text.isEmpty()) continue;
                row.resize(c.col + 1);
            }
            QString &stored = row[c.col];
            if (stored == c.text) continue;
            std::swap(stored, c.text); // c now holds the earlier text
        } else {
            const quint64 k = key(c.col, c.row);
            QString old = sparse_.value(k);
            if (old == c.text) continue;
            if (c.text.isEmpty()) sparse_.remove(k);
            else sparse_.insert(k, c.text);
            c.text = std::move(old);
        }
        left = std::min(left, c.col);
        top = std::min(top, c.row);
        right = std::max(right, c.col);
        bottom = std::max(bottom, c.row);
        previous.push_back(std::move(c));
    }
    right = std::min(right, cols_ - 1);
    bottom = std::min(bottom, rows_ - 1);
    if (left <= right && top <= bottom)
        emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole, Qt::EditRole});
    return previous;
}

} // namespace gauss
