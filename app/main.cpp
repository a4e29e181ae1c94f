// The main block: the floating-point mode, the application, the one window.
#include "app/startup.h"
#include "numbers/fpmode.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QFile>

#include <memory>

int main(int argc, char **argv) {
    gauss::keepFreedBlocksForReuse();
    // Before anything computes: every command relies on this mode.
    gauss::setFloatingPointMode();

    // Qt sees only the program's name, so that no argument is taken as one
    // of Qt's options. A first argument is a file to open (gauss FILE, and
    // the menu entry's %f, an absolute path); one that starts with '-' is an
    // option of some other program's, and all are ignored, as they always were.
    char fallbackName[] = "gauss";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);

    gauss::prepareApplication(app);
    const QString file = argc > 1 && argv[1] && argv[1][0] != '-' ? QFile::decodeName(argv[1]) : QString();
    return gauss::runMainWindow([] { return std::make_unique<gauss::TForm1>(); }, file);
}
