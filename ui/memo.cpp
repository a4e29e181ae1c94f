#include "ui/memo.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace gauss {

void appendMemoLine(QPlainTextEdit &memo, const QString &line) {
    QTextDocument *document = memo.document();
    // A line break typed with Shift+Enter stays inside the block as a line separator.
    const QString lastLine = document->lastBlock().text();
    const bool atLineStart = lastLine.isEmpty() || lastLine.endsWith(QChar::LineSeparator);

    // Inserting at the end, never setPlainText(): the box may hold many thousands of lines.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(atLineStart ? line + QLatin1Char('\n') : QLatin1Char('\n') + line);
    memo.setTextCursor(cursor);
    memo.ensureCursorVisible();
}

} // namespace gauss

namespace gauss {

namespace {

// The memo's menu requests, from the mouse (its viewport) or the keyboard.
class MemoMenuExtension : public QObject {
public:
    MemoMenuExtension(QPlainTextEdit *memo, const QList<QAction *> &actions) : QObject(memo), memo_(memo), actions_(actions) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        auto *request = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = memo_->createStandardContextMenu(memo_->viewport()->mapFromGlobal(request->globalPos()));
        menu->addSeparator();
        menu->addActions(actions_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(request->globalPos());
        return true;
    }

private:
    QPlainTextEdit *memo_;
    QList<QAction *> actions_;
};

} // namespace

void addMemoMenuActions(QPlainTextEdit &memo, const QList<QAction *> &actions) {
    auto *extension = new MemoMenuExtension(&memo, actions);
    memo.installEventFilter(extension);
    memo.viewport()->installEventFilter(extension);
}

} // namespace gauss
