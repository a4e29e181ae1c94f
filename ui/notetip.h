// A one-line remark beside a control that goes by itself: it looks like a
// tooltip, but it outlives the changes of the active window that follow a
// file dialog or the program's start, which hide a QToolTip at once. It goes
// after its time, at a key or a click anywhere in the program, when the
// program loses the focus to another one, or when its window hides.
#ifndef GAUSS_UI_NOTETIP_H
#define GAUSS_UI_NOTETIP_H

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QTimer>

namespace gauss {

class NoteTip : public QLabel {
public:
    // A note for the window of anchor, which owns it.
    explicit NoteTip(QWidget *anchor);

    // Shows text for msec milliseconds with its bottom-left corner at at, in
    // anchor's coordinates, so that it covers what lies above at; it follows
    // anchor when its window moves.
    void showNote(const QString &text, QPoint at, int msec);
    void hideNote();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> anchor_;
    QPoint at_;
    QTimer timer_;
    bool focused_ = false; // the program has had the focus since the note showed
};

} // namespace gauss

#endif // GAUSS_UI_NOTETIP_H
