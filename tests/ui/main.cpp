// Window tests run without a display unless a platform is asked for.
#include "app/startup.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Every window under test has what start-up gives the program's window.
    gauss::installWindowSupport();
    return RUN_ALL_TESTS();
}
