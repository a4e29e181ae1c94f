// How the string grid paints its cells and makes its in-place editor.
#ifndef GAUSS_UI_STRINGGRIDDELEGATE_H
#define GAUSS_UI_STRINGGRIDDELEGATE_H

#include <QStyledItemDelegate>

class QLineEdit;

namespace gauss {

// Paints cells by the grid's own rules and makes the one-line in-place editor.
// The view the editor is made for handles its keys and focus: the delegate
// takes none of the editor's events.
class StringGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit StringGridDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // A text the cell cuts off shows whole as a hint; else the grid's own hint.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

signals:
    // Emitted by createEditor() before it returns editor, made for the cell at index.
    void editorCreated(QLineEdit *editor, const QModelIndex &index) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

} // namespace gauss

#endif // GAUSS_UI_STRINGGRIDDELEGATE_H
