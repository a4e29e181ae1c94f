#include "app/errorbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace gauss {

namespace {

// A message quoting a long cell text can run to megabytes; the box shows its
// two ends and keeps the whole of it behind "Show Details...".
constexpr qsizetype kLongestShown = 480;
constexpr qsizetype kHeadShown = 320;
constexpr qsizetype kTailShown = 120;

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &message) {
    const QString text = errorBoxText(message);
    const QString summary = errorBoxSummary(text);
    QMessageBox box(icon, title, summary, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // a cell text quoted in the message is never markup
    if (summary != text) box.setDetailedText(text);
    box.setWindowModality(Qt::ApplicationModal);

    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    box.exec();
    // Back to where the user was, whatever the window manager activates next.
    if (active && active->isVisible()) {
        active->activateWindow();
        if (focus && focus->isVisible() && focus->window() == active) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace

QString errorBoxText(const QString &message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
    return message;
}

QString errorBoxSummary(const QString &text) {
    if (text.size() <= kLongestShown) return text;
    qsizetype headEnd = kHeadShown;
    if (text.at(headEnd - 1).isHighSurrogate()) --headEnd;
    qsizetype tailStart = text.size() - kTailShown;
    if (text.at(tailStart).isLowSurrogate()) ++tailStart;
    return text.left(headEnd) + QStringLiteral(" … ") + text.mid(tailStart);
}

void showErrorBox(QWidget *parent, const QString &title, const QString &message) {
    showBox(parent, QMessageBox::Critical, title, message);
}

void showStartupFailureBox(const QString &message) {
    showBox(nullptr, QMessageBox::Critical, QString::fromLatin1(kStartupFailureCaption), message);
}

} // namespace gauss
