#include "ui/stringgridmodel.h"

#include "ui/utf8text.h"

#include <algorithm>
#include <new>
#include <utility>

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

// The storage rule, in one place for every writer: cells a system can use
// live in the plain array, grown only to take a text that is not empty; the
// rest live in the hash, which keeps no empty text. assign(stored) puts the
// new text into the cell's stored text and returns whether it changed.
template <class Assign>
bool StringGridModel::store(int col, int row, bool emptyText, Assign &&assign) {
    if (!storeCell(col, row, emptyText, std::forward<Assign>(assign))) return false;
    ++generation_;
    return true;
}

template <class Assign>
bool StringGridModel::storeCell(int col, int row, bool emptyText, Assign &&assign) {
    if (col < kDenseLimit && row < kDenseLimit) {
        if (std::size_t(row) >= dense_.size()) {
            if (emptyText) return false; // never written: already ""
            dense_.resize(std::size_t(row) + 1);
        }
        std::vector<QString> &cells = dense_[std::size_t(row)];
        if (std::size_t(col) >= cells.size()) {
            if (emptyText) return false;
            cells.resize(std::size_t(col) + 1);
        }
        return assign(cells[std::size_t(col)]);
    }
    const quint64 k = key(col, row);
    const auto it = sparse_.find(k);
    if (it == sparse_.end()) {
        if (emptyText) return false;
        QString stored;
        if (!assign(stored)) return false;
        sparse_.insert(k, std::move(stored));
        return true;
    }
    if (!assign(*it)) return false;
    if (it->isEmpty()) sparse_.erase(it);
    return true;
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
    const quint64 before = generation_;
    int first = count, last = -1; // changed columns inside the counts
    // A pass writes a whole row, most often into a row never written: one
    // allocation for it rather than one at each doubling.
    if (row < kDenseLimit && std::any_of(texts.begin(), texts.end(), [](std::string_view t) { return !t.empty(); })) {
        if (std::size_t(row) >= dense_.size()) dense_.resize(std::size_t(row) + 1);
        dense_[std::size_t(row)].reserve(std::size_t(std::min(count, kDenseLimit)));
    }
    for (int col = 0; col < count; ++col) {
        const std::string_view text = texts[std::size_t(col)];
        if (!store(col, row, text.empty(), [text](QString &stored) { return assignUtf8(stored, text); })) continue;
        if (col < cols_ && row < rows_) {
            first = std::min(first, col);
            last = col;
        }
    }
    if (first <= last) emit dataChanged(index(row, first), index(row, last), {Qt::DisplayRole, Qt::EditRole});
    if (generation_ != before) emit textsChanged();
}

void StringGridModel::setCell(int col, int row, const QString &text) {
    if (col < 0 || row < 0) return;
    // The editor stores every keystroke; an unchanged text must not bounce back to it.
    const bool changed = store(col, row, text.isEmpty(), [&text](QString &stored) {
        if (stored == text) return false;
        stored = text;
        return true;
    });
    if (!changed) return;
    if (col < cols_ && row < rows_) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
    emit textsChanged();
}

std::vector<StringGridModel::CellText> StringGridModel::setCells(std::vector<CellText> cells) {
    std::vector<CellText> previous;
    previous.reserve(cells.size());
    int left = kMaxCount, top = kMaxCount, right = -1, bottom = -1;
    // Straight into the storage, as setCell stores, but with one repaint for
    // the block rather than one per cell.
    for (CellText &c : cells) {
        if (c.col < 0 || c.row < 0) continue;
        const bool changed = store(c.col, c.row, c.text.isEmpty(), [&c](QString &stored) {
            if (stored == c.text) return false;
            std::swap(stored, c.text); // c now holds the earlier text
            return true;
        });
        if (!changed) continue;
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
    if (!previous.empty()) emit textsChanged();
    return previous;
}

} // namespace gauss
