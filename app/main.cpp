// The main block: the floating-point mode, the application, the one window.
#include "app/startup.h"
#include "solver/fpmode.h"
#include "ui/mainwindow.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv) {
    // Before anything computes: every command relies on this mode.
    gauss::setFloatingPointMode();

    // Qt sees only the program's name, so no argument changes anything.
    char fallbackName[] = "gauss";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);

    gauss::prepareApplication(app);
    return gauss::runMainWindow([] { return std::make_unique<gauss::TForm1>(); });
}
