// Helpers shared by the window, grid and program tests.
#ifndef GAUSS_TESTS_UI_SUPPORT_H
#define GAUSS_TESTS_UI_SUPPORT_H

#include "app/startup.h"
#include "solver/state.h"
#include "ui/failure.h"
#include "ui/filechooser.h"
#include "ui/mainwindow.h"
#include "ui/stringgrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gauss::testing {

// Lets what the events so far queued run: repaints, deferred deletes, clipboard notices.
inline void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// Shows window and makes it the active one, as a click on it would; returns
// whether the platform made it active.
inline bool showActive(QWidget &window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Puts chooser in place of the file dialog while it lives.
class ScopedFileChooser {
public:
    explicit ScopedFileChooser(FileChooser chooser) : replaced_(setFileChooser(std::move(chooser))) {}
    ~ScopedFileChooser() { setFileChooser(std::move(replaced_)); }
    ScopedFileChooser(const ScopedFileChooser &) = delete;
    ScopedFileChooser &operator=(const ScopedFileChooser &) = delete;

private:
    FileChooser replaced_;
};

// Rows of cell texts: row r goes into cells (c, r).
using Rows = std::vector<std::vector<QString>>;

inline QString cellText(const QString &text) { return text; }
inline QString cellText(const std::string &text) { return QString::fromStdString(text); }
inline QString cellText(const char *text) { return QString::fromUtf8(text); }

// Types rows into grid as stored texts, row r into cells (c, r).
template <class Text>
void typeRows(TStringGrid &grid, const std::vector<std::vector<Text>> &rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) grid.setCell(int(c), int(r), cellText(rows[r][c]));
}
inline void typeRows(TStringGrid &grid, const Rows &rows) { typeRows<QString>(grid, rows); }

// A fresh start: the solver state reset, a new window, its size set to the
// number of rows by "Установить", and the rows typed into Matr.
template <class Text>
std::unique_ptr<TForm1> freshWindowWith(const std::vector<std::vector<Text>> &rows) {
    resetSolverState();
    auto form = std::make_unique<TForm1>();
    form->Edit1->setText(QString::number(rows.size()));
    form->Button2Click();
    typeRows(*form->Matr, rows);
    return form;
}
inline std::unique_ptr<TForm1> freshWindowWith(const Rows &rows) { return freshWindowWith<QString>(rows); }

// The texts of the first cols columns of the first rows rows of grid, row by row.
inline QStringList gridTexts(const TStringGrid &grid, int cols, int rows) {
    QStringList out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) out << grid.cell(c, r);
    return out;
}

// Runs the program's loop with actions scheduled inside it; a stuck loop ends with 99.
inline int runWithActions(const std::function<void()> &actions) {
    QTimer::singleShot(0, actions);
    QTimer::singleShot(15000, [] { QCoreApplication::exit(99); });
    return runMainWindow([] { return std::make_unique<TForm1>(); });
}

// Collects the failures that handlers report, instead of showing boxes.
class FailureRecorder {
public:
    FailureRecorder() {
        previous_ = setFailureReporter([this](QWidget *window, const QString &message) {
            windows.append(window);
            messages.append(message);
        });
    }
    ~FailureRecorder() { setFailureReporter(previous_); }
    FailureRecorder(const FailureRecorder &) = delete;
    FailureRecorder &operator=(const FailureRecorder &) = delete;

    void clear() {
        messages.clear();
        windows.clear();
    }

    QStringList messages;
    QList<QWidget *> windows; // the window each failure came from

private:
    FailureReporter previous_;
};

inline QMessageBox *visibleMessageBox() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) return box;
    }
    return nullptr;
}

// Answers every message box that comes up while it lives, as a user would at
// once, and counts them.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QMessageBox *box = visibleMessageBox()) {
                ++answered;
                // A question without OK is turned down.
                if (QAbstractButton *ok = box->button(QMessageBox::Ok)) ok->click();
                else box->reject();
            }
        });
        timer_.start(5);
    }

    int answered = 0;

private:
    QTimer timer_;
};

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
// calls inspect with it and presses its OK. If none comes within a minute
// (a loaded machine can take seconds to build a dialog before it) the test
// fails instead of hanging.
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
        } else if (clock->elapsed() > 60000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no message box appeared";
        }
    });
    poll->start(10);
}

} // namespace gauss::testing

#endif // GAUSS_TESTS_UI_SUPPORT_H
