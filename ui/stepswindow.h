// «Ход решения»: the steps of the last forward pass and the back pass after
// it, with the matrix after each step, in the program's own digits. A window
// of its own beside Form1, which keeps what the steps need as the passes run;
// the main window adds «Проверка» as its second page.
#ifndef GAUSS_UI_STEPSWINDOW_H
#define GAUSS_UI_STEPSWINDOW_H

#include "lab/steprecord.h"
#include "solver/stephistory.h"
#include "ui/solutionsteps.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace gauss {

class LabSteps;
struct StepsDocumentExtras;

class StepListModel;
class StepMatrixModel;
struct Handout;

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

    // Which steps the page shows: the arithmetic, the choice of the leading
    // element and the order of operations. The defaults are the passes the
    // buttons ran; any other choice is worked out from the cells as typed.
    // The choices show only when offered; a choice made by the user is told
    // by choiceMade(), and the controller then sets the steps.
    QComboBox *arithmeticChoice() const { return arithmetic_; }
    QSpinBox *digitsChoice() const { return digits_; }
    QComboBox *roundingChoice() const { return rounding_; }
    QComboBox *pivotChoice() const { return pivot_; }
    QComboBox *orderChoice() const { return order_; }
    LabChoice choice() const;
    // Shows choice without telling choiceMade().
    void setChoice(const LabChoice &choice);
    void setChoiceOffered(bool offered);

    // The lab's steps for the choice (null: none), with the notice.
    void setLabSteps(std::shared_ptr<const LabSteps> steps, const QString &notice);
    const LabSteps *labSteps() const { return lab_.get(); }
    // No steps while they are worked out: the notice says so.
    void setBusy(const QString &notice);
    bool busy() const noexcept { return busy_; }
    // The matrix after the selected step of a large lab list is made off
    // the GUI thread: until it comes, the one before stays.
    bool matrixBusy() const noexcept { return matrixBusy_; }

    QListView *stepList() const { return list_; }
    QTableView *matrixView() const { return matrix_; }
    QLabel *notice() const { return notice_; }
    // The selected step in one line, cut to the window's width; whole in its
    // hint and, when cut, in stepLine() below it, to select and copy from.
    QLabel *detail() const { return detail_; }
    QLineEdit *stepLine() const { return stepLine_; }

    // Moves and sizes the window beside owner, or where it leaves owner's
    // buttons and as much of its grids as it can in sight (stepsWindowPlace),
    // on owner's screen, never narrower than leastUsefulWidth().
    void placeBeside(QWidget *owner);
    // The narrowest the window is of use at: its list and one matrix column.
    int leastUsefulWidth() const;

    // The matrix shown, rows at line breaks, cells between tabs.
    QString matrixText() const;

    // What «Печать…» and «Сохранить PDF…» put on paper: the steps and the
    // check page's result, when it has one.
    Handout handout() const;
    // «Печать…» and «Сохранить PDF…», beside the pages' tabs.
    QPushButton *printButton() const { return print_; }
    QPushButton *pdfButton() const { return pdf_; }

public slots:
    void copyMatrix();
    // Text and HTML tables together, for word processors.
    void copyAllSteps();
    // Asks for a file; HTML or LaTeX by the filter chosen.
    void saveSteps();

signals:
    // The window is closing: work on its pages stops.
    void closing();
    // The user chose the steps to show.
    void choiceMade(const gauss::LabChoice &choice);
    // The matrix made off the GUI thread is shown.
    void matrixShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes it, as it closes a dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    StepsDocumentExtras documentExtras() const;
    QWidget *makeChoices(QWidget *page);
    void choiceChanged();
    void updateDigitsSuffix();
    void showLabStep(int index);
    void showLabMatrix(int index, LabMatrix &&matrix);
    void stopLabMatrix();
    // The width the window takes around its splitter of list and matrix.
    int aroundSplitter() const;
    // The matrix view showing one column of the longest number.
    int oneColumnMatrixWidth() const;
    void showStep(int index);
    void fitColumns(std::int32_t firstRow, std::int32_t lastRow);
    void fitVisibleColumns();
    // The colours of the marked rows and their meaning, for under the matrix.
    QWidget *makeLegend(QWidget *parent);
    void updatePrintButtons();
    void showDetail(const QString &text);
    void elideDetail();

    QTabWidget *pages_;
    QWidget *choiceRow_;
    QComboBox *arithmetic_, *rounding_, *pivot_, *order_;
    QSpinBox *digits_;
    QWidget *decimalOptions_;
    bool settingChoice_ = false;
    bool busy_ = false;
    std::shared_ptr<const LabSteps> lab_;
    bool matrixBusy_ = false;
    std::uint64_t matrixRun_ = 0;
    std::shared_ptr<std::atomic<bool>> matrixCancel_;
    QLabel *notice_;
    QLabel *detail_;
    QLineEdit *stepLine_;
    QString detailText_; // the selected step's words, whole
    QListView *list_;
    QTableView *matrix_;
    QPushButton *copyMatrix_, *copyAll_, *save_, *print_, *pdf_;
    StepListModel *listModel_;
    StepMatrixModel *matrixModel_;
    std::shared_ptr<const StepHistory> history_;
    int current_ = -1;
    std::vector<int> columnLengths_; // the longest text of each column in the rows measured
    int characterWidth_ = 0;
};

} // namespace gauss

#endif // GAUSS_UI_STEPSWINDOW_H
