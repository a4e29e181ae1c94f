#include "ui/button.h"

#include <QKeyEvent>

namespace gauss {

TButton::TButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
    // Enter must not travel to some default button: the window has none.
    setAutoDefault(false);
    setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        // One command per press: holding Enter down does not repeat it.
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace gauss
