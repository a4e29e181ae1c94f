// Where a failure that ends a button's handler goes. Qt lets no exception
// through a signal, so every handler runs inside runHandler().
#ifndef GAUSS_UI_FAILURE_H
#define GAUSS_UI_FAILURE_H

#include <QString>

#include <functional>

class QWidget;

namespace gauss {

// Receives the message of a failure, exactly as the failure carried it, and
// the window whose handler failed (nullptr where no window is involved).
using FailureReporter = std::function<void(QWidget *window, const QString &message)>;

// Installs the reporter for all handlers; returns the one it replaces.
// With none installed a failure is written to the standard error stream.
FailureReporter setFailureReporter(FailureReporter reporter);

// Runs handler, a handler of window, to its end or to its first failure. A
// gauss::Exception or a std::exception goes to the reporter; then it returns.
void runHandler(QWidget *window, const std::function<void()> &handler) noexcept;

// Hands message to the reporter, as a failure of a handler of window would.
void reportFailure(QWidget *window, const QString &message);

} // namespace gauss

#endif // GAUSS_UI_FAILURE_H
