// The window's string grid: texts addressed column first, 64 x 24 pixel cells
// each followed by a 1-pixel line, no headings, block selection, and in-place
// editing when editable.
#ifndef GAUSS_UI_STRINGGRID_H
#define GAUSS_UI_STRINGGRID_H

#include "textio/pasteblock.h"

#include <QBasicTimer>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;

namespace gauss {

class StringGridModel;

// Where a paste's text came from, for what a refusal says of it. A file's
// text is pasted as the clipboard's is; its opener speaks of the file.
enum class PasteSource { Clipboard, Drop };

class TStringGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int kColWidth = 64;  // the cell alone, without its line
    static constexpr int kRowHeight = 24;
    static constexpr int kLineWidth = 1;  // after every column and every row
    // A column (row) of the view: its cell, then its line. visualRect() spans this.
    static constexpr int kColPitch = kColWidth + kLineWidth;
    static constexpr int kRowPitch = kRowHeight + kLineWidth;

    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    // Counts start at 1. A count below 1 is taken as 1; the same count changes
    // nothing. Texts stay stored outside the counts; a current cell left outside
    // moves to the last column or row, and the selection shrinks to the current
    // cell. A count above StringGridModel::kMaxCount throws std::bad_alloc and
    // changes nothing.
    int colCount() const;
    void setColCount(int count);
    int rowCount() const;
    void setRowCount(int count);

    // Any col, row >= 0, inside or outside the counts; "" if never written.
    // While the editor is open, what it shows.
    QString cell(int col, int row) const;
    // The cells' storage, for reading and writing whole rows in one sweep.
    StringGridModel &cells() const { return *model_; }
    // Stores whatever the counts and repaints the cell if it is in view.
    void setCell(int col, int row, const QString &text);

    // Editable: printable keys, Backspace, Enter, F2 and a click on the current
    // cell open the in-place editor. Not editable: there is no editor at all.
    void setEditable(bool editable);
    bool isEditable() const;

    // true: the sunken 3-D edge, 2 px on each side (the default); false: no border.
    void setSingleBorder(bool single);
    bool hasSingleBorder() const;

    QPoint currentCell() const; // (col, row)
    // Makes (col, row) current and the only selected cell; ignored outside the counts.
    void setCurrentCell(int col, int row);

    // The open in-place editor, or nullptr.
    QLineEdit *editor() const;

    // The selected block as text, cells separated by tabs and rows by line
    // breaks: what Ctrl+C puts on the clipboard.
    QString selectedText() const;

    // The largest block a paste may fill, counted from column and row 0, and
    // the longest text a cell takes from a paste or its editor. An editable
    // grid with limits offers paste, undo of a paste and drops of text.
    void setPasteLimits(const PasteLimits &limits);
    const PasteLimits &pasteLimits() const { return pasteLimits_; }
    bool offersPaste() const;

    // Pastes text as a block whose top-left cell is the current cell (or at):
    // rows at line breaks, cells at tabs, semicolons or runs of blanks, texts
    // as they are, a short row's missing cells emptied. Cells outside the
    // counts are stored too; the block, clipped to the counts, becomes the
    // selection and at the current cell. Returns false and changes nothing
    // when refused or when the grid offers no paste.
    bool pasteText(const QString &text);
    bool pasteText(const QString &text, QPoint at);
    // The same for rows already split into cells, each text as it is to land.
    bool pasteCells(std::vector<std::vector<std::string_view>> rows, QPoint at);
    bool canUndoPaste() const { return bool(undo_); }
    // Restores the cells, whatever was added with addToPasteUndo() and then
    // the selection as they were before the last paste. One level.
    void undoPaste();
    // Right after a paste (while pasteReachesBeyond is being handled, or once
    // pasteText has returned true): restore is run on undo.
    void addToPasteUndo(std::function<void()> restore);

    // The grid's own menu: copy, paste and its undo where offered, select all,
    // then the actions added here. The caller owns the menu, not the actions.
    QMenu *createContextMenu();
    void addContextAction(QAction *action);

public slots:
    void copy();
    void paste(); // the clipboard's text
    void selectAll() override;

signals:
    // A pasted block reaches past the column or row count; reach counts its
    // columns and rows from column and row 0.
    void pasteReachesBeyond(QSize reach);
    // reach: as far as the block would have reached, counted from column and row 0.
    void pasteRefused(gauss::PasteRefusal why, QSize reach, gauss::PasteSource source);
    // A paste's numbers were written with the decimal mark from alone, and
    // went in with to, the one in use.
    void pasteChangedDecimalMark(QChar from, QChar to, gauss::PasteSource source);
    // A drag that offered text dropped none: the program it came from did
    // not hand it over.
    void dropBroughtNoText();
    // A file from a file manager was dropped onto a cell; the grid does not read it.
    void fileDropped(const QString &path);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    enum class EditStart { SelectAll, CaretAtEnd, CaretAtPoint };

    // The one place where (col, row) turns into Qt's (row, column).
    QModelIndex indexOf(int col, int row) const;
    void moveCurrent(const QModelIndex &index, bool extend);
    void closeOpenEditor();
    bool openEditor(EditStart start, QPoint viewportPos = QPoint());
    // Takes on a new editor from the delegate: its keystrokes, events and accessible name.
    void adoptEditor(QLineEdit *editor, const QModelIndex &index);
    // Key and focus events of the open editor; true when consumed.
    bool handleEditorEvent(QLineEdit *editor, QEvent *event);
    // Ctrl+V in the editor: true when the grid took the paste (a block of
    // several cells, or a refusal); false leaves it to the editor.
    bool pasteFromEditor(QLineEdit *editor);
    void showEditorMenu(QLineEdit *editor, QPoint globalPos);
    // The parts of keyPressEvent; each returns whether it took the key.
    bool keepCaretKeyInEditor(const QKeyEvent *event);
    bool moveByKey(const QKeyEvent *event);
    bool editByKey(QKeyEvent *event);
    bool runShortcutKey(const QKeyEvent *event);
    void dragSelectTo(QPoint viewportPos);
    void alignToWholeCells();
    // The editor stores a keystroke: typing ends the chance to undo a paste.
    void storeTyped(int col, int row, const QString &text);
    // Text that may be dropped here, as a copy; acceptsDrop adds: onto a cell.
    bool offersDropOf(const QDropEvent *event) const;
    bool acceptsDrop(QDropEvent *event) const;
    // The local file a drop carries, if it carries exactly one.
    static std::optional<QString> droppedFile(const QDropEvent *event);

    // Stores a planned block at at with its undo, or reports its refusal.
    bool carryOut(const PastePlan &plan, QPoint at);

    struct PasteUndo;

    StringGridModel *model_;
    QPointer<QLineEdit> editor_;
    QPoint anchor_;            // the fixed corner of the selected block
    bool dragging_ = false;    // a left-button drag is selecting a block
    QPoint dragPos_;           // last mouse position of that drag, viewport coordinates
    QBasicTimer dragScroll_;   // keeps extending while the mouse is held outside
    PasteLimits pasteLimits_;  // no columns or rows: no paste
    PasteSource pasteSource_ = PasteSource::Clipboard; // of the paste under way
    QList<QPointer<QAction>> contextActions_;
    std::unique_ptr<PasteUndo> undo_;
};

} // namespace gauss

#endif // GAUSS_UI_STRINGGRID_H
