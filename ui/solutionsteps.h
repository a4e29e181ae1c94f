// «Ход решения»'s controller: shows the steps the record of the passes holds
// in the window, made when first opened, with a notice when they are not
// those of the system as it stands. It runs no command: the main window's
// handlers do, and tell it when the record or the system changes.
#ifndef GAUSS_UI_SOLUTIONSTEPS_H
#define GAUSS_UI_SOLUTIONSTEPS_H

#include "lab/pass.h"
#include "solver/passrecord.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace gauss {

class StepHistory;
class StepsWindow;

// The shortcut of «Ход решения…»: a key the window gives no other meaning.
inline constexpr int kStepsShortcut = Qt::Key_F7;

class SolutionSteps : public QObject {
    Q_OBJECT
public:
    // The system as it stands now, for the record's currency.
    using SystemNow = std::function<SystemStamp()>;
    // A child of form, reading record, which outlives it.
    SolutionSteps(QWidget *form, const PassRecord &record, SystemNow now);
    ~SolutionSteps() override;

    // The choice the window shows steps for; kept while the program runs.
    const LabChoice &choice() const noexcept { return choice_; }

    // The cells of the system as typed, rows 1 to n with n + 1 texts each,
    // row after row, as the forward pass reads Matr: what the steps of any
    // choice but the defaults are worked out from. Without it the window
    // offers no choice.
    using SystemCells = std::function<std::vector<std::string>(std::int32_t n)>;
    void setSystemCells(SystemCells cells);

    // «Ход решения…» with its shortcut, active anywhere in the main window.
    QAction *action() const { return action_; }

    // Shows the window, made on first use, in front, its step list focused.
    void open();
    // The same on another of its pages, which gets the focus.
    void openPage(QWidget *page);
    // The window if it has been made.
    StepsWindow *window() const { return window_; }
    // The window, made now if it has not been.
    StepsWindow *ensureWindow();

signals:
    // The window has just been made: the place to add pages to it.
    void windowMade(StepsWindow *window);
    // The lab's steps worked out off the GUI thread are in the window.
    void labStepsShown();
    // The choice of arithmetic, leading element and order now in force.
    void choiceChanged(const gauss::LabChoice &choice);

public slots:
    // The record or the system changed: a visible window shows it now.
    void refresh();
    // The main window has closed: its steps go with it.
    void closeWindow();

private:
    // The steps of another choice, worked out when the choice turns to them
    // and again when the system has changed; never a command, so WorkMatrix,
    // Memo1 and the record stay as they are.
    void choose(const LabChoice &choice);
    void showPivoting();
    // Any other choice: the lab's pass, off the GUI thread, a stale run given up.
    void showLab();
    void stopLab();

    QString noticeText(Currency currency, const SystemStamp &now, const StepHistory *history) const;

    QWidget *form_;
    const PassRecord *record_;
    SystemNow now_;
    QAction *action_;
    QPointer<StepsWindow> window_;
    bool shown_ = false; // the window shows the record as of shownSerial_
    std::uint64_t shownSerial_ = 0;
    bool opening_ = false;
    SystemCells cells_;
    LabChoice choice_;        // the defaults: the record's steps
    bool pivotShown_ = false; // the pivoting pass's steps for the system pivotSystem_
    SystemStamp pivotSystem_;
    bool labShown_ = false; // the lab's steps of labChoice_ for labSystem_, shown or under way
    SystemStamp labSystem_;
    LabChoice labChoice_;
    std::uint64_t labRun_ = 0; // the run whose result is awaited
    std::shared_ptr<std::atomic<bool>> labCancel_;
};

} // namespace gauss

#endif // GAUSS_UI_SOLUTIONSTEPS_H
