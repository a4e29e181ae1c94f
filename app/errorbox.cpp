#include "app/errorbox.h"

#include "numbers/errors.h"
#include "ui/messagebox.h"
#include "ui/shorttext.h"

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
// Laying out a megabyte in the details takes a third of a second; a hundred
// thousand characters a few hundredths. Ctrl+C still copies the whole text.
constexpr qsizetype kLongestDetails = 100'000;
constexpr qsizetype kDetailsHead = 80'000;
constexpr qsizetype kDetailsTail = 20'000;

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &message) {
    const QString text = errorBoxText(message);
    const QString summary = errorBoxSummary(text);
    TMessageBox box(icon, title, summary, QMessageBox::Ok, parent);
    box.setFullText(text); // Ctrl+C copies the text as it is, without the added break chances
    box.setTextFormat(Qt::PlainText); // a cell text quoted in the message is never markup
    if (summary != text) {
        box.setDetailedText(errorBoxDetails(text));
        // A long run without a blank takes long to wrap at word boundaries, a moment to wrap anywhere.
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
    return withBreakChances(shortened(text, kLongestShown, kHeadShown, kTailShown), kLongestRun);
}

QString errorBoxDetails(const QString &text) {
    if (text.size() <= kLongestDetails) return text;
    const KeptEnds ends = keptEnds(text, kDetailsHead, kDetailsTail);
    const QString note = QStringLiteral("\n\n[… пропущено знаков: %1 из %2; Ctrl+C копирует сообщение целиком …]\n\n")
                             .arg(ends.tailStart - ends.headEnd)
                             .arg(text.size());
    return text.left(ends.headEnd) + note + text.mid(ends.tailStart);
}

void showErrorBox(QWidget *parent, const QString &title, const QString &message) {
    showBox(parent, QMessageBox::Critical, title, message);
}

void showStartupFailureBox(const QString &message) {
    showBox(nullptr, QMessageBox::Critical, QString::fromLatin1(kStartupFailureCaption), message);
}

} // namespace gauss
