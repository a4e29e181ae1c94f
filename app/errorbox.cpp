#include "app/errorbox.h"

#include "solver/errors.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace gauss {

namespace {

// A message quoting a long cell text can run to megabytes; the box shows its
// two ends and keeps the whole of it, exactly, behind "Show Details...".
constexpr qsizetype kLongestShown = 480;
constexpr qsizetype kHeadShown = 320;
constexpr qsizetype kTailShown = 120;
// The box wraps only at blanks; a longer run without one gets break chances
// (zero-width spaces) so that the box stays as wide as a screen.
constexpr qsizetype kLongestRun = 64;
constexpr QChar kBreakChance(0x200B);

QString withBreakChances(const QString &text) {
    QString shown;
    shown.reserve(text.size() + text.size() / kLongestRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (run >= kLongestRun && !c.isLowSurrogate()) {
            shown += kBreakChance;
            run = 0;
        }
        if (!c.isSpace()) ++run;
        shown += c;
    }
    return shown;
}

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &message) {
    const QString text = errorBoxText(message);
    const QString summary = errorBoxSummary(text);
    TMessageBox box(icon, title, summary, QMessageBox::Ok, parent);
    box.setFullText(text); // Ctrl+C copies the text as it is, without the added break chances
    box.setTextFormat(Qt::PlainText); // a cell text quoted in the message is never markup
    if (summary != text) {
        box.setDetailedText(text);
        // A megabyte without a blank takes minutes to wrap at word boundaries, a moment to wrap anywhere.
        if (auto *details = box.findChild<QTextEdit *>()) details->setWordWrapMode(QTextOption::WrapAnywhere);
    }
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
    if (!message.isEmpty() && takesFullStop(message.back().unicode())) return message + QLatin1Char('.');
    return message;
}

QString errorBoxSummary(const QString &text) {
    if (text.size() <= kLongestShown) return withBreakChances(text);
    qsizetype headEnd = kHeadShown;
    if (text.at(headEnd - 1).isHighSurrogate()) --headEnd;
    qsizetype tailStart = text.size() - kTailShown;
    if (text.at(tailStart).isLowSurrogate()) ++tailStart;
    return withBreakChances(text.left(headEnd) + QStringLiteral(" … ") + text.mid(tailStart));
}

void showErrorBox(QWidget *parent, const QString &title, const QString &message) {
    showBox(parent, QMessageBox::Critical, title, message);
}

void showStartupFailureBox(const QString &message) {
    showBox(nullptr, QMessageBox::Critical, QString::fromLatin1(kStartupFailureCaption), message);
}

} // namespace gauss
