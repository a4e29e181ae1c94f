// The texts behind a TStringGrid: stored by (column, row) whatever the counts.
#ifndef GAUSS_UI_STRINGGRIDMODEL_H
#define GAUSS_UI_STRINGGRIDMODEL_H

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <span>
#include <string_view>
#include <vector>

namespace gauss {

class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Largest column or row count; beyond it the view's pixel positions would overflow.
    static constexpr int kMaxCount = 1 << 20;

    explicit StringGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int colCount() const { return cols_; }
    // Below 1 is taken as 1; the same count emits nothing; texts are never touched.
    // Above kMaxCount throws std::bad_alloc and changes nothing.
    void setColCount(int count);
    void setRowCount(int count);

    // "" for a cell never written or for a negative column or row.
    QString cell(int col, int row) const;
    // Stores whatever the counts; ignores a negative column or row. Emits
    // dataChanged only for a changed text inside the counts.
    void setCell(int col, int row, const QString &text);

    // For the passes, which read and write whole rows. The stored text itself,
    // not a copy; "" for a cell never written; col and row from 0.
    const QString &cellText(int col, int row) const;
    // The stored texts of the row's first cells, as cellText gives them, in one
    // span: the cells after it hold "" unless they lie beyond the plain array.
    std::span<const QString> rowTexts(int row) const;
    // Stores UTF-8 texts into cells (0 .., row) as setCell would one by one,
    // into each cell's own storage where it has room, and emits dataChanged
    // once for the changed cells inside the counts.
    void setRowTexts(int row, std::span<const std::string_view> texts);

    struct CellText {
        int col;
        int row;
        QString text;
    };
    // Stores each text as setCell does, but emits one dataChanged for the
    // part of their bounding block inside the counts, however many cells.
    // Returns the earlier texts of the cells whose text changed, in order.
    std::vector<CellText> setCells(std::vector<CellText> cells);

    // Counts every change of any cell's text, shown or hidden: equal numbers
    // mean no cell changed in between.
    quint64 generation() const { return generation_; }

    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

signals:
    // Some cell's text changed, inside the counts or not; once per write call.
    void textsChanged();

private:
    static quint64 key(int col, int row);
    // Returns the stored text, or nullptr where none was ever stored.
    const QString *find(int col, int row) const;
    // Writes one cell by the storage rule; returns whether its text changed,
    // and if it did, counts the change in generation().
    template <class Assign>
    bool store(int col, int row, bool emptyText, Assign &&assign);
    template <class Assign>
    bool storeCell(int col, int row, bool emptyText, Assign &&assign);

    // The cells a system can use sit in rows of a plain array, which a whole
    // forward pass reads and writes without hashing; anything further out,
    // which only a direct call can reach, goes to the hash.
    static constexpr int kDenseLimit = 512;
    std::vector<std::vector<QString>> dense_; // [row][col], grown on demand
    QHash<quint64, QString> sparse_;          // empty texts are not kept
    int cols_ = 1;
    int rows_ = 1;
    quint64 generation_ = 0;
    bool editable_ = false;
};

} // namespace gauss

#endif // GAUSS_UI_STRINGGRIDMODEL_H
