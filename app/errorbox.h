// The only place where a failure becomes a message box.
#ifndef GAUSS_APP_ERRORBOX_H
#define GAUSS_APP_ERRORBOX_H

#include <QString>

class QWidget;

namespace gauss {

// The caption of the box for a failure while the window is being built.
inline constexpr const char *kStartupFailureCaption = "Application Error";

// Returns the text the error box shows for message: a full stop is added when
// the message is not empty and its last character's code is above that of
// "." (46), so letters of any alphabet, digits, ":" and "?" get one, and ".",
// "!", ")", "," or a blank do not.
QString errorBoxText(const QString &message);

// Returns what the box itself shows of text: text as it is, or, when it is too
// long for a box on the screen, its beginning and end around an ellipsis;
// runs of more than 64 characters without a blank get zero-width spaces as
// places to wrap.
QString errorBoxSummary(const QString &text);

// Returns what the box's details show of text: text as it is up to 100 000
// characters; a longer one by its first 80 000 and last 20 000 around a note
// that says how many characters are left out of how many, and that Ctrl+C
// copies the whole text.
QString errorBoxDetails(const QString &text);

// Shows message in the error box: captioned title, stop icon, one OK button,
// modal to the whole program; returns when the user closes it, with the
// window that was active and its focus as they were. parent may be nullptr.
void showErrorBox(QWidget *parent, const QString &title, const QString &message);

// Shows a failure that happened before the main window existed.
void showStartupFailureBox(const QString &message);

} // namespace gauss

#endif // GAUSS_APP_ERRORBOX_H
