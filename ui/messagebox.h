// The program's message boxes: Ctrl+C copies caption, text and buttons in the
// layout a standard message box uses, whatever the box shows on the screen.
#ifndef GAUSS_UI_MESSAGEBOX_H
#define GAUSS_UI_MESSAGEBOX_H

#include <QMessageBox>

namespace gauss {

class TMessageBox : public QMessageBox {
    Q_OBJECT
public:
    TMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                QWidget *parent = nullptr);

    // The text Ctrl+C copies, when the box shows a shortened or rewrapped form
    // of it; the shown text until set.
    void setFullText(const QString &text);

    // Returns what Ctrl+C puts on the clipboard: the caption, the full text and
    // the buttons' captions, each block between lines of dashes.
    QString copiedText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString fullText_;
    bool hasFullText_ = false;
};

} // namespace gauss

#endif // GAUSS_UI_MESSAGEBOX_H
