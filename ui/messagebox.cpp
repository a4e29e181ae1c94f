/*
 * Gives a message box a plain-text copy of itself on the copy key. The key handler leaves a
 * selection in the open details to the base class; otherwise it puts on the clipboard what
 * copiedText() builds from the title, the buttons and either the full text set earlier or the text
 * shown.
 */
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextEdit>

namespace gauss {

namespace {

const QString kRule = QStringLiteral("---------------------------\n");

// "&OK" is shown as OK; "&&" stands for one ampersand.
QString withoutMnemonic(const QString &caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping one ampersand and taking the next character as it is turns "A&&B" into "A&B";
        // an ampersand at the very end is kept.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        plain += caption.at(i);
    }
    return plain;
}

} // namespace

TMessageBox::TMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                         QWidget *parent)
    : QMessageBox(icon, title, text, buttons, parent) {}

void TMessageBox::setFullText(const QString &text) {
    fullText_ = text;
    // A flag of its own lets an empty full text count as set.
    hasFullText_ = true;
}

QString TMessageBox::copiedText() const {
    QString buttonLine;
    for (QAbstractButton *button : buttons()) {
        // "Show Details..." belongs to the long-message layout, not to the box's answers.
        if (standardButton(button) == NoButton) continue;
        // The blanks follow the last caption too.
        buttonLine += withoutMnemonic(button->text()) + QStringLiteral("   ");
    }
    return kRule + windowTitle() + QLatin1Char('\n') + kRule + (hasFullText_ ? fullText_ : text()) +
           QLatin1Char('\n') + kRule + buttonLine + QLatin1Char('\n') + kRule;
}

void TMessageBox::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        // Text selected in the open details is copied as selected.
        auto *details = findChild<QTextEdit *>();
        if (!(details && details->isVisible() && details->textCursor().hasSelection())) {
            QGuiApplication::clipboard()->setText(copiedText());
            event->accept();
            // Returning here keeps the base class from handling the same key again.
            return;
        }
    }
    QMessageBox::keyPressEvent(event);
}

} // namespace gauss
