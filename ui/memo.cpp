/*
 * Adds lines to the end of a plain text box and shows a hint for a line its view cuts off. The two
 * jobs share no state: appending edits the document through a cursor and then moves the box's
 * caret, while the hint comes from an event filter on the viewport that answers a tooltip event
 * only over a cut line and lets the others go on to the box.
 */
#include "ui/memo.h"

#include "ui/shorttext.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

namespace gauss {

namespace {

class CutLineHints : public QObject {
public:
    // The box is also the QObject parent, so it deletes the filter and memo_ stays valid as long
    // as the filter can be called.
    explicit CutLineHints(QPlainTextEdit &memo) : QObject(&memo), memo_(memo) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ToolTip || watched != memo_.viewport()) return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QTextCursor at = memo_.cursorForPosition(help->pos());
        const QTextBlock block = at.block();
        const QTextLayout *layout = block.layout();
        if (!layout) return false;
        const QTextLine line = layout->lineForTextPosition(at.positionInBlock());
        if (!line.isValid()) return false;
        QTextCursor start(block);
        start.setPosition(block.position() + line.textStart());
        // cursorRect() gives viewport coordinates, so the left edge goes negative once the view is
        // scrolled right.
        const QRect startRect = memo_.cursorRect(start);
        const QRect shown(startRect.left(), startRect.top(), qCeil(line.naturalTextWidth()), startRect.height());
        // Below the last line, or a line the view holds whole: the box's own hint.
        if (help->pos().y() < shown.top() || help->pos().y() > shown.bottom()) return false;
        // With a viewport 300 wide, a line starting at 4 and 500 wide ends at 503 and counts as
        // cut.
        if (shown.left() >= 0 && shown.right() < memo_.viewport()->width()) return false;
        QString text = block.text().mid(line.textStart(), line.textLength());
        if (text.endsWith(QChar::LineSeparator)) text.chop(1);
        QToolTip::showText(help->globalPos(), hintText(text), memo_.viewport(),
                           QRect(0, shown.top(), memo_.viewport()->width(), shown.height()));
        return true;
    }

private:
    QPlainTextEdit &memo_;
};

} // namespace

void showCutLinesWhole(QPlainTextEdit &memo) { memo.viewport()->installEventFilter(new CutLineHints(memo)); }

void appendMemoLine(QPlainTextEdit &memo, const QString &line) {
    QTextDocument *document = memo.document();
    // A line break typed with Shift+Enter stays inside the block as a line separator.
    const QString lastLine = document->lastBlock().text();
    const bool atLineStart = lastLine.isEmpty() || lastLine.endsWith(QChar::LineSeparator);

    // Inserting at the end, never setPlainText(): the box may hold many thousands of lines.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // "a" plus "b" gives "a\nb", while "a\n" plus "b" gives "a\nb\n", so a text that ended with a
    // break still does.
    cursor.insertText(atLineStart ? line + QLatin1Char('\n') : QLatin1Char('\n') + line);
    memo.setTextCursor(cursor);
    memo.ensureCursorVisible();
}

} // namespace gauss
