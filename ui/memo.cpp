#include "ui/memo.h"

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
