// Start-up and the run of the one window, between the application object's
// creation and the end of the process.
#ifndef GAUSS_APP_STARTUP_H
#define GAUSS_APP_STARTUP_H

// Start-up sets the number texts' separator from the locale, and again when it changes.
#include "numbers/locale.h"

#include <QString>

#include <functional>
#include <memory>

class QApplication;
class QCoreApplication;
class QLocale;
class QObject;

namespace gauss {

class TForm1;

// Lets the heap keep the few megabytes a paste, an open or an undo of the
// largest block frees, for the next one, instead of handing them back to the
// system and faulting them in again. Call first thing, before the
// application object exists.
void keepFreedBlocksForReuse();

// Makes the application ready for the window: what installWindowSupport()
// installs, Qt's texts in the user's language, hint timing and hiding, the
// icon and the name of the menu entry, the decimal separator of the user's
// locale (read again at every locale change), and the error box for every
// failure that ends a command.
void prepareApplication(QApplication &app);

// Installs what every TForm1 relies on from the application: installed faces
// standing in for the Windows faces its fonts name, and its presentation as a
// window to screen readers. Call before the first TForm1 is built.
void installWindowSupport();

// Installs Qt's own translations for locale in app, so that the texts Qt
// shows (the standard context menus, the buttons of standard boxes) follow
// it. Returns the translator, which app owns, or nullptr where Qt has no
// translation for locale.
QObject *loadQtTranslations(QCoreApplication &app, const QLocale &locale);

// Reads the decimal separator again whenever app gets a locale change.
// Returns the watcher, which app owns.
QObject *watchLocaleChanges(QCoreApplication &app);

// Hides a showing hint at every key or mouse-button press anywhere in app;
// the desktop's tool tips do so on some platforms only. Returns the filter,
// which app owns.
QObject *hideHintsOnPresses(QCoreApplication &app);

using MainWindowFactory = std::function<std::unique_ptr<TForm1>()>;

// Builds the main window with create, keeps it in Form1, shows it and runs
// the event loop until it closes: its close ends the program. Returns the loop's exit code, 0 after a
// normal close. A failure while the window is built is shown in a box
// captioned "Application Error", and the result is 1. A file, when named, is
// opened as by «Открыть…» once the window shows, so that a refusal's box
// comes up over it.
int runMainWindow(const MainWindowFactory &create, const QString &file = QString());

} // namespace gauss

#endif // GAUSS_APP_STARTUP_H
