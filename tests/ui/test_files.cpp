// Systems to and from files in the window (Matr's «Открыть…», «Сохранить
// систему…», a file dropped from a file manager), and the cell a failed
// forward pass could not read.
#include "ui/mainwindow.h"

#include "numbers/numtext.h"
#include "solver/state.h"
#include "tests/support/filecases.h"
#include "tests/ui/support.h"
#include "ui/button.h"
#include "ui/notetip.h"
#include "ui/stringgrid.h"
#include "ui/systemfile.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::FailureRecorder;

// Each test gets a shown, active TForm1 whose file dialog is replaced by one that answers from
// openFrom and saveTo. A test writes a file into a temporary folder, sets the path, triggers an
// action of Matr's menu, then compares the grid, Edit1 and the recorded messages. The solver's
// VarCount and the decimal separator live outside the window, so the first is reset in SetUp(),
// and the tests that change the second set it back at their end.
class FilesTest : public ::testing::Test {
protected:
    // Tests also call this in the middle of their body for a new window. They must drop menu
    // first: it is a child of the old Matr, which dies with the old form, and the unique_ptr would
    // then delete it a second time. The messages in failures, the count in asked, the folder and
    // the two paths carry over such a call.
    void SetUp() override {
        resetSolverState();
        form = std::make_unique<TForm1>();
        ASSERT_TRUE(testing::showActive(*form));
        ASSERT_TRUE(dir.isValid());
        chooser.reset(); // a test may set up again: the one replaced goes back first
        // The paths are read when the dialog is asked for, not here, so a test may set openFrom or
        // saveTo at a later point. Left unset they are empty, which is how a cancelled dialog is
        // played.
        chooser = std::make_unique<testing::ScopedFileChooser>([this](QWidget *, const FileQuestion &question) {
            ++asked;
            return FileChoice{question.save ? saveTo : openFrom, {}};
        });
    }

    // Returns the full path for openFrom. The file is closed as the function returns, so its bytes
    // are on disk before the window reads it; a second write under the same name replaces the
    // first.
    QString write(const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The program's first megabyte under its name: a sanitizer build of the
    // whole program is longer than the longest file the window opens.
    QString executableHead() {
        QFile program(QStringLiteral(GAUSS_SOLVE_PATH));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        // 1 << 20 is 1,048,576 bytes; read() returns less if the program is shorter.
        return write(QStringLiteral("gauss-solve"), program.read(1 << 20));
    }

    // Builds the menu anew, as a right click would, and keeps it in menu so that it is still there
    // when the caller triggers the action. The next call deletes it. Null if no entry has this
    // object name.
    QAction *menuAction(const char *name) {
        menu.reset(form->Matr->createContextMenu());
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return nullptr;
    }

    // Takes the user's way: the text in Edit1 alone changes nothing until Button2's handler reads
    // it. Afterwards Matr and StringGrid1 have n + 1 columns and n rows, so setSize(3) gives 4 x
    // 3.
    void setSize(int n) {
        form->Edit1->setText(QString::number(n));
        form->Button2Click();
    }

    // Members are destroyed from the last to the first: the chooser, then the menu, then the form
    // that holds the menu's parent, and at the end the folder with its files. Keep menu declared
    // after form.
    QTemporaryDir dir;
    // Collects the texts the window would show in failure boxes. It outlives a repeated SetUp(),
    // so loops that count messages clear it themselves.
    FailureRecorder failures;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QMenu> menu;
    QString openFrom, saveTo;
    // How often the dialog was asked for, opens and saves together.
    int asked = 0;
    std::unique_ptr<testing::ScopedFileChooser> chooser;
};

// The order is part of the check: the file entries come last, behind a separator of their own.
// StringGrid1 has a context menu too, and must not offer to open a file.
TEST_F(FilesTest, MatrMenuOffersOpenAndSaveAfterItsOwnItems) {
    std::unique_ptr<QMenu> m(form->Matr->createContextMenu());
    QStringList texts;
    for (QAction *a : m->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators are written as "-", so a missing or doubled one shows up as a difference in the
    // list.
    EXPECT_EQ(texts,
              QStringList({QStringLiteral("Копировать"), QStringLiteral("Вставить"), QStringLiteral("Отменить вставку"),
                           QStringLiteral("-"), QStringLiteral("Выделить всё"), QStringLiteral("-"),
                           QStringLiteral("Открыть…"), QStringLiteral("Сохранить систему…")}));
    std::unique_ptr<QMenu> other(form->StringGrid1->createContextMenu());
    for (QAction *a : other->actions()) EXPECT_NE(a->text(), QStringLiteral("Открыть…"));
}

// A round trip: save, open in another window, compare, undo. The comma is in use throughout, so
// the numbers with a comma need no rewriting when read back.
TEST_F(FilesTest, SavedSystemOpensAgainAsItWasWithTheCurrentSeparator) {
    const char separator = decimalSeparator();
    setDecimalSeparator(',');
    setSize(3);
    const testing::Rows rows = {{"2", "1", "-1", "8"}, {"-3", "-1,5", "2", "-11"}, {"-2", "1", "2", "-3,25e1"}};
    testing::typeRows(*form->Matr, rows);
    // setCell() takes the column first. With n = 3 the columns are 0 to 3, so column 4 keeps its
    // text in the grid without belonging to the system.
    form->Matr->setCell(4, 0, QStringLiteral("hidden")); // outside the counts: not saved
    saveTo = dir.filePath(QStringLiteral("система.txt"));
    menuAction("saveSystemAction")->trigger();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
    QFile saved(saveTo);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Cells are parted by tabs and each row ends in a line feed. The texts go out as typed:
    // -3,25e1 is not turned into -32,5.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), QStringLiteral("2\t1\t-1\t8\n-3\t-1,5\t2\t-11\n-2\t1\t2\t-3,25e1\n"));

    // Into a fresh window, the current cell elsewhere: the block lands at the top-left cell.
    menu.reset(); // Matr's child
    // The chooser and the recorder belong to the fixture, not to the window, so they serve the new
    // form without another SetUp().
    form = std::make_unique<TForm1>();
    openFrom = saveTo;
    setSize(3);
    form->Matr->setCurrentCell(2, 2);
    form->Matr->setCell(0, 0, QStringLiteral("old"));
    menuAction("openFileAction")->trigger();
    // The yardstick is a window filled from the same rows without a file; 4 columns by 3 rows are
    // compared.
    EXPECT_EQ(testing::gridTexts(*form->Matr, 4, 3), testing::gridTexts(*testing::freshWindowWith(rows)->Matr, 4, 3));
    EXPECT_EQ(form->Matr->currentCell(), QPoint(0, 0));
    form->Matr->undoPaste();
    // One undo takes the whole file back: the overwritten cell has its earlier text again, and a
    // cell that was empty is empty.
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("old"));
    EXPECT_EQ(form->Matr->cell(1, 0), QString());
    setDecimalSeparator(separator);
}

// The grids' counts and the size field, for comparing the window before and after.
struct Sized {
    // The field's text as it stands, which need not be a number nor agree with n.
    QString edit1;
    std::int32_t n;
    QSize matr, stringGrid1;
    // Compares all four members, so one EXPECT_EQ covers the field, the solver's count and both
    // grids.
    bool operator==(const Sized &) const = default;
};

Sized sizedOf(const TForm1 &form) {
    // VarCount is the solver's own variable, not a property of the form. In the sizes, width
    // stands for columns and height for rows.
    return {form.Edit1->text(), VarCount, QSize(form.Matr->colCount(), form.Matr->rowCount()),
            QSize(form.StringGrid1->colCount(), form.StringGrid1->rowCount())};
}

// googletest finds this by its name and the argument's type, and uses it to print a Sized in a
// failed comparison instead of its raw bytes.
void PrintTo(const Sized &s, std::ostream *os) {
    *os << "Edit1 '" << s.edit1.toStdString() << "', n " << s.n << ", Matr " << s.matr.width() << "x" << s.matr.height()
        << ", StringGrid1 " << s.stringGrid1.width() << "x" << s.stringGrid1.height();
}

// Each case opens a file over a window full of other texts, checks the new size and cells, then
// undoes it with one Ctrl+Z and expects field, counts, cells and current cell as before.
TEST_F(FilesTest, OpenSetsTheSizeToTheFilesSystemAndItsUndoTakesBothBack) {
    const struct {
        const char *name;
        int before; // n set before the open; -1: none since start
        const char *text;
        // The expected size is the larger of the number rows and the longest row less one, for the
        // free terms. Two rows of 5 give max(2, 4) = 4; three rows of 3 give max(3, 2) = 3; a
        // single cell gives max(1, 0) = 1. A header row does not count.
        int n;
    } cases[] = {
        {"3 x 4 into 2 unknowns", 2, "2 1 -1 8\n-3 -1 2 -11\n-2 1 2 -3\n", 3},
        {"2 x 3 into 5 unknowns", 5, "1;2;3\n4;5;6\n", 2},
        {"a header, before any size", -1, "x1;x2;b\n1;2;3\n4;5;6\n", 2},
        {"rows shorter than the columns", 2, "1 2 3 4 5\n6 7 8 9 10\n", 4},
        {"one cell", 3, "7\n", 1},
        {"free terms missing", 4, "1 2 3\n4 5 6\n7 8 9\n", 3},
        {"a row short of its columns", 4, "1;2;3;4\n5;6;7;8\n", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        menu.reset();
        SetUp();
        if (c.before >= 0) setSize(c.before);
        // Differs from the size in force, so the undo has to restore the field's very text and
        // cannot pass by writing VarCount back.
        form->Edit1->setText(QStringLiteral("typed, not set"));
        // Fills 7 columns by 6 rows, more than the largest system here needs, so that there are
        // cells past each file's area to prove untouched.
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 7; ++col) form->Matr->setCell(col, r, QStringLiteral("old"));
        // The bottom-right cell may lie outside the grid once a smaller system is open; the undo
        // must bring back the size and this cell.
        form->Matr->setCurrentCell(form->Matr->colCount() - 1, form->Matr->rowCount() - 1);
        const QPoint current = form->Matr->currentCell();
        const Sized before = sizedOf(*form);

        openFrom = write(QStringLiteral("sys.txt"), c.text);
        menuAction("openFileAction")->trigger();
        testing::settle();
        ASSERT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
        EXPECT_EQ(sizedOf(*form), (Sized{QString::number(c.n), c.n, QSize(c.n + 1, c.n), QSize(c.n + 1, c.n)}));
        // The file's system holds no earlier number: a cell of its n x (n + 1)
        // area the file has none for is emptied; the cells past it stay.
        const QStringList lines = QString::fromUtf8(c.text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int first = lines.front().startsWith(QLatin1Char('x')) ? 1 : 0;
        for (int r = 0; r < 6; ++r) {
            const QStringList row = r + first < lines.size()
                                        ? lines[r + first].split(QRegularExpression(QStringLiteral("[ ;]")))
                                        : QStringList();
            for (int col = 0; col < 7; ++col) {
                // Three outcomes. In the case of two rows of 5, n is 4: row 0 holds the file's
                // numbers, row 2 is within the area but not in the file and is emptied, row 4 is
                // past the area and keeps "old".
                const QString expected = r >= c.n || col > c.n ? QStringLiteral("old")
                                         : col < row.size()    ? row[col]
                                                               : QString();
                EXPECT_EQ(form->Matr->cell(col, r), expected) << col << "," << r;
            }
        }
        // Nothing runs by itself: no pass has written anything.
        EXPECT_EQ(form->StringGrid1->cell(0, 0), QString());
        EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());

        // A single key press must undo the size and the cells together.
        QTest::keyClick(form->Matr, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(sizedOf(*form), before);
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 7; ++col) EXPECT_EQ(form->Matr->cell(col, r), QStringLiteral("old")) << col << "," << r;
        EXPECT_EQ(form->Matr->currentCell(), current);
    }

    // Opened, the system is solved by the two passes alone.
    menu.reset();
    SetUp();
    // Two unknowns are set on purpose: the file holds three, so the solution below comes out right
    // only if opening enlarged the system.
    setSize(2);
    openFrom = write(QStringLiteral("sys.txt"), cases[0].text);
    menuAction("openFileAction")->trigger();
    form->Button3Click();
    form->Button4Click();
    // The backward pass writes the last unknown first.
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("x3=-1\nx2=3\nx1=2\n"));
    EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
}

// Texts one a line, for messages that show which of them differ.
std::string shown(const QStringList &texts) { return texts.join(QLatin1Char('\n')).toStdString(); }

// Files as spreadsheets and other programs write them, the table that
// gauss-solve reads too, opened with either decimal mark in use: the size the
// file's, Matr its cells alone, numbers in the mark in use and a note when
// they changed, the system solved as gauss-solve solves it; or, for what is
// not text, a box and nothing changed. The window opens what is text but no
// system, to be put right in the grid.
TEST_F(FilesTest, FilesAsProgramsWriteThemOpenWithTheirCellsAndSize) {
    const char saved = decimalSeparator();
    for (const testing::FileCase &c : testing::fileCases()) {
        // The file's bytes stay the same while the mark in use changes, so a file with a mark of
        // its own is met both by the same mark and by the other one.
        for (const char mark : {'.', ','}) {
            SCOPED_TRACE(std::string(c.name) + ", decimal mark " + mark);
            menu.reset();
            SetUp();
            failures.clear();
            setDecimalSeparator(mark);
            // Markers for the refused files: this cell and the field below must survive them,
            // while an opened file replaces both.
            form->Matr->setCell(0, 0, QStringLiteral("kept"));
            form->Edit1->setText(QStringLiteral("1"));
            openFrom = c.executable ? executableHead()
                                    : write(QStringLiteral("sys.txt"), QByteArray::fromStdString(c.bytes));
            menuAction("openFileAction")->trigger();
            testing::settle();
            if (!c.read) {
                EXPECT_EQ(shown(failures.messages),
                          QStringLiteral("Файл «%1» не открыт: это не текстовый файл: в строке %2 %3.")
                              .arg(QFileInfo(openFrom).fileName())
                              .arg(c.notText.line)
                              .arg(QString::fromStdString(c.notText.what))
                              .toStdString());
                EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("kept"));
                EXPECT_EQ(form->Edit1->text(), QStringLiteral("1"));
                // A refused file must leave no undo step behind, or Ctrl+Z would act on an open
                // that never took place.
                EXPECT_FALSE(form->Matr->canUndoPaste());
                EXPECT_EQ(form->openNote(), QString());
                continue;
            }
            // The expected cells may depend on the mark in use, so the reading is asked for per
            // mark.
            const testing::FileReading &read = c.readingFor(mark);
            EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
            // All of the block shows: its rows, and its columns but the free terms'.
            int n = int(read.cells.size());
            // A row's last column is taken for the free terms: two rows of 4 cells give max(2, 3)
            // = 3 unknowns, and the third row stays empty.
            for (const std::vector<std::string> &row : read.cells) n = std::max(n, int(row.size()) - 1);
            EXPECT_EQ(form->Edit1->text(), QString::number(n));
            EXPECT_EQ(QSize(form->Matr->colCount(), form->Matr->rowCount()), QSize(n + 1, n));
            // A mark of 0 means that the file shows none. Then, as when both marks agree, the
            // cells stay as they are and no note is due.
            const bool remarked = read.mark != 0 && read.mark != mark;
            QStringList cells;
            for (int r = 0; r < n; ++r) {
                for (int col = 0; col <= n; ++col) {
                    QString cell;
                    if (std::size_t(r) < read.cells.size() && std::size_t(col) < read.cells[r].size())
                        cell = QString::fromStdString(read.cells[r][col]);
                    // With "." in the file and "," in use, 2.5 is expected in the grid as 2,5.
                    if (remarked) cell.replace(QLatin1Char(read.mark), QLatin1Char(mark));
                    cells << cell;
                }
            }
            EXPECT_EQ(shown(testing::gridTexts(*form->Matr, n + 1, n)), shown(cells));
            const QString note =
                remarked ? QStringLiteral("В файле «sys.txt» десятичный разделитель «%1»; числа записаны с «%2».")
                               .arg(QLatin1Char(read.mark))
                               .arg(QLatin1Char(mark))
                         : QString();
            EXPECT_EQ(form->openNote().toStdString(), note.toStdString());
            // From here on the messages are those of the two passes, not of the opening.
            failures.clear();
            if (read.isSystem()) {
                form->Button3Click();
                form->Button4Click();
                EXPECT_EQ(form->Memo1->toPlainText(), QString::fromUtf8(testing::kFileSystemSolved));
                EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
            } else if (const testing::FileCell &bad = read.notANumber; bad.line != 0) {
                // The pass stops at the cell gauss-solve names (the box adds the full stop).
                form->Button3Click();
                EXPECT_EQ(shown(failures.messages), "'" + bad.text + "' is not a valid floating point value");
                // The reading counts cells from 1 and names lines of the file, the grid counts
                // both from 0. rowOf() turns the file's line into the grid's row, as the two can
                // differ by more than one when lines hold no numbers.
                EXPECT_EQ(form->Matr->currentCell(), QPoint(bad.cell - 1, read.rowOf(bad.line)));
            }
        }
    }
    setDecimalSeparator(saved);
}

// The note on another decimal mark stays in view through what follows a file
// dialog or the start (the window active again, the focus back in the grid),
// which hid a tooltip at once; above the grid, so that no cell is covered;
// gone when the user goes on, and at once for a file without a note.
TEST_F(FilesTest, OpenNoteStaysUntilTheUserGoesOn) {
    const char saved = decimalSeparator();
    setDecimalSeparator(',');
    // With the comma in use this file needs its numbers rewritten and so brings the note; the next
    // one has commas already and brings none.
    const QString dotted = write(QStringLiteral("точки.csv"), "2.5,1,8\n1,-1,1\n");
    const QString plain = write(QStringLiteral("plain.txt"), "2,5;1;8\n1;-1;1\n");
    // The tip's pointer can be null, so it is tested before its visibility.
    const auto tipShown = [&] { return form->openNoteTip() && form->openNoteTip()->isVisible(); };

    const struct {
        const char *name;
        std::function<void()> then;
        bool stays;
    } afterwards[] = {
        {"the window active again", [&] {
             // The events are sent by hand, so the outcome does not depend on when a window
             // manager would send them.
             QEvent activate(QEvent::WindowActivate);
             QApplication::sendEvent(form.get(), &activate);
         }, true},
        {"the focus back in the grid", [&] { form->Matr->setFocus(); QFocusEvent in(QEvent::FocusIn); QApplication::sendEvent(form->Matr, &in); }, true},
        {"the pointer leaves the grid", [&] { QEvent leave(QEvent::Leave); QApplication::sendEvent(form->Matr, &leave); }, true},
        {"a key", [&] { QTest::keyClick(form->Matr, Qt::Key_Right); }, false},
        {"a click", [&] { QTest::mouseClick(form->Memo1->viewport(), Qt::LeftButton); }, false},
        {"a file without a note", [&] { form->openSystemFile(plain); }, false},
    };
    for (const auto &a : afterwards) {
        SCOPED_TRACE(a.name);
        // Opened anew for each step, since some of the steps before have taken the note away.
        form->openSystemFile(dotted);
        testing::settle();
        ASSERT_TRUE(tipShown());
        EXPECT_EQ(form->openNoteTip()->text(),
                  QStringLiteral("В файле «точки.csv» десятичный разделитель «.»; числа записаны с «,»."));
        const QRect tip = form->openNoteTip()->frameGeometry();
        const QRect grid(form->Matr->mapToGlobal(QPoint(0, 0)), form->Matr->size());
        // QRect's bottom() is its last row of pixels: a tip 20 high at y = 100 ends at 119, and
        // the grid below it starts at 120. The two touch without overlapping.
        EXPECT_EQ(tip.bottom() + 1, grid.top());
        EXPECT_EQ(tip.left(), grid.left());
        a.then();
        testing::settle();
        EXPECT_EQ(tipShown(), a.stays);
    }
    setDecimalSeparator(saved);
}

TEST(NoteTip, GoesAfterItsTimeAndWithItsWindow) {
    QWidget window;
    auto *anchor = new QWidget(&window);
    window.resize(200, 100);
    anchor->setGeometry(10, 50, 100, 30);
    ASSERT_TRUE(testing::showActive(window));
    // Declared after the window, so it is destroyed before the window and the anchor.
    NoteTip tip(anchor);
    // The point is in the anchor's coordinates and the last argument is the time to stay in
    // milliseconds.
    tip.showNote(QStringLiteral("примечание"), QPoint(0, 0), 50);
    EXPECT_TRUE(tip.isVisible());
    // It follows its window when the window manager moves it.
    window.move(window.pos() + QPoint(30, 20));
    testing::settle();
    // The tip's lower edge again meets the anchor's top-left corner, now at the moved place.
    EXPECT_EQ(tip.frameGeometry().bottomLeft() + QPoint(0, 1), anchor->mapToGlobal(QPoint(0, 0)));
    QTest::qWait(200);
    EXPECT_FALSE(tip.isVisible());

    // Ten seconds are far longer than the test runs, so it is the hidden window that takes the tip
    // away and not its time.
    tip.showNote(QStringLiteral("примечание"), QPoint(0, 0), 10000);
    window.hide();
    testing::settle();
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(FilesTest, CancelledDialogsChangeNothing) {
    form->Matr->setCell(0, 0, QStringLiteral("kept"));
    menuAction("openFileAction")->trigger();
    menuAction("saveSystemAction")->trigger();
    // Both dialogs were really asked for; without this the test would also pass if the actions did
    // nothing.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("kept"));
    EXPECT_FALSE(form->Matr->canUndoPaste());
    EXPECT_TRUE(failures.messages.isEmpty());
    // An empty folder shows that the cancelled save wrote no file, under whatever name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// One window serves all the cases, which works because a refused file leaves nothing behind: the
// undo must still be unavailable after the last of them.
TEST_F(FilesTest, FilesThatAreNotSystemsGiveABoxAndChangeNothing) {
    // One byte over the limit, the shortest file that must be refused for its length.
    QByteArray tooLong(kLongestSystemFile + 1, '1');
    const struct {
        const char *name;
        QString path;
        const char *says;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.txt")), "не открыт"},
        {"a folder", dir.path(), "это папка"},
        {"a NUL byte", write(QStringLiteral("nul.txt"), QByteArray("1 2\n3\0 4\n", 9)),
         "это не текстовый файл: в строке 2 управляющий байт 0x00 со смещением 5."},
        {"an image", write(QStringLiteral("x.png"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)),
         "это не текстовый файл: в строке 2 управляющий байт 0x1A со смещением 6."},
        {"UTF-16 of odd length", write(QStringLiteral("odd.txt"), QByteArray("\xFF\xFE\x31\x00\x32", 5)),
         "это не текстовый файл: в строке 1 лишний байт 0x32 со смещением 4: в UTF-16 число байтов чётное."},
        {"longer than 16 MB", write(QStringLiteral("big.txt"), tooLong), "длиннее 16 МБ"},
        {"a device without end", QStringLiteral("/dev/zero"), "это не обычный файл"},
        // No row of numbers: the words gauss-solve uses.
        {"an empty file", write(QStringLiteral("empty.txt"), ""),
         "Файл «empty.txt» не открыт: в нём нет ни одной строки с числами."},
        {"a header alone", write(QStringLiteral("header.txt"), "x1;x2;b\r\n"),
         "Файл «header.txt» не открыт: в нём нет ни одной строки с числами."},
        {"comments and a DOS end alone", write(QStringLiteral("comments.txt"), "# nothing yet\r\n\r\n\x1A"),
         "Файл «comments.txt» не открыт: в нём нет ни одной строки с числами."},
        {"a cell over the limit", write(QStringLiteral("cell.txt"), QByteArray(1'000'001, '7')), "не больше"},
        {"255 rows", write(QStringLiteral("tall.txt"), QByteArray("1\n").repeated(255)),
         "Файл «tall.txt» не открыт: система из него заняла бы строк: 255, столбцов: 1."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form->Matr->setCell(0, 0, QStringLiteral("kept"));
        form->Edit1->setText(QStringLiteral("1"));
        openFrom = c.path;
        menuAction("openFileAction")->trigger();
        testing::settle(); // refusals of the paste itself are queued
        // Exactly one box: a refusal must not be reported both by the reader and by the paste.
        ASSERT_EQ(failures.messages.size(), 1);
        EXPECT_TRUE(failures.messages[0].contains(QString::fromUtf8(c.says))) << qPrintable(failures.messages[0]);
        // A file is not the clipboard.
        EXPECT_TRUE(failures.messages[0].startsWith(QStringLiteral("Файл «"))) << qPrintable(failures.messages[0]);
        EXPECT_FALSE(failures.messages[0].contains(QStringLiteral("буфер"))) << qPrintable(failures.messages[0]);
        EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("kept"));
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("1"));
        EXPECT_FALSE(form->Matr->canUndoPaste());
        failures.clear();
    }
}

TEST_F(FilesTest, SaveThatCannotBeWrittenOrReadBackGivesABox) {
    setSize(1);
    form->Matr->setCell(0, 0, QStringLiteral("1"));
    form->Matr->setCell(1, 0, QStringLiteral("2"));
    // The folders do not exist. The message ends in the system's own reason, so the test compares
    // its beginning alone.
    saveTo = dir.filePath(QStringLiteral("no/such/folder/sys.txt"));
    menuAction("saveSystemAction")->trigger();
    ASSERT_EQ(failures.messages.size(), 1);
    EXPECT_TRUE(failures.messages[0].startsWith(QStringLiteral("Файл «sys.txt» не сохранён: ")))
        << qPrintable(failures.messages[0]);
    failures.clear();

    // A line break pasted into a cell's editor would split the row in the file.
    form->Matr->setCell(1, 0, QStringLiteral("2\n3"));
    saveTo = dir.filePath(QStringLiteral("sys.txt"));
    menuAction("saveSystemAction")->trigger();
    ASSERT_EQ(failures.messages.size(), 1);
    // People count from 1: the cell at column 1, row 0 is named as row 1, column 2.
    EXPECT_TRUE(failures.messages[0].contains(QStringLiteral("строка 1, столбец 2")))
        << qPrintable(failures.messages[0]);
    // The refusal comes before the file is made, so not even an empty one is left.
    EXPECT_FALSE(QFile::exists(saveTo));
}

// A name with a line break, a right-to-left override and ESC is quoted with
// them written out wherever the window names the file; nothing else in the
// message changes.
TEST_F(FilesTest, NamesThatWouldActInsteadOfShowingAreWrittenOutInEveryMessage) {
    const QString name = QStringLiteral("a\nФайл открыт.\u202Etxt.\x1B[2J");
    const QString shown = QStringLiteral("«a\\x0AФайл открыт.\\u202Etxt.\\x1B[2J»");
    const char separator = decimalSeparator();
    // With the comma in use, the file holding 1.5 in the last case brings the note.
    setDecimalSeparator(',');
    // Plays a file manager's drag over the first cell: the enter event first, then the drop, both
    // to the viewport, whose coordinates visualRect() uses.
    const auto drop = [&](const QString &path) {
        const QPoint at = form->Matr->visualRect(form->Matr->model()->index(0, 0)).center();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Matr->viewport(), &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Matr->viewport(), &event);
        testing::settle();
    };
    const auto open = [&](const QString &path) {
        openFrom = path;
        menuAction("openFileAction")->trigger();
        testing::settle();
    };
    const QString dir2 = dir.filePath(QStringLiteral("в"));
    ASSERT_TRUE(QDir().mkpath(dir2));
    // The actions run in the loop, not while the table is built, and their order counts: the
    // missing file has to come first, because the cases after it write a file of that very name.
    const struct {
        const char *name;
        std::function<void()> act;
        QString starts; // of the message, up to the name; "" for the note
        const char *ends;
    } cases[] = {
        {"a missing file", [&] { open(dir.filePath(name)); }, QStringLiteral("Файл "), " не открыт: "},
        {"a file that is no text", [&] { open(write(name, QByteArray("1\0", 2))); }, QStringLiteral("Файл "),
         " не открыт: это не текстовый файл: в строке 1 управляющий байт 0x00 со смещением 1."},
        {"a system too large", [&] { open(write(name, QByteArray("1\n").repeated(255))); }, QStringLiteral("Файл "),
         " не открыт: система из него заняла бы строк: 255, столбцов: 1."},
        {"a file dropped", [&] { drop(write(name, QByteArray("1\0", 2))); }, QStringLiteral("Файл "),
         " не открыт: это не текстовый файл: в строке 1 управляющий байт 0x00 со смещением 1."},
        {"a save into a folder that is gone", [&] {
             saveTo = QDir(dir2).filePath(name);
             // The folder goes just before the save, so the path is sound except that its folder
             // is gone.
             QDir(dir2).removeRecursively();
             menuAction("saveSystemAction")->trigger();
         }, QStringLiteral("Файл "), " не сохранён: "},
        {"the note on the decimal mark", [&] { open(write(name, "1.5 2\n")); }, QString(),
         " десятичный разделитель «.»; числа записаны с «,»."},
    };
    setSize(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        c.act();
        // value(0) gives an empty text when no message came, so the comparison fails with a report
        // instead of reading past the list.
        const QString said = c.starts.isEmpty() ? form->openNote() : failures.messages.value(0);
        const QString expected = (c.starts.isEmpty() ? QStringLiteral("В файле ") : c.starts) + shown +
                                 QString::fromUtf8(c.ends);
        EXPECT_TRUE(said.startsWith(expected)) << qPrintable(said);
        EXPECT_EQ(failures.messages.size(), c.starts.isEmpty() ? 0 : 1);
        // The raw characters may not turn up in the rest of the message either, such as in a
        // reason that repeats the path.
        for (const QChar raw : {QChar(u'\n'), QChar(0x202E), QChar(0x1B)}) EXPECT_FALSE(said.contains(raw));
    }
    ASSERT_NE(form->openNoteTip(), nullptr);
    EXPECT_EQ(form->openNoteTip()->text(), form->openNote());
    setDecimalSeparator(separator);
}

TEST_F(FilesTest, FileDroppedFromAFileManagerOpensAtTheTopLeftCell) {
    setSize(3);
    const QString path = write(QStringLiteral("dropped.txt"), "1 2\n3 4\n");
    // The pointer is over column 2, row 2, away from where the file must land.
    const QPoint at = form->Matr->visualRect(form->Matr->model()->index(2, 2)).center();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    mime.setText(QUrl::fromLocalFile(path).toString()); // file managers offer the name as text too
    // All three actions are on offer, as a move would let the file manager delete the original.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Matr->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(form->Matr->viewport(), &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction); // the file manager keeps its file
    testing::settle();
    EXPECT_EQ(form->Matr->cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(form->Matr->cell(1, 1), QStringLiteral("4"));
    // The cell under the pointer stays empty: the place of the drop does not decide where the
    // block goes.
    EXPECT_EQ(form->Matr->cell(2, 2), QString());
    EXPECT_TRUE(failures.messages.isEmpty());

    // Two files at once are not a system: the drag is not taken.
    QMimeData two;
    // The same good file twice, so it is the number of files that gets the drag turned down, not
    // their content.
    two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    QDragEnterEvent enterTwo(at, Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->Matr->viewport(), &enterTwo);
    EXPECT_FALSE(enterTwo.isAccepted());
}

// ---- Where a forward pass failed -------------------------------------------

TEST_F(FilesTest, CellTheForwardPassCouldNotReadBecomesCurrentOnceTheBoxCloses) {
    const struct {
        const char *name;
        int n;
        QPoint cell;     // (col, row) of the bad text
        const char *text;
    } cases[] = {
        {"a typo", 3, {2, 1}, "1,2.3"},
        {"empty", 3, {3, 2}, ""},
        {"beyond the largest double", 3, {0, 2}, "1e999"},
        {"far down a 50 x 51 system", 50, {37, 44}, "1,2.3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        menu.reset();
        SetUp();
        setSize(c.n);
        // 2 on the diagonal and 1 elsewhere makes a system that can be solved, so the text put in
        // next is the one thing that can stop the pass.
        for (int r = 0; r < c.n; ++r)
            for (int col = 0; col <= c.n; ++col) form->Matr->setCell(col, r, QString::number(r == col ? 2 : 1));
        form->Matr->setCell(c.cell.x(), c.cell.y(), QString::fromUtf8(c.text));
        form->Matr->setCurrentCell(0, 0);
        // No cell has these coordinates, so the check below fails if no failure is reported.
        QPoint whileShown(-1, -1);
        // Stands in for the recorder during the click, which is why failures stays empty here. The
        // reporter it replaced is returned and must be put back, since this one refers to
        // variables of the loop.
        const FailureReporter recorder = setFailureReporter([&](QWidget *, const QString &) {
            whileShown = form->Matr->currentCell();
        });
        testing::clickThroughWindow(form->Button3);
        setFailureReporter(recorder);
        EXPECT_EQ(whileShown, QPoint(0, 0)); // the message comes first, as it always did
        EXPECT_EQ(form->Matr->currentCell(), c.cell);
        // For the cell at column 37, row 44 this means that the grid has scrolled: being current
        // is not enough if the user cannot see it.
        EXPECT_TRUE(form->Matr->viewport()->rect().contains(
            form->Matr->visualRect(form->Matr->currentIndex()).center()));
        EXPECT_TRUE(form->Matr->hasFocus());
    }

    // A failure that is not a cell's (0/0 on the diagonal) leaves the current cell alone.
    menu.reset();
    SetUp();
    // One equation, 0 * x = 0: the texts can be read, and the failure comes from the division
    // alone.
    setSize(1);
    form->Matr->setCell(0, 0, QStringLiteral("0"));
    form->Matr->setCell(1, 0, QStringLiteral("0"));
    form->Matr->setCurrentCell(1, 0);
    // Must exist before the pass starts, as the warning comes up while Button3Click() is still
    // running.
    testing::BoxAnswerer boxes; // the zero-diagonal warning
    form->Button3Click();
    ASSERT_EQ(failures.messages.size(), 1);
    // Column 1 was chosen above so that a jump to the first cell would be noticed.
    EXPECT_EQ(form->Matr->currentCell(), QPoint(1, 0));
}

} // namespace
} // namespace gauss
