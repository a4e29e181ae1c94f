#include "ui/notetip.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyle>
#include <QToolTip>

namespace gauss {

NoteTip::NoteTip(QWidget *anchor)
    : QLabel(anchor->window(), Qt::ToolTip | Qt::BypassGraphicsProxyWidget), anchor_(anchor) {
    // Drawn as the style draws tooltips.
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setAccessibleName(QStringLiteral("Примечание"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &NoteTip::hideNote);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // At start the program has no focus yet: only losing it once had goes.
        if (state == Qt::ApplicationActive) focused_ = true;
        else if (focused_) hideNote();
    });
}

void NoteTip::showNote(const QString &text, QPoint at, int msec) {
    if (!anchor_) return;
    setText(text);
    ensurePolished(); // the style's font and margins first: they set the height it sits on
    adjustSize();
    at_ = at;
    focused_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
    place();
    qApp->installEventFilter(this);
    show();
    place(); // by its frame, which some platforms give only a shown window
    raise();
    timer_.start(msec);
}

void NoteTip::hideNote() {
    timer_.stop();
    qApp->removeEventFilter(this);
    hide();
}

void NoteTip::place() {
    if (anchor_) move(anchor_->mapToGlobal(at_) - QPoint(0, frameGeometry().height()));
}

bool NoteTip::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        // The user has gone on.
        hideNote();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager places a new window after it shows.
        if (watched == this || (anchor_ && watched == anchor_->window())) place();
        break;
    case QEvent::Hide:
    case QEvent::Close:
        if (anchor_ && watched == anchor_->window()) hideNote();
        break;
    default: break;
    }
    return false;
}

} // namespace gauss
