// «Ход решения»: the steps of the last forward pass and the back pass after
// it, with the matrix after each step, in the program's own digits. A window
// of its own beside Form1, which keeps what the steps need as the passes run;
// the main window adds «Проверка» as its second page.
#ifndef GAUSS_UI_STEPSWINDOW_H
#define GAUSS_UI_STEPSWINDOW_H

#include "solver/stephistory.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace gauss {

class SolverWindow;
class StringGridModel;
class StepListModel;
class StepMatrixModel;
class StepsWindow;

// The shortcut of «Ход решения…»: a key the window gives no other meaning.
inline constexpr int kStepsShortcut = Qt::Key_F7;

// What the main window keeps of its passes for «Ход решения», and the
// window itself, made when first opened. A child of the main window.
class SolutionSteps : public QObject {
    Q_OBJECT
public:
    explicit SolutionSteps(QWidget *form);

    // «Ход решения…» with its shortcut, active anywhere in the main window.
    QAction *action() const { return action_; }

    // The forward and back passes of the main window: the commands, keeping
    // the matrix as read (the forward pass) or the n it ran with (the back).
    void runForwardPass(SolverWindow &window);
    void runBackPass(SolverWindow &window);
    // The passes read matr: a change of any of its texts, shown or hidden,
    // after a forward pass read it is said at the top of the window.
    void watchMatr(const StringGridModel &matr);
    // The texts of Matr changed: the steps shown may belong to an older matrix.
    void matrChanged();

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

public slots:
    // The main window has closed: its steps go with it.
    void closeWindow();

private:
    void refresh();
    QString noticeText() const;

    QWidget *form_;
    QAction *action_;
    QPointer<StepsWindow> window_;
    std::shared_ptr<PassCapture> forward_;
    std::shared_ptr<PassCapture> spare_; // the capture before, its storage kept for the next pass
    int running_ = 0;                    // forward passes under way (one inside another's box)
    std::int32_t backN_ = -1; // the n of a back pass after forward_, or -1
    bool backWithoutForward_ = false;
    bool matrChanged_ = false;
    bool stale_ = true; // the window shows something older than the above
    bool opening_ = false;
    quint64 matrGeneration() const;
    QPointer<const StringGridModel> matr_;
    quint64 forwardGeneration_ = 0; // Matr's texts when forward_ read them
};

class StepsWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by owner (closes and goes with it).
    explicit StepsWindow(QWidget *owner);
    ~StepsWindow() override;

    // Adds a page after the steps; returns its index. The window owns it.
    int addPage(QWidget *page, const QString &title);
    QTabWidget *pages() const { return pages_; }

    // Shows history (null: none) with the one-line notice (empty: none).
    void setHistory(std::shared_ptr<const StepHistory> history, const QString &notice);
    void setNotice(const QString &notice);
    const StepHistory *history() const { return history_.get(); }
    // Selects step index (clamped) and shows the matrix after it.
    void selectStep(int index);
    int currentStep() const { return current_; }

    QListView *stepList() const { return list_; }
    QTableView *matrixView() const { return matrix_; }
    QLabel *notice() const { return notice_; }
    QLabel *detail() const { return detail_; }

    // The matrix shown, rows at line breaks, cells between tabs.
    QString matrixText() const;

public slots:
    void copyMatrix();
    // Text and HTML tables together, for word processors.
    void copyAllSteps();
    // Asks for a file; HTML or LaTeX by the filter chosen.
    void saveSteps();
    // Writes the steps to path as HTML or, for latex, LaTeX, replacing the
    // file only once all of it is written. Returns the message of a failure,
    // or an empty string.
    QString saveStepsTo(const QString &path, bool latex);

signals:
    // The window is closing: work on its pages stops.
    void closing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes it, as it closes a dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showStep(int index);
    void fitColumns(std::int32_t firstRow, std::int32_t lastRow);
    void fitVisibleColumns();

    QTabWidget *pages_;
    QLabel *notice_;
    QLabel *detail_;
    QListView *list_;
    QTableView *matrix_;
    QPushButton *copyMatrix_, *copyAll_, *save_;
    StepListModel *listModel_;
    StepMatrixModel *matrixModel_;
    std::shared_ptr<const StepHistory> history_;
    int current_ = -1;
    std::vector<int> columnLengths_; // the longest text of each column in the rows measured
    int characterWidth_ = 0;
};

class TStringGrid;

// Adds «Ход решения…» to a grid's own context menu, below its items, by
// watching the grid's menu requests: the grid keeps its menu as it is.
void addStepsToGridMenu(TStringGrid *grid, QAction *action);

} // namespace gauss

#endif // GAUSS_UI_STEPSWINDOW_H
