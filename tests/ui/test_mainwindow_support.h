// Helpers shared by the main window and program tests.
#ifndef GAUSS_TESTS_UI_TEST_MAINWINDOW_SUPPORT_H
#define GAUSS_TESTS_UI_TEST_MAINWINDOW_SUPPORT_H

#include "ui/failure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace gauss::testing {

// Collects the failures that handlers report, instead of showing boxes.
class FailureRecorder {
public:
    FailureRecorder() {
        previous_ = setFailureReporter([this](QWidget *, const QString &message) { messages.append(message); });
    }
    ~FailureRecorder() { setFailureReporter(previous_); }
    FailureRecorder(const FailureRecorder &) = delete;
    FailureRecorder &operator=(const FailureRecorder &) = delete;

    QStringList messages;

private:
    FailureReporter previous_;
};

inline QMessageBox *visibleMessageBox() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) return box;
    }
    return nullptr;
}

// Clicks the middle of w through its window, as the window system delivers a
// click: a window blocked by a modal box does not get it.
inline void clickThroughWindow(QWidget *w) {
    QWidget *window = w->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(window, w->rect().center()));
}

inline QString withoutFoundry(QString family) {
    // Two installed copies of a face show as "Face [foundry]".
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    if (bracket >= 0) family.truncate(bracket);
    return family;
}

// Once a message box is up (the code under test is then waiting inside it),
// calls inspect with it and presses its OK. If none comes within a few
// seconds the test fails instead of hanging.
inline void whenMessageBoxShows(std::function<void(QMessageBox &)> inspect) {
    auto *poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, inspect = std::move(inspect)] {
        if (QMessageBox *box = visibleMessageBox()) {
            poll->stop();
            poll->deleteLater();
            QPointer<QMessageBox> guard(box);
            inspect(*box);
            if (guard && guard->isVisible()) guard->button(QMessageBox::Ok)->click();
        } else if (clock->elapsed() > 5000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no message box appeared";
        }
    });
    poll->start(10);
}

} // namespace gauss::testing

#endif // GAUSS_TESTS_UI_TEST_MAINWINDOW_SUPPORT_H
