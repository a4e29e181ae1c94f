// «Проверка»: the typed system solved exactly in a worker thread, beside the
// unknowns the back pass printed. A page of the «Ход решения» window.
#ifndef GAUSS_UI_CHECKPAGE_H
#define GAUSS_UI_CHECKPAGE_H

#include "exact/report.h"
#include "exact/solve.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class QTimer;

namespace gauss {

class CheckPage : public QWidget {
    Q_OBJECT
public:
    explicit CheckPage(QWidget *parent = nullptr);
    // Cancels the work and waits for the worker, which stops at its next step.
    ~CheckPage() override;

    // Starts checking system against program, cancelling any check still running.
    void start(exact::SystemTexts system, exact::ProgramResult program);
    // Stops the running check; the page says it was cancelled.
    void cancel();
    bool isRunning() const;

    // The parts, for tests and for a window that hosts the page.
    QLabel *verdictLabel() const { return verdict_; }
    QLabel *residualLabel() const { return residual_; }
    QTableWidget *table() const { return table_; }
    QProgressBar *progressBar() const { return progress_; }
    QPushButton *cancelButton() const { return cancelButton_; }
    QPushButton *againButton() const { return againButton_; }
    QPushButton *copyButton() const { return copyButton_; }
    // The exact solution as the clipboard gets it: "x1=4/3" lines, whole.
    QString exactText() const { return exactText_; }

signals:
    // The check ended: with a result, a failure, or a cancel.
    void finished();
    // The user asks for the system as it stands now.
    void againRequested();

protected:
    // A page shown before any check asks for one: nobody opens it to read
    // «not checked yet».
    void showEvent(QShowEvent *event) override;

private:
    struct Outcome;
    void stopWorker();
    void showOutcome(const Outcome &outcome);
    void pollProgress();

    QLabel *verdict_ = nullptr;
    QLabel *residual_ = nullptr;
    QTableWidget *table_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QPushButton *againButton_ = nullptr;
    QPushButton *copyButton_ = nullptr;
    QTimer *poll_ = nullptr;
    QString exactText_;

    QThread *worker_ = nullptr;
    // Shared with the worker, which may outlive a cancelled start by a step.
    struct Shared {
        std::atomic<bool> cancel{false};
        std::atomic<int> permille{0};
    };
    std::shared_ptr<Shared> shared_;
    int generation_ = 0;
};

} // namespace gauss

#endif // GAUSS_UI_CHECKPAGE_H
