// The program's one window: the input grid Matr, the triangular matrix in
// StringGrid1, the result lines in Memo1, and the buttons that run the commands.
#ifndef GAUSS_UI_MAINWINDOW_H
#define GAUSS_UI_MAINWINDOW_H

#include "solver/passrecord.h"
#include "solver/window.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAction;
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace gauss {

// The faces the window's fonts ask for: Windows faces, which start-up maps to
// installed stand-ins.
inline constexpr char kSansFace[] = "MS Sans Serif";
inline constexpr char kPalatinoFace[] = "Palatino Linotype";

class NoteTip;
class SolutionSteps;

class CheckPage;
class HelpWindow;
struct TypedSystem;
class StepsWindow;
class TButton;
class TGroupBox;
class TStringGrid;

class TForm1 : public QWidget, public SolverWindow {
    Q_OBJECT
public:
    // Builds the window with all its controls, at its place and size, hidden.
    TForm1();
    ~TForm1() override;

    // The controls. The window owns them; they live as long as it does.
    TStringGrid *Matr = nullptr;
    TButton *Button2 = nullptr;
    TButton *BitBtn1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label1 = nullptr;
    TGroupBox *GroupBox1 = nullptr;
    TButton *Button3 = nullptr;
    TButton *Button4 = nullptr;
    TStringGrid *StringGrid1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;

    // The click handlers: each runs its command; a failure goes to the failure reporter.
    void Button2Click();
    void Button3Click();
    void Button4Click();

    // Matr's «Открыть…» (and a dropped file, and a file named at start): the
    // file's text pasted as a block at the top-left cell, then the size
    // command run for the file's system, as «Установить» with Edit1 set to
    // it; the paste's undo takes back both. «Сохранить систему…»: Matr's
    // cells inside its counts as tab-separated text. A failure shows a box
    // and changes nothing.
    void openSystemFile(const QString &path);
    // What the last open had to say besides (its numbers given the decimal
    // separator in use), shown as a hint over Matr; empty when nothing.
    const QString &openNote() const { return openNote_; }
    // The note's hint beside the grid; none before the first note.
    NoteTip *openNoteTip() const { return noteTip_; }
    void saveSystemFile(const QString &path);
    QAction *openFileAction = nullptr;
    QAction *saveSystemAction = nullptr;
    // «Проверка…»: the typed system solved exactly beside the printed unknowns,
    // on the «Проверка» page of the «Ход решения» window (made on first use,
    // closed with this one).
    void showCheck();
    // The system «Проверка» reads: Matr's texts within n, shared, not copied.
    TypedSystem typedSystem() const;
    // The page once the «Ход решения» window has been made, else null.
    CheckPage *checkPage() const;
    // Memo1's context menu: Qt's own text actions and «Проверка…»; the caller owns it.
    QMenu *createMemo1Menu(QPoint pos);
    // «Проверка…» (F8), in Memo1's menu and on its button.
    QAction *checkAction = nullptr;

    // «Справка» (F1): the guide in a window of its own, made on first use;
    // F1 in «Ход решения» opens it at the section on the page in view.
    QAction *helpAction = nullptr;
    void showHelp();
    HelpWindow *helpWindow() const;

    // The buttons that show what the menus and keys offer, in the window's
    // free area right of GroupBox1 and under the right-hand grids. Out of the
    // tab cycle: the keys in their hints reach them from anywhere.
    QPushButton *stepsButton = nullptr;
    QPushButton *checkButton = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *helpButton = nullptr;

    // The fixed-size surface that holds the controls, inside the window's scroll area.
    QWidget *canvas() const { return canvas_; }
    QScrollArea *scrollArea() const { return scrollArea_; }
    // «Ход решения»: its window and what it shows.
    SolutionSteps *solutionSteps() const { return steps_; }

    // What the three handlers' passes did: every view of a result reads it.
    const PassRecord &passRecord() const { return record_; }
    // The system the forward pass would read now: Matr's texts by their
    // change count (hidden cells too), the checked n and the separator.
    SystemStamp systemStamp() const;

    // SolverWindow
    std::string edit1Text() const override;
    void setMatrColCount(std::int32_t count) override;
    void setMatrRowCount(std::int32_t count) override;
    void setStringGrid1ColCount(std::int32_t count) override;
    void setStringGrid1RowCount(std::int32_t count) override;
    std::string matrCell(int col, int row) const override;
    void setStringGrid1Cell(int col, int row, const std::string &text) override;
    void matrRow(int row, int count, std::vector<std::string> &texts) const override;
    void setStringGrid1Row(int row, std::span<const std::string_view> texts) override;
    void matrCellFailed(int col, int row) override;
    void appendMemo1Line(const std::string &line) override;
    void showZeroDiagonalBox() override;

signals:
    // The window has closed; start-up decides what that means for the program.
    void closed();
    // The record or the system it is measured against changed: a view asks
    // again whether what it shows is current.
    void recordChanged();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createFileActions();
    void createEntryButtons();
    // Shift+F10 and the Menu key in Memo1: its menu at the caret.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void fitOuterSize();

    PassRecord record_;
    // «Проверка» as the second page of the «Ход решения» window.
    void addCheckPage(StepsWindow *window);
    // Checks the system as it stands on the page, wherever the window is.
    void startCheck();
    QPointer<CheckPage> checkPage_;

    QScrollArea *scrollArea_ = nullptr;
    QWidget *canvas_ = nullptr;
    SolutionSteps *steps_ = nullptr;
    // Zero-diagonal boxes still waiting, innermost last.
    QList<QPointer<QMessageBox>> openBoxes_;
    bool hasClosed_ = false; // no zero-diagonal box from now on
    bool outerSizeFitted_ = false;
    std::optional<QPoint> failedCell_; // the Matr cell the forward pass could not read
    QString openingFile_; // the shown name of the file whose text is being pasted
    std::optional<QSize> openedReach_; // how far that text reached past the grid
    void setOpenedSize(int n);
    void showOpenNote(const QString &note);
    QString openNote_;
    NoteTip *noteTip_ = nullptr; // the open's note, once there was one
    QPointer<HelpWindow> help_;
};

// The one main window, set by the program's start-up while the window lives.
extern TForm1 *Form1;

} // namespace gauss

#endif // GAUSS_UI_MAINWINDOW_H
