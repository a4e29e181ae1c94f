#include "ui/stringgridmodel.h"

#include "solver/shortload.h"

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

// The storage rule, in one place for every writer: cells a system can use
// live in the plain array, grown only to take a text that is not empty; the
// rest live in the hash, which keeps no empty text. assign(stored) puts the
// new text into the cell's stored text and returns whether it changed.
template <class Assign>
bool StringGridModel::store(int col, int row, bool emptyText, Assign &&assign) {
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

namespace {

// Whether stored, as long as the ASCII text in narrow (1 to 32 characters),
// holds the same characters: all compared at once.
bool holdsShortAscii(const QString &stored, const ShortBytes<2> &narrow, qsizetype length) {
    const auto old = loadShort<4>(stored.constData(), 2 * std::size_t(length));
    const __m128i zero = _mm_setzero_si128();
    const auto sameLanes = [&](int part, __m128i widened) {
        return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(old.part[part], widened)))) << (16 * part);
    };
    const std::uint64_t same = sameLanes(0, _mm_unpacklo_epi8(narrow.part[0], zero)) |
                               sameLanes(1, _mm_unpackhi_epi8(narrow.part[0], zero)) |
                               sameLanes(2, _mm_unpacklo_epi8(narrow.part[1], zero)) |
                               sameLanes(3, _mm_unpackhi_epi8(narrow.part[1], zero));
    // Two bits a character: the bits below 2 * length, or all 64 at 32 characters.
    return (~same & (~std::uint64_t{0} >> (64 - 2 * length))) == 0;
}

// Stores text into target unless it already holds it; returns whether it changed.
// ASCII goes straight into target's own storage when that is unshared and
// large enough, so a grid rewritten with texts of the same lengths allocates nothing.
bool assignUtf8(QString &target, std::string_view text) {
    const auto length = qsizetype(text.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const bool sameLength = target.size() == length;
    bool ascii, same;
    if (std::size_t(length) - 1 < 32) {
        // Most cells of a repeated pass already hold their text: a text of up to
        // 32 characters is checked and compared in a few registers.
        const auto narrow = loadShort<2>(bytes, std::size_t(length));
        const std::uint64_t high = unsigned(_mm_movemask_epi8(narrow.part[0])) |
                                   unsigned(_mm_movemask_epi8(narrow.part[1])) << 16;
        ascii = (high & (~std::uint64_t{0} >> (64 - length))) == 0;
        same = ascii && sameLength && holdsShortAscii(target, narrow, length);
    } else {
        // Loops without early exits, so that the compiler can run them 16 bytes at a time.
        unsigned char high = 0;
        for (qsizetype i = 0; i < length; ++i) high |= bytes[i];
        ascii = high < 0x80;
        char16_t differ = 0;
        if (ascii && sameLength) {
            const char16_t *old = reinterpret_cast<const char16_t *>(target.constData());
            for (qsizetype i = 0; i < length; ++i) differ |= old[i] ^ bytes[i];
        }
        same = ascii && sameLength && differ == 0;
    }
    if (same) return false;
    if (!ascii) {
        QString converted = QString::fromUtf8(text.data(), length);
        if (converted == target) return false;
        target = std::move(converted);
        return true;
    }
    if (!target.isDetached() || target.capacity() < length) target = QString(length, Qt::Uninitialized);
    else target.resize(length);
    char16_t *out = reinterpret_cast<char16_t *>(target.data());
    for (qsizetype i = 0; i < length; ++i) out[i] = bytes[i];
    return true;
}

} // namespace

void StringGridModel::setRowTexts(int row, std::span<const std::string_view> texts) {
    if (row < 0) return;
    const int count = int(texts.size());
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
}

void StringGridModel::setCell(int col, int row, const QString &text) {
    if (col < 0 || row < 0) return;
    // The editor stores every keystroke; an unchanged text must not bounce back to it.
    const bool changed = store(col, row, text.isEmpty(), [&text](QString &stored) {
        if (stored == text) return false;
        stored = text;
        return true;
    });
    if (changed && col < cols_ && row < rows_) {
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
    return previous;
}

} // namespace gauss
