/*
 * Brings a handler's failure to one replaceable reporter, shared by the whole process. No lock
 * guards it, so installing must not overlap with reporting from another thread.
 */
#include "ui/failure.h"

#include "numbers/errors.h"

#include <QtGlobal>

#include <exception>
#include <utility>

namespace gauss {

namespace {

FailureReporter &installedReporter() {
    static FailureReporter reporter;
    return reporter;
}

void report(QWidget *window, const QString &message) {
    // An empty std::function tests false, which is the state before any is installed.
    if (const FailureReporter &reporter = installedReporter()) {
        reporter(window, message);
    } else {
        // The "%s" keeps percent signs in the message from being read as a format.
        qCritical("%s", qUtf8Printable(message));
    }
}

} // namespace

FailureReporter setFailureReporter(FailureReporter reporter) {
    return std::exchange(installedReporter(), std::move(reporter));
}

// Being noexcept, it ends the program if the reporter itself throws.
void runHandler(QWidget *window, const std::function<void()> &handler) noexcept {
    try {
        handler();
    } catch (const Exception &failure) {
        report(window, QString::fromStdString(failure.message()));
    } catch (const std::exception &failure) {
        // std::bad_alloc and the like reach the user by their what().
        report(window, QString::fromUtf8(failure.what()));
    }
}

void reportFailure(QWidget *window, const QString &message) { report(window, message); }

} // namespace gauss
