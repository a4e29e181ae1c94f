// Adding a line to a multi-line text box without touching what is there.
#ifndef GAUSS_UI_MEMO_H
#define GAUSS_UI_MEMO_H

class QPlainTextEdit;
class QString;

namespace gauss {

// Makes line the new last line of memo's text: when the text is empty or ends
// with a line break, line and a line break are inserted at the end; otherwise
// a line break and line. The caret moves to the end and is scrolled into view.
// Text typed by the user is never altered.
void appendMemoLine(QPlainTextEdit &memo, const QString &line);

// A line of memo that its view cuts off (memo does not wrap) shows whole as
// a hint where the pointer rests on it; elsewhere memo's own hint shows.
void showCutLinesWhole(QPlainTextEdit &memo);

} // namespace gauss

#endif // GAUSS_UI_MEMO_H
