#include "ui/stringgrid.h"

#include "textio/blocktext.h"
#include "numbers/numtext.h"
#include "ui/stringgriddelegate.h"
#include "ui/stringgridmodel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QFocusEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace gauss {

namespace {

constexpr int kDragScrollMs = 60; // one cell per tick while a drag is held outside
// A longer text pasted into the editor goes in without the editor's undo.
constexpr qsizetype kLongestUndoablePaste = 64 * 1024;

// How far a planned block reaches, for the signals.
QSize reachOf(const PastePlan &plan) {
    const auto limit = [](std::int64_t n) { return int(std::min<std::int64_t>(n, std::numeric_limits<int>::max())); };
    return QSize(limit(plan.reachCols), limit(plan.reachRows));
}

// A key that types into the cell: printable text without Ctrl, Alt or Meta.
bool typesText(const QKeyEvent *event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).category() != QChar::Other_Control;
}

// Shift+F10, the keyboard's other way to a context menu: on X11 only the
// Menu key arrives as a menu request, Shift+F10 as a plain key.
bool requestsMenu(const QKeyEvent *event) {
    return event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

} // namespace

// What a paste changed, to put it back.
struct TStringGrid::PasteUndo {
    std::vector<StringGridModel::CellText> texts; // the earlier texts of the changed cells
    QPoint anchor;
    QPoint current;
    QRect selection; // (col, row) corners
    std::vector<std::function<void()>> more;
};

TStringGrid::TStringGrid(QWidget *parent)
    : QTableView(parent), model_(new StringGridModel(this)) {
    setModel(model_);
    auto *delegate = new StringGridDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &StringGridDelegate::editorCreated, this, &TStringGrid::adoptEditor);
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsMovable(false);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
    }
    horizontalHeader()->setDefaultSectionSize(kColPitch);
    verticalHeader()->setDefaultSectionSize(kRowPitch);
    // The delegate draws the lines, after each 64 x 24 cell, in a colour that follows the background.
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    // The editor opens by the grid's own rules in keyPressEvent and mousePressEvent.
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setDragDropMode(NoDragDrop);
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid scrolls when the thumb is released, not while it is dragged.
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);
    setSingleBorder(true);
    setCurrentCell(0, 0);
}

TStringGrid::~TStringGrid() = default;

QModelIndex TStringGrid::indexOf(int col, int row) const {
    return model_->index(row, col);
}

int TStringGrid::colCount() const {
    return model_->colCount();
}

int TStringGrid::rowCount() const {
    return model_->rowCount();
}

void TStringGrid::setColCount(int count) {
    count = std::max(count, 1);
    if (count == colCount()) return;
    const QPoint current = currentCell();
    if (current.x() >= count) closeOpenEditor();
    model_->setColCount(count);
    setCurrentCell(std::min(current.x(), count - 1), current.y());
}

void TStringGrid::setRowCount(int count) {
    count = std::max(count, 1);
    if (count == rowCount()) return;
    const QPoint current = currentCell();
    if (current.y() >= count) closeOpenEditor();
    model_->setRowCount(count);
    setCurrentCell(current.x(), std::min(current.y(), count - 1));
}

QString TStringGrid::cell(int col, int row) const {
    return model_->cell(col, row);
}

void TStringGrid::setCell(int col, int row, const QString &text) {
    model_->setCell(col, row, text);
}

void TStringGrid::setEditable(bool editable) {
    if (!editable) closeOpenEditor();
    model_->setEditable(editable);
    setAttribute(Qt::WA_InputMethodEnabled, editable);
    if (!editable) undo_.reset();
    viewport()->setAcceptDrops(offersPaste());
}

bool TStringGrid::isEditable() const {
    return model_->isEditable();
}

void TStringGrid::setSingleBorder(bool single) {
    if (single) {
        // WinPanel is the classic 2-pixel sunken edge, whatever the style.
        setFrameShape(QFrame::WinPanel);
        setFrameShadow(QFrame::Sunken);
    } else {
        setFrameShape(QFrame::NoFrame);
    }
}

bool TStringGrid::hasSingleBorder() const {
    return frameShape() == QFrame::WinPanel;
}

QPoint TStringGrid::currentCell() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? QPoint(current.column(), current.row()) : QPoint(0, 0);
}

void TStringGrid::setCurrentCell(int col, int row) {
    const QModelIndex index = indexOf(col, row);
    if (!index.isValid()) return;
    anchor_ = QPoint(col, row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QLineEdit *TStringGrid::editor() const {
    // An editor that Qt released on its own (its cell removed) is hidden before it is deleted.
    return editor_ && !editor_->isHidden() ? editor_.data() : nullptr;
}

void TStringGrid::moveCurrent(const QModelIndex &index, bool extend) {
    if (!index.isValid()) return;
    QItemSelectionModel *selection = selectionModel();
    if (extend) {
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(indexOf(anchor_.x(), anchor_.y()), index),
                          QItemSelectionModel::ClearAndSelect);
    } else {
        anchor_ = QPoint(index.column(), index.row());
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
}

void TStringGrid::closeOpenEditor() {
    if (QLineEdit *open = editor()) closeEditor(open, QAbstractItemDelegate::NoHint);
}

void TStringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor == editor_) editor_ = nullptr;
    // The closed editor lives on until deleted later; its focus-out while it
    // hides must not reach the grid as an editor to close a second time.
    if (editor) editor->removeEventFilter(this);
    QTableView::closeEditor(editor, hint);
}

bool TStringGrid::openEditor(EditStart start, QPoint viewportPos) {
    if (!isEditable() || editor()) return false;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return false;
    scrollTo(current);
    if (!edit(current, AllEditTriggers, nullptr) || !editor_) return false;
    QLineEdit *open = editor_;
    switch (start) {
    case EditStart::SelectAll:
        open->selectAll();
        break;
    case EditStart::CaretAtEnd:
        open->deselect();
        open->end(false);
        break;
    case EditStart::CaretAtPoint:
        open->deselect();
        open->setCursorPosition(open->cursorPositionAt(open->mapFrom(viewport(), viewportPos)));
        break;
    }
    return true;
}

void TStringGrid::adoptEditor(QLineEdit *editor, const QModelIndex &index) {
    // A screen reader announces the field being typed into as its grid.
    editor->setAccessibleName(accessibleName());
    // The cell follows the editor keystroke by keystroke, so a click on a button
    // elsewhere reads what is shown, whether or not the editor has closed.
    const int col = index.column();
    const int row = index.row();
    connect(editor, &QLineEdit::textChanged, this,
            [this, col, row](const QString &text) { storeTyped(col, row, text); });
    // Past the paste limit a text is refused, not taken slowly: typing stops there too.
    if (offersPaste())
        editor->setMaxLength(int(std::min<qsizetype>(pasteLimits_.longestCell, std::numeric_limits<int>::max())));
    editor->installEventFilter(this);
    editor_ = editor;
}

bool TStringGrid::eventFilter(QObject *watched, QEvent *event) {
    // The grid filters only the editors it adopted.
    if (auto *editor = qobject_cast<QLineEdit *>(watched)) return handleEditorEvent(editor, event);
    return QTableView::eventFilter(watched, event);
}

bool TStringGrid::handleEditorEvent(QLineEdit *editor, QEvent *event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Escape belongs to the editor, which ignores it: no window shortcut may take it.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) return pasteFromEditor(editor);
        if (requestsMenu(key)) {
            const QPoint caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, caret, editor->mapToGlobal(caret));
            QCoreApplication::sendEvent(editor, &request);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Escape:
            // Neither closes nor restores: the cell already holds what was typed.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            keyPressEvent(key);
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            // The line edit knows no Ctrl+Home or Ctrl+End; in a one-line text they mean Home and End.
            if ((key->modifiers() & ~Qt::ShiftModifier & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
            if (key->key() == Qt::Key_Home) editor->home(key->modifiers() & Qt::ShiftModifier);
            else editor->end(key->modifiers() & Qt::ShiftModifier);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
            // The editor follows the grid in the focus chain, so Shift+Tab from the
            // editor itself would only land on the grid: leave from the grid instead.
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        default:
            return false;
        }
    }
    case QEvent::ContextMenu:
        if (!offersPaste()) return false;
        showEditorMenu(editor, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening the editor's context menu keeps editing open.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (w == editor) return false;
        }
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return false;
    }
    default:
        return false;
    }
}

void TStringGrid::keyPressEvent(QKeyEvent *event) {
    if (requestsMenu(event)) {
        // Where the menu opens, and what it holds, is decided as for the Menu key.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), mapToGlobal(QPoint(0, 0)));
        QCoreApplication::sendEvent(this, &request);
        event->accept();
        return;
    }
    if (keepCaretKeyInEditor(event) || moveByKey(event) || editByKey(event) || runShortcutKey(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

bool TStringGrid::keepCaretKeyInEditor(const QKeyEvent *event) {
    // A caret key the editor passed on (at either end of its text) still belongs to the text.
    if (!editor() || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) return false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool TStringGrid::moveByKey(const QKeyEvent *event) {
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_Left: action = MoveLeft; break;
    case Qt::Key_Right: action = MoveRight; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    default: return false;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    moveCurrent(moveCursor(action, modifiers), modifiers & Qt::ShiftModifier);
    // These keys bring the current cell back into view even where it stays
    // put, for instance after the scroll bar moved it out.
    if (action == MoveHome || action == MoveEnd || action == MovePageUp || action == MovePageDown)
        scrollTo(currentIndex());
    return true;
}

bool TStringGrid::editByKey(QKeyEvent *event) {
    // Not editable: typing does nothing, and no jumping to a cell by its first letters.
    if (!isEditable()) return typesText(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openEditor(EditStart::SelectAll);
        return true;
    case Qt::Key_F2:
        openEditor(EditStart::CaretAtEnd);
        return true;
    default:
        break;
    }
    if (event->key() != Qt::Key_Backspace && !typesText(event)) return false;
    // The whole text is selected, so the key replaces it (or Backspace empties it).
    if (openEditor(EditStart::SelectAll)) QCoreApplication::sendEvent(editor_, event);
    return true;
}

bool TStringGrid::runShortcutKey(const QKeyEvent *event) {
    // Paste and its undo only where the grid takes pastes, and not while the
    // editor is open: there the keys are the line edit's own.
    const struct {
        QKeySequence::StandardKey key;
        bool pastes;
        void (TStringGrid::*run)();
    } shortcuts[] = {
        {QKeySequence::Copy, false, &TStringGrid::copy},
        {QKeySequence::SelectAll, false, &TStringGrid::selectAll},
        {QKeySequence::Paste, true, &TStringGrid::paste},
        {QKeySequence::Undo, true, &TStringGrid::undoPaste},
    };
    const bool pasting = offersPaste() && !editor();
    for (const auto &shortcut : shortcuts) {
        if ((pasting || !shortcut.pastes) && event->matches(shortcut.key)) {
            (this->*shortcut.run)();
            return true;
        }
    }
    return false;
}

namespace {

QRect selectedBlock(const QItemSelectionModel *selection, QPoint current) {
    QRect block(current, QSize(1, 1));
    for (const QItemSelectionRange &range : selection->selection())
        block |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    return block;
}

} // namespace

QString TStringGrid::selectedText() const {
    const QRect block = selectedBlock(selectionModel(), currentCell());
    QStringList lines;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        QStringList cells;
        for (int col = block.left(); col <= block.right(); ++col) cells << cell(col, row);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void TStringGrid::inputMethodEvent(QInputMethodEvent *event) {
    if (isEditable() && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
        if (openEditor(EditStart::SelectAll)) QCoreApplication::sendEvent(editor_, event);
        event->accept();
        return;
    }
    event->ignore();
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
    event->accept();
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (event->button() == Qt::RightButton) {
        // The menu works on the cell clicked, unless it lies in the selected block.
        if (index.isValid() && !selectionModel()->isSelected(index)) moveCurrent(index, false);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (!index.isValid()) return; // beyond the last column or row
    if (isEditable()) {
        // Blocks are selected from the keyboard only; a click on the current cell edits it.
        if (index == currentIndex()) openEditor(EditStart::CaretAtPoint, pos);
        else moveCurrent(index, false);
        return;
    }
    moveCurrent(index, event->modifiers() & Qt::ShiftModifier);
    dragging_ = true;
    dragPos_ = pos;
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    mousePressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    dragPos_ = event->position().toPoint();
    dragSelectTo(dragPos_);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    dragScroll_.stop();
}

void TStringGrid::timerEvent(QTimerEvent *event) {
    if (event->timerId() != dragScroll_.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    if (dragging_ && (QApplication::mouseButtons() & Qt::LeftButton)) {
        dragSelectTo(dragPos_);
    } else {
        dragging_ = false;
        dragScroll_.stop();
    }
}

void TStringGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    alignToWholeCells();
}

void TStringGrid::updateGeometries() {
    QTableView::updateGeometries();
    alignToWholeCells();
}

// At the end of its range Qt aligns the last cell with the right (bottom) edge,
// measured on the hidden heading, whose size is stale. The grid always starts
// its view at a whole cell instead, leaving the rest of the last page blank.
void TStringGrid::alignToWholeCells() {
    bool moved = false;
    for (auto [header, bar] : {std::pair{horizontalHeader(), horizontalScrollBar()},
                               std::pair{verticalHeader(), verticalScrollBar()}}) {
        const int first = std::min(bar->value(), header->count() - 1);
        const int offset = first > 0 ? header->sectionPosition(first) : 0;
        if (header->offset() != offset) {
            header->setOffset(offset);
            moved = true;
        }
    }
    if (moved) {
        viewport()->update();
        updateEditorGeometries();
    }
}

void TStringGrid::dragSelectTo(QPoint viewportPos) {
    const QRect area = viewport()->rect();
    const int x = std::clamp(viewportPos.x(), area.left(), area.right());
    const int y = std::clamp(viewportPos.y(), area.top(), area.bottom());
    int col = columnAt(x);
    int row = rowAt(y);
    if (col < 0) col = colCount() - 1;
    if (row < 0) row = rowCount() - 1;
    // Held outside, the block grows one cell per tick towards the mouse, scrolling as it goes.
    if (viewportPos.x() > area.right()) col = std::min(col + 1, colCount() - 1);
    else if (viewportPos.x() < area.left()) col = std::max(col - 1, 0);
    if (viewportPos.y() > area.bottom()) row = std::min(row + 1, rowCount() - 1);
    else if (viewportPos.y() < area.top()) row = std::max(row - 1, 0);
    moveCurrent(indexOf(col, row), true);
    if (area.contains(viewportPos)) dragScroll_.stop();
    else if (!dragScroll_.isActive()) dragScroll_.start(kDragScrollMs, this);
}

void TStringGrid::storeTyped(int col, int row, const QString &text) {
    if (text != model_->cell(col, row)) undo_.reset();
    setCell(col, row, text);
}

void TStringGrid::copy() {
    QGuiApplication::clipboard()->setText(selectedText());
}

void TStringGrid::paste() {
    pasteText(QGuiApplication::clipboard()->text());
}

void TStringGrid::selectAll() {
    const QModelIndex last = indexOf(colCount() - 1, rowCount() - 1);
    anchor_ = QPoint(0, 0);
    selectionModel()->select(QItemSelection(indexOf(0, 0), last), QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::setPasteLimits(const PasteLimits &limits) {
    pasteLimits_ = limits;
    viewport()->setAcceptDrops(offersPaste());
}

bool TStringGrid::offersPaste() const {
    return isEditable() && pasteLimits_.cols > 0 && pasteLimits_.rows > 0;
}

bool TStringGrid::pasteText(const QString &text) {
    return pasteText(text, currentCell());
}

bool TStringGrid::pasteText(const QString &text, QPoint at) {
    if (!offersPaste() || !indexOf(at.x(), at.y()).isValid()) return false;
    // Before anything else costs a pass over the text.
    if (text.size() > pasteLimits_.longestText) {
        emit pasteRefused(PasteRefusal::TextTooLong, QSize(), pasteSource_);
        return false;
    }

    // Every check comes before anything is stored, and none costs more than a
    // pass over the text: a refused megabyte must not keep the user waiting.
    const QByteArray utf8 = text.toUtf8();
    return carryOut(planPaste(std::string_view(utf8.constData(), std::size_t(utf8.size())), at.x(), at.y(),
                              pasteLimits_, decimalSeparator()),
                    at);
}

bool TStringGrid::pasteCells(std::vector<std::vector<std::string_view>> rows, QPoint at) {
    if (!offersPaste() || !indexOf(at.x(), at.y()).isValid()) return false;
    return carryOut(planCells(std::move(rows), at.x(), at.y(), pasteLimits_), at);
}

bool TStringGrid::carryOut(const PastePlan &plan, QPoint at) {
    if (plan.refusal != PasteRefusal::None) {
        emit pasteRefused(plan.refusal, reachOf(plan), pasteSource_);
        return false;
    }

    closeOpenEditor();
    std::vector<StringGridModel::CellText> texts;
    texts.reserve(std::size_t(plan.cols * plan.rows));
    for (int r = 0; r < int(plan.rows); ++r) {
        for (int c = 0; c < int(plan.cols); ++c) {
            const std::string_view t = plan.cell(c, r);
            texts.push_back({at.x() + c, at.y() + r, QString::fromUtf8(t.data(), qsizetype(t.size()))});
        }
    }

    auto undo = std::make_unique<PasteUndo>();
    undo->anchor = anchor_;
    undo->current = currentCell();
    undo->selection = selectedBlock(selectionModel(), undo->current);
    undo->texts = model_->setCells(std::move(texts));
    undo_ = std::move(undo);

    // The block becomes the selection, as far as the counts show it, with the
    // current cell at its top-left.
    const QSize reach = reachOf(plan);
    const QPoint end(std::min(reach.width(), colCount()) - 1, std::min(reach.height(), rowCount()) - 1);
    anchor_ = end;
    selectionModel()->setCurrentIndex(indexOf(at.x(), at.y()), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(indexOf(at.x(), at.y()), indexOf(end.x(), end.y())),
                             QItemSelectionModel::ClearAndSelect);
    if (reach.width() > colCount() || reach.height() > rowCount()) emit pasteReachesBeyond(reach);
    if (plan.changedMark != 0)
        emit pasteChangedDecimalMark(QLatin1Char(plan.changedMark), QLatin1Char(decimalSeparator()), pasteSource_);
    return true;
}

bool TStringGrid::pasteFromEditor(QLineEdit *editor) {
    if (!offersPaste()) return false;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.size() > pasteLimits_.longestText) {
        emit pasteRefused(PasteRefusal::TextTooLong, QSize(), PasteSource::Clipboard);
        return true;
    }
    const QByteArray utf8 = text.toUtf8();
    const QPoint at = currentCell();
    const PastePlan plan = planPaste(std::string_view(utf8.constData(), std::size_t(utf8.size())), at.x(), at.y(),
                                     pasteLimits_, decimalSeparator());
    if (plan.cols * plan.rows > 1 || plan.headerSkipped) {
        // A block (a header above one cell is one too): the editor closes,
        // keeping what was typed, and the block lands at its cell.
        if (plan.refusal != PasteRefusal::None) {
            emit pasteRefused(plan.refusal, reachOf(plan), PasteSource::Clipboard);
            return true;
        }
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        pasteText(text, at);
        return true;
    }
    // One cell or none: the editor's own paste, unless the cell would grow
    // past its limit; a U+2212 sign reads as '-' and a number takes the mark
    // in use, as in a block.
    const bool changed = !plan.ownTexts.empty() && !plan.rowCells.empty() && !plan.rowCells.front().empty();
    const QString pasted =
        changed ? QString::fromUtf8(plan.cell(0, 0).data(), qsizetype(plan.cell(0, 0).size())) : text;
    const qsizetype length = editor->text().size() - editor->selectedText().size() + pasted.size();
    if (length > pasteLimits_.longestCell) {
        emit pasteRefused(PasteRefusal::CellTooLong, QSize(at.x() + 1, at.y() + 1), PasteSource::Clipboard);
        return true;
    }
    if (pasted.size() > kLongestUndoablePaste) {
        // The line edit keeps an undo step per character pasted: a megabyte
        // would cost a second and tens of megabytes. Inserted at once instead,
        // which its undo does not reach.
        const int start = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
        QString joined = editor->text();
        joined.replace(start, editor->selectedText().size(), pasted);
        editor->setText(joined);
        editor->setCursorPosition(int(start + pasted.size()));
    } else if (changed) {
        editor->insert(pasted); // as the editor's paste does, undo included
    } else {
        return false;
    }
    if (plan.changedMark != 0)
        emit pasteChangedDecimalMark(QLatin1Char(plan.changedMark), QLatin1Char(decimalSeparator()),
                                     PasteSource::Clipboard);
    return true;
}

void TStringGrid::showEditorMenu(QLineEdit *editor, QPoint globalPos) {
    // The editor's own menu, its paste by the rules of Ctrl+V.
    QMenu *menu = editor->createStandardContextMenu();
    // Qt names the action from 6.5 on; before, only its text ends with the paste key.
    const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction *action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().endsWith(pasteKey)) continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, editor, [this, editor = QPointer<QLineEdit>(editor)] {
            if (editor && !pasteFromEditor(editor)) editor->paste();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void TStringGrid::addToPasteUndo(std::function<void()> restore) {
    if (undo_) undo_->more.push_back(std::move(restore));
}

void TStringGrid::undoPaste() {
    if (!undo_) return;
    closeOpenEditor();
    const std::unique_ptr<PasteUndo> undo = std::move(undo_);
    model_->setCells(std::move(undo->texts));
    // What was added runs first: it may give the grid its earlier counts back.
    for (const std::function<void()> &restore : undo->more) restore();
    // A size command since the paste may have cut the block: what is left of it.
    const QRect inside(0, 0, colCount(), rowCount());
    const QRect selection = undo->selection & inside;
    if (inside.contains(undo->current) && !selection.isEmpty()) {
        anchor_ = undo->anchor;
        selectionModel()->setCurrentIndex(indexOf(undo->current.x(), undo->current.y()), QItemSelectionModel::NoUpdate);
        selectionModel()->select(QItemSelection(indexOf(selection.left(), selection.top()),
                                                indexOf(selection.right(), selection.bottom())),
                                 QItemSelectionModel::ClearAndSelect);
    }
}

QMenu *TStringGrid::createContextMenu() {
    auto *menu = new QMenu(this);
    const auto add = [menu](const char *name, const char *icon, const QString &text, QKeySequence::StandardKey key) {
        QAction *action = menu->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setShortcutVisibleInContextMenu(true);
        return action;
    };
    connect(add("copyAction", "edit-copy", QStringLiteral("Копировать"), QKeySequence::Copy), &QAction::triggered,
            this, &TStringGrid::copy);
    if (offersPaste()) {
        connect(add("pasteAction", "edit-paste", QStringLiteral("Вставить"), QKeySequence::Paste),
                &QAction::triggered, this, &TStringGrid::paste);
        QAction *undo = add("undoPasteAction", "edit-undo", QStringLiteral("Отменить вставку"), QKeySequence::Undo);
        undo->setEnabled(canUndoPaste());
        connect(undo, &QAction::triggered, this, &TStringGrid::undoPaste);
    }
    menu->addSeparator();
    connect(add("selectAllAction", "edit-select-all", QStringLiteral("Выделить всё"), QKeySequence::SelectAll),
            &QAction::triggered, this, &TStringGrid::selectAll);
    bool separated = false;
    for (const QPointer<QAction> &action : std::as_const(contextActions_)) {
        if (!action) continue;
        if (!std::exchange(separated, true)) menu->addSeparator();
        menu->addAction(action);
    }
    return menu;
}

void TStringGrid::addContextAction(QAction *action) {
    contextActions_.append(action);
}

void TStringGrid::contextMenuEvent(QContextMenuEvent *event) {
    closeOpenEditor();
    QPoint pos = event->globalPos();
    // From the keyboard the menu opens at the current cell.
    if (event->reason() != QContextMenuEvent::Mouse) {
        const QRect cellRect = visualRect(currentIndex()).intersected(viewport()->rect());
        pos = viewport()->mapToGlobal(cellRect.isEmpty() ? QPoint(0, 0) : cellRect.center());
    }
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(pos);
    event->accept();
}

std::optional<QString> TStringGrid::droppedFile(const QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    return urls.front().toLocalFile();
}

bool TStringGrid::offersDropOf(const QDropEvent *event) const {
    // A file manager's drag carries the file's name as text too: a file is taken as a file.
    const bool carries = droppedFile(event) || (event->mimeData()->hasText() && !event->mimeData()->hasUrls());
    return offersPaste() && carries && (event->possibleActions() & Qt::CopyAction);
}

bool TStringGrid::acceptsDrop(QDropEvent *event) const {
    return offersDropOf(event) && indexAt(event->position().toPoint()).isValid();
}

namespace {

// Takes a drag that may drop here as a copy, never a move: the program the
// text came from keeps it. Any other drag is left to go on.
void answerDrag(QDropEvent *event, bool takes) {
    if (takes) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace

void TStringGrid::dragEnterEvent(QDragEnterEvent *event) {
    // Entering over the space beyond the last cell still lets the drag move on to a cell.
    answerDrag(event, offersDropOf(event));
}

void TStringGrid::dragMoveEvent(QDragMoveEvent *event) { answerDrag(event, acceptsDrop(event)); }

void TStringGrid::dropEvent(QDropEvent *event) {
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    closeOpenEditor();
    if (const std::optional<QString> file = droppedFile(event)) {
        emit fileDropped(*file);
        return;
    }
    moveCurrent(indexAt(event->position().toPoint()), false);
    // Under X11 the text is fetched only now, from the program it is dragged
    // from. One that does not hand it over leaves it empty, after Qt's wait
    // of 5 s: a Qt program puts all of it in one request, which the X server
    // refuses past its request limit (16 MiB by default).
    const QString text = event->mimeData()->text();
    if (text.isEmpty()) {
        emit dropBroughtNoText();
        return;
    }
    pasteSource_ = PasteSource::Drop;
    const auto back = qScopeGuard([this] { pasteSource_ = PasteSource::Clipboard; });
    pasteText(text);
}

} // namespace gauss
