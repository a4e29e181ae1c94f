// The main window on Qt's offscreen platform: its controls, fonts, colours,
// tab order, hints, buttons, the result box and the operations the commands use.
#include "ui/mainwindow.h"

#include "numbers/concat.h"
#include "solver/commands.h"
#include "numbers/errors.h"
#include "solver/state.h"
#include "tests/ui/support.h"
#include "ui/button.h"
#include "ui/failure.h"
#include "ui/glyphs.h"
#include "ui/groupbox.h"
#include "ui/hintstyle.h"
#include "ui/memo.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace gauss {
namespace {

using testing::FailureRecorder;
using testing::settle;
using testing::typeRows;
using testing::whenMessageBoxShows;

// The ground that the window, its canvas, the labels, GroupBox1 and Edit1's field must share. The
// two grids and Memo1 are checked against the application's own base colour instead.
const QColor kWindowColour(215, 228, 242);

// Gives each test a fresh form, a recorder for reported failures and a clean solver state. The
// form is built but not shown, so a test that needs focus, visible scroll bars or screen positions
// has to show it first.
class MainWindowTest : public ::testing::Test {
protected:
    // Each test starts where the program starts: a command run by an earlier
    // test leaves VarCount and WorkMatrix behind.
    void SetUp() override {
        resetSolverState();
        form = std::make_unique<TForm1>();
    }
    // googletest calls this before the fixture's members are destroyed, so the form still exists
    // when the solver state is reset.
    void TearDown() override { resetSolverState(); }

    // The fatal assertion needs a void function, and it leaves only this helper: a test whose
    // window does not come up is marked as failed, but its body runs on.
    void showActive() { ASSERT_TRUE(testing::showActive(*form)); }

    // Searches the whole tree under the form by object name, so Button3 is found although it sits
    // inside GroupBox1. A missing name is a non-fatal failure and yields null, so a caller that
    // needs the widget must check it before use.
    QWidget *control(const char *name) const {
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Clicks a button with the mouse, as a user does.
    static void press(QAbstractButton *button) { testing::clickThroughWindow(button); }

    // Declared before the form, so it is constructed first and destroyed last: the recorder is in
    // place for the form's whole life.
    FailureRecorder failures;
    std::unique_ptr<TForm1> form;
};

// The passes read Matr a row at a time as UTF-8; ASCII texts of up to 32
// characters are narrowed all at once, the rest the long way.
TEST_F(MainWindowTest, MatrRowsReadAsUtf8) {
    // The lengths stand on both sides of 16 and of 32 characters. U+0100 has a low byte of zero
    // and U+007F is the last ASCII character, so keeping only low bytes or testing the wrong limit
    // would show. The last text has 31 ASCII characters and then U+00E9 in place 32, where a check
    // that stops early would miss it.
    const QString texts[] = {"2.5",
                             "",
                             "-0.125",
                             "1234567890123456",
                             "12345678901234567",
                             QString::fromUtf8("\u00e9"),
                             QString::fromUtf8("1,5\u0445"),
                             QString(QChar(0x100)) + "1",
                             "x" + QString(QChar(0x7F)),
                             "-0.0833333333333333",
                             "12345678901234567890123456789012",
                             "123456789012345678901234567890123",
                             "1234567890123456789012345678901" + QString(QChar(0xE9))};
    const int count = int(std::size(texts));
    form->Matr->setColCount(count);
    for (int c = 0; c < count; ++c) form->Matr->setCell(c, 0, texts[c]);
    // Three strings for a row of 15 cells, so matrRow has to grow the vector as well as overwrite
    // what is there. The 40 marks are longer than the longest text of 33, so anything not cut off
    // after a shorter text would remain as a tail of '#'.
    std::vector<std::string> read(3, std::string(40, '#')); // reused storage, longer than the texts
    form->matrRow(0, count + 2, read); // the last two were never written
    // At least, not exactly: the vector may stay larger than the row. The assertion is fatal
    // because the loop below indexes up to count + 1.
    ASSERT_GE(read.size(), std::size_t(count + 2));
    for (int c = 0; c < count; ++c) EXPECT_EQ(read[std::size_t(c)], texts[c].toStdString()) << c;
    // Columns 13 and 14 lie beyond the grid's 13 columns, and they read as empty text rather than
    // keeping what the vector held.
    EXPECT_EQ(read[std::size_t(count)], "");
    EXPECT_EQ(read[std::size_t(count + 1)], "");
}

// ---- Layout -------------------------------------------------------------

TEST_F(MainWindowTest, EveryControlHasItsNameParentPlaceAndCaption) {
    struct Row {
        const char *name;
        const char *parent;
        QRect geometry; // labels and Edit1 size themselves: only their corner is checked
        const char *caption;
    };
    // Positions are relative to the parent, so Button3 and Button4 are given inside GroupBox1. A
    // null caption marks the grids, which reach the last branch below, where no caption is
    // compared.
    const Row rows[] = {
        {"Label1", "canvas", {64, 328, 149, 18}, "Количество переменных"},
        {"Label2", "canvas", {24, 16, 133, 23}, "Исходная матрица"},
        {"Label3", "canvas", {296, 16, 153, 23}, "Треугольная матрица"},
        {"Label4", "canvas", {552, 16, 79, 23}, "Результат"},
        {"Matr", "canvas", {16, 40, 257, 289}, nullptr},
        {"Button2", "canvas", {176, 368, 121, 25}, "Установить"},
        {"BitBtn1", "canvas", {176, 392, 121, 25}, "Выход"},
        {"Edit1", "canvas", {216, 328, 121, 21}, ""},
        {"GroupBox1", "canvas", {24, 360, 145, 105}, "Метод Гаусса"},
        {"Button3", "GroupBox1", {16, 16, 105, 25}, "Прямой ход"},
        {"Button4", "GroupBox1", {16, 56, 105, 25}, "Обратный ход"},
        {"StringGrid1", "canvas", {296, 40, 241, 289}, nullptr},
        {"Memo1", "canvas", {552, 40, 145, 289}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget *w = control(row.name);
        ASSERT_NE(w, nullptr);
        // The direct parent is compared, not just any ancestor, since the positions in the table
        // mean something only relative to it.
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(row.parent));
        EXPECT_EQ(w->window(), form.get());
        EXPECT_FALSE(w->isHidden());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(w->pos(), row.geometry.topLeft());

        const QString caption = QString::fromUtf8(row.caption ? row.caption : "");
        if (auto *label = qobject_cast<QLabel *>(w)) {
            EXPECT_EQ(label->text(), caption);
            const QFontMetrics metrics(label->font());
            // A label is exactly as large as its text in its own font, so the expected size is
            // measured here and the width and height in the table go unused for labels.
            EXPECT_EQ(w->size(), QSize(metrics.horizontalAdvance(caption), metrics.height()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            EXPECT_EQ(button->text(), caption);
            EXPECT_EQ(w->size(), row.geometry.size());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            EXPECT_EQ(group->title(), caption);
            EXPECT_EQ(w->size(), row.geometry.size());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            EXPECT_EQ(edit->text(), caption);
            EXPECT_EQ(w->width(), row.geometry.width());
            // The width is fixed by the table, but the height follows the font: its line height
            // plus 8 pixels. The 21 in the table is therefore not compared.
            EXPECT_EQ(w->height(), QFontMetrics(edit->font()).height() + 8);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            EXPECT_EQ(memo->toPlainText(), caption);
            EXPECT_EQ(w->size(), row.geometry.size());
        } else {
            EXPECT_EQ(w->size(), row.geometry.size());
        }
    }
    // Seen from the window, the grouped buttons lie where the window's own layout puts them.
    EXPECT_EQ(form->Button3->mapTo(form->canvas(), QPoint()), QPoint(40, 376));
    // GroupBox1 stands at (24, 360) and Button4 at (16, 56) within it, which gives (40, 416) on
    // the canvas.
    EXPECT_EQ(form->Button4->mapTo(form->canvas(), QPoint()), QPoint(40, 416));
}

// Code reaches the controls through the form's fields, while lookups in the tests go by object
// name. This ties the two together, so that two fields assigned the wrong way round cannot go
// unnoticed.
TEST_F(MainWindowTest, FieldsNameTheirControls) {
    const std::pair<QWidget *, const char *> fields[] = {
        {form->Matr, "Matr"},           {form->Button2, "Button2"},         {form->BitBtn1, "BitBtn1"},
        {form->Edit1, "Edit1"},         {form->Label1, "Label1"},           {form->GroupBox1, "GroupBox1"},
        {form->Button3, "Button3"},     {form->Button4, "Button4"},         {form->StringGrid1, "StringGrid1"},
        {form->Memo1, "Memo1"},         {form->Label2, "Label2"},           {form->Label3, "Label3"},
        {form->Label4, "Label4"},
    };
    for (const auto &[widget, name] : fields) EXPECT_EQ(widget->objectName(), QString::fromLatin1(name));
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
}

TEST_F(MainWindowTest, WindowIsATopLevelWithItsCaptionPlaceAndSize) {
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Системы линейных уравнений"));
    form->show();
    // The frame geometry is read only after the window is exposed, when the platform has placed
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The offscreen platform draws no frame: the outer size is the client size.
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(191, 154));
    // Larger than the 697 by 465 pixels the controls take up, so the window opens without scroll
    // bars.
    EXPECT_EQ(form->frameGeometry().size(), QSize(708, 534));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST_F(MainWindowTest, SmallWindowScrollsAndNoControlMoves) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Pending layout events have to run first, because the scroll area decides about its bars
    // while handling them.
    settle();
    QScrollArea *area = form->scrollArea();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());

    struct Case {
        QSize client;
        bool horizontal, vertical;
    };
    // The extent comes from the outermost controls: Memo1 ends at 552 + 145 = 697 across and
    // GroupBox1 at 360 + 105 = 465 down. At 900 by 464 one pixel of height is missing, but the
    // vertical bar fits into the spare width, so no horizontal bar follows.
    const Case cases[] = {
        {{697, 465}, false, false}, // exactly the controls' extent
        {{696, 465}, true, true},   // the horizontal bar then takes height too
        {{900, 464}, false, true},
        {{400, 300}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.client.width() << "x" << c.client.height());
        form->resize(c.client);
        settle();
        EXPECT_EQ(area->horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.vertical);
        // Geometry is relative to the canvas, so scrolling does not change it. A difference here
        // would mean that a layout had moved or stretched the control.
        EXPECT_EQ(form->Memo1->geometry(), QRect(552, 40, 145, 289));
        EXPECT_EQ(form->GroupBox1->geometry(), QRect(24, 360, 145, 105));
    }
}

TEST_F(MainWindowTest, FontsAreTheDescribedFacesAndPixelSizes) {
    struct Row {
        const char *name;
        const char *face;
        int pixelSize;
        bool bold, italic, underline;
    };
    const Row rows[] = {
        {"Label1", "Palatino Linotype", 13, false, false, true},
        {"Label2", "Palatino Linotype", 16, false, true, true},
        {"Label3", "Palatino Linotype", 16, false, true, true},
        {"Label4", "Palatino Linotype", 16, false, true, true},
        {"Memo1", "Palatino Linotype", 16, true, true, false},
        {"Matr", "MS Sans Serif", 11, false, false, false},
        {"Button2", "MS Sans Serif", 11, false, false, false},
        {"BitBtn1", "MS Sans Serif", 11, false, false, false},
        {"Edit1", "MS Sans Serif", 11, false, false, false},
        {"GroupBox1", "MS Sans Serif", 11, false, false, false},
        {"Button3", "MS Sans Serif", 11, false, false, false},
        {"Button4", "MS Sans Serif", 11, false, false, false},
        {"StringGrid1", "MS Sans Serif", 11, false, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QFont font = control(row.name)->font();
        // QFont returns the family that was asked for, even where it is not installed. Which face
        // is really drawn is the business of QFontInfo below.
        EXPECT_EQ(font.family(), QString::fromLatin1(row.face));
        EXPECT_EQ(font.pixelSize(), row.pixelSize);
        EXPECT_EQ(font.bold(), row.bold);
        EXPECT_EQ(font.italic(), row.italic);
        EXPECT_EQ(font.underline(), row.underline);
        // What is drawn is one of the substitutes, which all write Cyrillic.
        const QString drawn = testing::withoutFoundry(QFontInfo(font).family());
        // The match ignores case because the font system may spell a family differently from the
        // substitution list.
        EXPECT_TRUE(QFont::substitutes(font.family()).contains(drawn, Qt::CaseInsensitive)) << qPrintable(drawn);
    }
}

TEST_F(MainWindowTest, ColoursOfWindowLabelsFieldGridsAndMemo) {
    EXPECT_EQ(form->palette().color(QPalette::Window), kWindowColour);
    for (QWidget *w : {static_cast<QWidget *>(form->Label1), static_cast<QWidget *>(form->Label2),
                       static_cast<QWidget *>(form->Label3), static_cast<QWidget *>(form->Label4)}) {
        SCOPED_TRACE(qPrintable(w->objectName()));
        EXPECT_TRUE(w->autoFillBackground()); // opaque
        // The colour is looked up through the label's own background role, the one its automatic
        // fill uses, so the check follows what is painted.
        EXPECT_EQ(w->palette().color(w->backgroundRole()), kWindowColour);
    }
    EXPECT_EQ(form->GroupBox1->palette().color(QPalette::Window), kWindowColour);
    // A line edit paints its field with Base, not with Window, so this is the role that has to
    // carry the window's colour.
    EXPECT_EQ(form->Edit1->palette().color(QPalette::Base), kWindowColour);
    EXPECT_EQ(form->canvas()->palette().color(QPalette::Window), kWindowColour);

    // Taken from the application's palette at run time rather than written as a fixed white, so
    // the test holds under whatever palette the platform supplies.
    const QColor base = QApplication::palette().color(QPalette::Base);
    for (QWidget *w : {static_cast<QWidget *>(form->Matr), static_cast<QWidget *>(form->StringGrid1),
                       static_cast<QWidget *>(form->Memo1)}) {
        SCOPED_TRACE(qPrintable(w->objectName()));
        EXPECT_EQ(w->palette().color(QPalette::Base), base);
    }
}

TEST_F(MainWindowTest, GridsAreConfiguredForInputAndForShow) {
    EXPECT_TRUE(form->Matr->isEditable());
    EXPECT_TRUE(form->Matr->hasSingleBorder());
    EXPECT_FALSE(form->StringGrid1->isEditable());
    EXPECT_FALSE(form->StringGrid1->hasSingleBorder());
    // Before a size is set, both grids are a single empty cell. Other tests use a column count
    // still at 1 as proof that no command has run.
    for (TStringGrid *grid : {form->Matr, form->StringGrid1}) {
        EXPECT_EQ(grid->colCount(), 1);
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->cell(0, 0), QString());
    }
}

TEST_F(MainWindowTest, GroupCaptionSitsInTheFrameTopEdge) {
    // The group box is drawn into an image without being shown. RGB32 has no transparency, so its
    // pixels compare directly with the palette's opaque colours.
    QImage image(form->GroupBox1->size(), QImage::Format_RGB32);
    form->GroupBox1->render(&image);
    // The top line runs through the middle of the caption, so its height is half the caption
    // font's line height.
    const int line = QFontMetrics(form->GroupBox1->font()).height() / 2;
    const QRgb shadow = form->GroupBox1->palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(image.pixel(3, line), shadow);                           // the top line left of the caption
    EXPECT_EQ(image.pixel(form->GroupBox1->width() - 4, line), shadow); // and right of it
    EXPECT_EQ(image.pixel(0, 60), shadow);                             // the left edge
    // Behind the caption the line gives way to the caption's ground and letters.
    int ground = 0;
    // Counts the pixels from x = 10 to 59 that are not the line's colour. More than 40 of these 50
    // must differ, which leaves room for up to nine that happen to match, while an unbroken line
    // would score none.
    for (int x = 10; x < 60; ++x) ground += image.pixel(x, line) != shadow;
    EXPECT_GT(ground, 40);
}

// ---- Keyboard -----------------------------------------------------------

TEST_F(MainWindowTest, FocusStartsOnMatrAndTabCyclesBothWays) {
    showActive();
    EXPECT_EQ(QApplication::focusWidget(), form->Matr);

    // The order in which Tab must visit the controls after Matr. Matr comes last, so the loop also
    // proves that the cycle closes.
    const QList<QWidget *> order = {form->Button2, form->BitBtn1,     form->Edit1, form->Button3,
                                    form->Button4, form->StringGrid1, form->Memo1, form->Matr};
    for (QWidget *expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << qPrintable(expected->objectName());
    }
    // The forward loop ended on Matr, the last entry, so going back starts one before it at Memo1
    // (index 6) and runs down to Button2 (index 0). The extra step at -1 stands for the wrap from
    // Button2 to Matr, which is why the index must be signed.
    for (qsizetype i = order.size() - 2; i >= -1; --i) {
        QWidget *expected = i >= 0 ? order[i] : form->Matr;
        // Qt reports Shift+Tab as a key of its own, Key_Backtab with the Shift modifier, so
        // sending Key_Tab would not walk backwards.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected) << qPrintable(expected->objectName());
    }
}

TEST_F(MainWindowTest, TabInMemoMovesOnAndTypesNothing) {
    showActive();
    form->Memo1->setFocus();
    // Letters are typed first to show that the box does accept keys. Without that, the missing tab
    // character would prove nothing.
    QTest::keyClicks(form->Memo1, QStringLiteral("ab"));
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(QApplication::focusWidget(), form->Matr);
}

// In a dialog, an autoDefault button can be pressed by Enter from another control, and an
// ampersand in a caption would bind Alt with the following letter. Both would start a command that
// the user did not aim at.
TEST_F(MainWindowTest, NoButtonIsDefaultAndNoCaptionHasAnAccelerator) {
    for (TButton *button : {form->Button2, form->BitBtn1, form->Button3, form->Button4}) {
        EXPECT_FALSE(button->autoDefault()) << qPrintable(button->objectName());
        EXPECT_FALSE(button->isDefault()) << qPrintable(button->objectName());
        EXPECT_FALSE(button->text().contains(QLatin1Char('&')));
    }
    EXPECT_FALSE(form->GroupBox1->title().contains(QLatin1Char('&')));
}

TEST_F(MainWindowTest, FocusedButtonFiresOnSpaceAndEnterOnly) {
    showActive();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool fires;
    };
    const Case cases[] = {
        {Qt::Key_Space, Qt::NoModifier, true},
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Escape, Qt::NoModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
    };
    // BitBtn1 is left out because firing it closes the window, which would spoil the remaining
    // cases. The exit button has its own test with a new form for each key.
    for (TButton *button : {form->Button2, form->Button3, form->Button4}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(qPrintable(button->objectName() + QLatin1Char(' ') + QString::number(c.key)));
            button->setFocus();
            int clicks = 0;
            // The lambda holds a reference to the local counter, so it is disconnected before the
            // counter goes out of scope. Otherwise the next click would write to a dead variable.
            auto counter = QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
            QTest::keyClick(button, c.key, c.modifiers);
            QObject::disconnect(counter);
            EXPECT_EQ(clicks, c.fires ? 1 : 0);
        }
    }
}

TEST_F(MainWindowTest, EnterInEdit1AndEscapeAnywhereStartNothing) {
    showActive();
    form->Edit1->setFocus();
    QTest::keyClicks(form->Edit1, QStringLiteral("3"));
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QTest::keyClick(form->Edit1, Qt::Key_Escape);
    form->Button2->setFocus();
    QTest::keyClick(form->Button2, Qt::Key_Escape);
    // With 3 in Edit1, Button2's command would have set four columns, so a count of 1 shows that
    // neither Enter nor Escape ran it.
    EXPECT_EQ(form->Matr->colCount(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(failures.messages.isEmpty());
}

TEST_F(MainWindowTest, Edit1SelectsItsWholeTextWhenTabbedInto) {
    showActive();
    form->Edit1->setText(QStringLiteral("12"));
    form->BitBtn1->setFocus();
    // BitBtn1 comes just before Edit1 in the tab order, so one Tab enters the field. It has to be
    // a real key press, since a line edit selects its text when focus arrives by Tab and not on a
    // plain setFocus.
    QTest::keyClick(form->BitBtn1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Edit1);
    EXPECT_EQ(form->Edit1->selectedText(), QStringLiteral("12"));
}

TEST_F(MainWindowTest, Edit1TakesAnyTextWithoutLimit) {
    // QLineEdit cuts text at 32767 characters unless its maximum length is raised, so 100000
    // characters show that the limit has been lifted.
    const QString longText(100000, QLatin1Char('7'));
    form->Edit1->setText(longText);
    EXPECT_EQ(form->Edit1->text(), longText);
}

// ---- Hints --------------------------------------------------------------

// Returns the hint shown after the pointer rested on w at point (its middle by default).
QString hintOver(QWidget *w, QPoint point = QPoint(-1, -1)) {
    // A placeholder goes up first, replacing a hint left by an earlier call. If it is still the
    // current text after the event, the widget showed nothing, and the function returns an empty
    // string.
    const QString none = QStringLiteral("(no hint)");
    QToolTip::showText(QPoint(0, 0), none);
    // The point (-1, -1) doubles as the mark for "use the middle", so that position itself cannot
    // be asked for.
    if (point == QPoint(-1, -1)) point = w->rect().center();
    // The event must go to the innermost child under the point, as a real pointer's would: in a
    // scrolling control that is the viewport, not the control itself. A tooltip event that is not
    // accepted climbs to the parents, so a hint set on one of them would be seen too.
    QWidget *target = w->childAt(point);
    if (!target) target = w;
    // Point is given in w's coordinates, but the event needs those of the widget that receives it.
    const QPoint local = target->mapFrom(w, point);
    QHelpEvent event(QEvent::ToolTip, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown == none ? QString() : shown;
}

TEST_F(MainWindowTest, OnlyFiveControlsShowTheirHints) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const std::pair<const char *, const char *> hinted[] = {
        {"Matr", "Введите сюда нужную Вам матрицу, предварительно установив её размер"},
        {"Button2", "нажмите эту кнопку, чтобы установить размер матрицы"},
        {"Edit1", "Здесь Вы можете установить размер матрицы, подтвердив его кнопкой установить"},
        {"StringGrid1", "Здесь вы видите треугольную матрицу"},
        {"Memo1", "Конечный результат"},
    };
    for (const auto &[name, hint] : hinted) {
        SCOPED_TRACE(name);
        QWidget *w = control(name);
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(hint));
        EXPECT_EQ(w->toolTipDuration(), kHintHidePauseMs);
        EXPECT_EQ(hintOver(w), QString::fromUtf8(hint));
    }
    // These controls must yield no hint even though the event climbs to their parents, so this
    // also covers GroupBox1 and the canvas behind them.
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "GroupBox1", "Button3", "Button4", "BitBtn1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(hintOver(control(name)), QString());
    }
    // Memo1 ends at y = 329 and GroupBox1 at x = 169, so no control lies at (680, 400) and the
    // event goes to the canvas itself.
    EXPECT_EQ(hintOver(form->canvas(), QPoint(680, 400)), QString()); // bare window
}

// A text cut off by its cell or by Memo1's width shows whole where the
// pointer rests; a text that fits leaves the control's own hint.
TEST_F(MainWindowTest, ClippedTextsShowWhole) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Edit1->setText(QStringLiteral("2"));
    form->Button2Click(); // two columns in each grid
    const QString longNumber = QStringLiteral("-1.23456789012346E-300");
    form->Matr->setCell(0, 0, longNumber);
    form->Matr->setCell(1, 0, QStringLiteral("7"));
    form->StringGrid1->setCell(0, 0, QStringLiteral("1.5"));
    form->StringGrid1->setCell(1, 0, longNumber);
    // The first line fits the 145 pixel box. The second is 3 + 22 + 22 = 47 characters long and
    // runs past its right edge.
    form->Memo1->setPlainText(QStringLiteral("x1=2\nx2=") + longNumber + longNumber);
    // The cell's rectangle is in viewport coordinates while hintOver expects those of the control,
    // which also include its frame, so the centre is mapped across.
    const auto cellPoint = [](TStringGrid *grid, int col) {
        const QRect cell = grid->visualRect(grid->model()->index(0, col));
        return grid->viewport()->mapTo(grid, cell.center());
    };
    // The caret rectangle at the start of a block lies at its left end, which is in view even when
    // the line itself is cut off. Lines do not wrap, so the block number is the line number.
    const auto linePoint = [&](int line) {
        QTextCursor cursor(form->Memo1->document()->findBlockByNumber(line));
        return form->Memo1->viewport()->mapTo(form->Memo1, form->Memo1->cursorRect(cursor).center());
    };
    // The points are computed while this table is built, so it has to come after the cells and the
    // memo have been filled.
    const struct {
        const char *what;
        QWidget *control;
        QPoint point;
        QString shown;
    } cases[] = {
        {"Matr, cut", form->Matr, cellPoint(form->Matr, 0), longNumber},
        {"Matr, whole", form->Matr, cellPoint(form->Matr, 1), form->Matr->toolTip()},
        {"StringGrid1, whole", form->StringGrid1, cellPoint(form->StringGrid1, 0), form->StringGrid1->toolTip()},
        {"StringGrid1, cut", form->StringGrid1, cellPoint(form->StringGrid1, 1), longNumber},
        {"Memo1, whole", form->Memo1, linePoint(0), form->Memo1->toolTip()},
        {"Memo1, cut", form->Memo1, linePoint(1), QStringLiteral("x2=") + longNumber + longNumber},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hintOver(c.control, c.point), c.shown);
    }
    // Columns and the box keep their widths.
    EXPECT_EQ(form->Matr->columnWidth(0), TStringGrid::kColPitch);
    EXPECT_EQ(form->Memo1->width(), 145);
}

TEST(HintStyleTest, HintsWakeAfterHalfASecond) {
    // The fall-asleep delay is compared with what the base style answers at run time, not with a
    // number, so the test does not depend on which style lies beneath.
    HintStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    // Everything else is the base style's.
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_FallAsleepDelay),
              style.baseStyle()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay));
}

// ---- The exit button ----------------------------------------------------

TEST_F(MainWindowTest, ExitButtonShowsItsPictureLeftOfItsCaption) {
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Выход"));
    EXPECT_EQ(form->BitBtn1->iconSize(), QSize(18, 18));
    const QIcon icon = form->BitBtn1->icon();
    // Both pictures are asked for at the button's icon size of 18 by 18, so 17 is the last row and
    // column and the corner checks read real corners.
    const QImage normal = icon.pixmap(QSize(18, 18), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(18, 18), QIcon::Disabled).toImage();
    ASSERT_FALSE(normal.isNull());
    EXPECT_NE(normal, disabled);
    // A picture on a transparent ground: its corners are clear, its middle is not.
    EXPECT_EQ(qAlpha(normal.pixel(17, 0)), 0);
    EXPECT_EQ(qAlpha(normal.pixel(0, 17)), 0);
    EXPECT_GT(qAlpha(normal.pixel(10, 8)), 0);
    // The greyed twin has no colour.
    const QRgb grey = disabled.pixel(10, 8);
    // Equal red, green and blue make a pure grey. One point inside the picture stands for the
    // whole.
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
}

TEST_F(MainWindowTest, ExitButtonClosesTheWindowByMouseSpaceAndEnter) {
    struct Case {
        const char *how;
        std::function<void(TButton *)> press;
    };
    const Case cases[] = {
        {"mouse", [](TButton *b) { testing::clickThroughWindow(b); }},
        {"space", [](TButton *b) { QTest::keyClick(b, Qt::Key_Space); }},
        {"enter", [](TButton *b) { QTest::keyClick(b, Qt::Key_Return); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // The previous case closed its window, so each way of pressing gets a new form. The new
        // one is built before the assignment destroys the old one.
        form = std::make_unique<TForm1>();
        showActive();
        form->BitBtn1->setFocus();
        c.press(form->BitBtn1);
        // The form object outlives the closing of its window, so it can still be asked whether it
        // is visible.
        EXPECT_FALSE(form->isVisible());
    }
}

// ---- The result box -----------------------------------------------------

TEST_F(MainWindowTest, MemoAppendsEachLineBelowWhateverItHolds) {
    struct Case {
        const char *name;
        QString before; // typed by the user
        QString after;
    };
    const QString ls(QChar::LineSeparator);
    // When the box is empty or ends with a break, the new line goes in and is closed with a break
    // of its own. When the user's last line is open, the break goes before the new line and none
    // follows, so "note" becomes "note\nx1=1". A soft line break counts as a break and reads back
    // as a newline.
    const Case cases[] = {
        {"empty", "", "x1=1\n"},
        {"ends with a line break", "note\n", "note\nx1=1\n"},
        {"user's line without a break", "note", "note\nx1=1"},
        {"only a line break", "\n", "\nx1=1\n"},
        {"soft line break", "note" + ls, "note\nx1=1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit memo;
        memo.insertPlainText(c.before);
        // Puts the caret away from the end, so the test fails if the text is inserted where the
        // caret happens to be.
        memo.moveCursor(QTextCursor::Start);
        appendMemoLine(memo, QStringLiteral("x1=1"));
        EXPECT_EQ(memo.toPlainText(), c.after);
        // The character count includes the document's final paragraph mark, so the last caret
        // position is one less: "x1=1" and a break count as 6 characters and leave the caret at 5.
        EXPECT_EQ(memo.textCursor().position(), memo.document()->characterCount() - 1); // caret at the end
    }
}

TEST_F(MainWindowTest, MemoKeepsAllLinesInOrderAndShowsTheLast) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Memo1->setPlainText(QStringLiteral("мой текст"));
    for (int i = 1; i <= 300; ++i) form->appendMemo1Line(concat({"x", std::to_string(i), "=", std::string(i % 7, '9')}));
    settle();
    const QStringList lines = form->Memo1->toPlainText().split(QLatin1Char('\n'));
    // The starting text has no break at its end, so each append puts one before its line and none
    // after: 1 + 300 lines and no empty one at the end.
    ASSERT_EQ(lines.size(), 301);
    EXPECT_EQ(lines.first(), QStringLiteral("мой текст"));
    EXPECT_EQ(lines[1], QStringLiteral("x1=9"));
    // 300 % 7 is 6, so the last line carries six nines. Lines whose number is a multiple of 7 have
    // nothing after the equals sign.
    EXPECT_EQ(lines.last(), QStringLiteral("x300=") + QString(300 % 7, QLatin1Char('9')));
    QScrollBar *bar = form->Memo1->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // A value above zero shows that the box has scrolled away from its top, where the user's own
    // text stands.
    EXPECT_GT(bar->value(), 0);
    // The last line and the caret after it are in view; with both bars always
    // shown the range may reach a blank line further.
    const QRect view = form->Memo1->viewport()->rect();
    const QTextBlock lastLine = form->Memo1->document()->lastBlock().previous();
    EXPECT_TRUE(view.contains(form->Memo1->cursorRect(QTextCursor(lastLine))));
    EXPECT_TRUE(view.contains(form->Memo1->cursorRect()));
}

TEST_F(MainWindowTest, MemoShowsBothScrollBarsAlwaysAlsoWhileEmpty) {
    showActive();
    struct Case {
        const char *name;
        QString text;
    };
    // The first two texts need no scrolling in either direction, so bars that appear only on
    // demand would fail there. The other two overflow in width and in height.
    const Case cases[] = {
        {"empty", QString()},
        {"one short line", QStringLiteral("x1=1")},
        {"a line wider than the box", QStringLiteral("x1=") + QString(200, QLatin1Char('1'))},
        {"more lines than fit", QStringLiteral("x\n").repeated(50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->Memo1->setPlainText(c.text);
        settle();
        EXPECT_TRUE(form->Memo1->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(form->Memo1->verticalScrollBar()->isVisible());
    }
}

// Edit1 and Memo1 have the grid's sunken edge, two pixels of it, not the style's flat frame.
TEST_F(MainWindowTest, Edit1AndMemo1HaveTheSunkenEdgeOfMatr) {
    showActive();
    // The pixels in the middle of each side, inset pixels in from the outside.
    auto sides = [](QWidget *w, int inset) {
        // The grab draws the whole widget with its frame, not just the viewport, so the outermost
        // pixels belong to the edge under test.
        const QImage image = w->grab().toImage();
        const int x = image.width() / 2, y = image.height() / 2;
        // The order is top, left, bottom, right; the check for the sunken look below picks its
        // sides by these indices.
        return std::vector<QRgb>{image.pixel(x, inset), image.pixel(inset, y),
                                 image.pixel(x, image.height() - 1 - inset), image.pixel(image.width() - 1 - inset, y)};
    };
    for (QWidget *w : {static_cast<QWidget *>(form->Edit1), static_cast<QWidget *>(form->Memo1)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        for (int inset : {0, 1}) {
            SCOPED_TRACE(inset);
            // Matr serves as the model, so no colour is written down here. Insets 0 and 1 cover
            // both pixels of the edge.
            EXPECT_EQ(sides(w, inset), sides(form->Matr, inset));
        }
        // Sunken: the top and left are shaded unlike the bottom and right.
        EXPECT_NE(sides(w, 0)[0], sides(w, 0)[2]);
    }
}

TEST_F(MainWindowTest, MemoDoesNotWrapLongLines) {
    EXPECT_EQ(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(form->Memo1->tabChangesFocus());
    EXPECT_FALSE(form->Memo1->isReadOnly());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->appendMemo1Line("x1=" + std::string(200, '1'));
    settle();
    // One layout line for a paragraph of 203 characters means that nothing was wrapped. The layout
    // is filled in only once the box has been shown and its events have run, hence the wait above.
    EXPECT_EQ(form->Memo1->document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_TRUE(form->Memo1->horizontalScrollBar()->isVisible());
}

// ---- The operations the commands use --------------------------------------

TEST_F(MainWindowTest, Edit1TextIsReadAsShownInUtf8) {
    // Spaces, Cyrillic letters and a dollar sign come back untouched: edit1Text neither trims nor
    // checks, so judging the text is left to its caller.
    for (const QString &text : {QString(), QStringLiteral(" 12 "), QStringLiteral("три"), QStringLiteral("$1F")}) {
        form->Edit1->setText(text);
        EXPECT_EQ(form->edit1Text(), text.toStdString());
    }
}

TEST_F(MainWindowTest, GridOperationsReachBothGrids) {
    form->setMatrColCount(4);
    form->setMatrRowCount(3);
    form->setStringGrid1ColCount(5);
    // A request for zero rows leaves one, as checked below: the grid does not shrink to nothing.
    form->setStringGrid1RowCount(0);
    EXPECT_EQ(form->Matr->colCount(), 4);
    EXPECT_EQ(form->Matr->rowCount(), 3);
    EXPECT_EQ(form->StringGrid1->colCount(), 5);
    EXPECT_EQ(form->StringGrid1->rowCount(), 1);

    form->Matr->setCell(2, 1, QStringLiteral("2,5"));
    form->Matr->setCell(9, 9, QStringLiteral("скрыто")); // outside the counts
    EXPECT_EQ(form->matrCell(2, 1), "2,5");
    // The grid keeps text written outside its current counts, and matrCell reads it back although
    // no such cell is displayed.
    EXPECT_EQ(form->matrCell(9, 9), QStringLiteral("скрыто").toStdString());
    EXPECT_EQ(form->matrCell(0, 0), "");

    form->setStringGrid1Cell(1, 0, "−0,5");
    form->setStringGrid1Cell(7, 7, "1E15");
    EXPECT_EQ(form->StringGrid1->cell(1, 0), QString::fromUtf8("−0,5"));
    EXPECT_EQ(form->StringGrid1->cell(7, 7), QStringLiteral("1E15"));
    // The same position was written in StringGrid1 alone, so text here would mean that the two
    // grids share their storage.
    EXPECT_EQ(form->Matr->cell(1, 0), QString()); // the other grid is untouched
}

TEST_F(MainWindowTest, ZeroDiagonalBoxWaitsWhileTheWindowStaysUsable) {
    showActive();
    form->Edit1->setText(QStringLiteral("2"));
    // The checks on the box run in a callback. Without this flag the test would pass even if the
    // box never appeared.
    bool inspected = false;
    // Registered before the box is opened, because showZeroDiagonalBox waits while the box is up
    // and nothing after that call could inspect it.
    whenMessageBoxShows([&](QMessageBox &box) {
        inspected = true;
        EXPECT_EQ(box.text(), QStringLiteral("Неверно заданна матрица"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Error"));
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_NE(box.button(QMessageBox::Ok), nullptr);
        EXPECT_EQ(box.parentWidget(), nullptr);
        // Without a parent and without modality the box does not block the main window, which is
        // what lets the click on Button2 below get through.
        EXPECT_EQ(box.windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(form->isEnabled());
        // A command started from the window runs to its end inside the wait.
        form->activateWindow();
        press(form->Button2);
        // Two variables give three columns, one more than there are unknowns, and two rows. The
        // command has finished although showZeroDiagonalBox has not yet returned.
        EXPECT_EQ(form->Matr->colCount(), 3);
        EXPECT_EQ(form->Matr->rowCount(), 2);
    });
    form->showZeroDiagonalBox();
    EXPECT_TRUE(inspected);
    EXPECT_EQ(testing::visibleMessageBox(), nullptr);
    EXPECT_TRUE(failures.messages.isEmpty());
}

TEST_F(MainWindowTest, ClosingTheWindowEndsAWaitingZeroDiagonalBox) {
    showActive();
    whenMessageBoxShows([&](QMessageBox &box) {
        // The exit button is pressed while showZeroDiagonalBox is still waiting. By the time the
        // click returns the box must be gone, or the wait would outlive the window it belongs to.
        press(form->BitBtn1);
        EXPECT_FALSE(box.isVisible());
    });
    form->showZeroDiagonalBox();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(testing::visibleMessageBox(), nullptr);
    // Once closed, a pass still running shows no further box.
    form->showZeroDiagonalBox();
    EXPECT_EQ(testing::visibleMessageBox(), nullptr);
}

// ---- Handlers -----------------------------------------------------------

TEST(RunHandlerTest, FailuresReachTheReporterByTheirMessage) {
    struct Case {
        const char *name;
        std::function<void()> handler;
        QStringList reported;
    };
    // The expected text is the exception's own message, for the program's exception types and the
    // standard ones alike. For bad_alloc it is taken from what(), since the wording is up to the
    // standard library.
    const Case cases[] = {
        {"no failure", [] {}, {}},
        {"conversion",
         [] { throw EConvertError("'abc' is not a valid integer value"); },
         {"'abc' is not a valid integer value"}},
        {"Cyrillic",
         [] { throw Exception("Количество переменных должно быть не больше 254"); },
         {QStringLiteral("Количество переменных должно быть не больше 254")}},
        {"floating point", [] { throw EZeroDivide(); }, {"Floating point division by zero"}},
        {"out of memory", [] { throw std::bad_alloc(); }, {QString::fromUtf8(std::bad_alloc().what())}},
        {"other std", [] { throw std::runtime_error("broken"); }, {"broken"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the list holds only what this handler reported, and the
        // case without a failure must leave it empty.
        FailureRecorder recorder;
        runHandler(nullptr, c.handler);
        EXPECT_EQ(recorder.messages, c.reported);
    }
}

TEST_F(MainWindowTest, FailedCommandIsReportedAndTheWindowGoesOn) {
    showActive();
    form->Edit1->setText(QStringLiteral("abc"));
    press(form->Button2);
    EXPECT_EQ(failures.messages, QStringList{QStringLiteral("'abc' is not a valid integer value")});
    EXPECT_EQ(failures.windows, QList<QWidget *>{form.get()}); // the error box's owner
    // The text is rejected before the grid is touched, so the column count is still the initial 1.
    EXPECT_EQ(form->Matr->colCount(), 1);

    form->Edit1->setText(QStringLiteral("300"));
    press(form->Button2);
    ASSERT_EQ(failures.messages.size(), 2);
    EXPECT_EQ(failures.messages[1], QString::fromUtf8(kTooManyVariablesMessage));

    form->Edit1->setText(QStringLiteral("2"));
    press(form->Button2);
    // Still the two earlier messages: a valid number after two failures works as usual and adds no
    // report.
    EXPECT_EQ(failures.messages.size(), 2);
    EXPECT_EQ(form->Matr->colCount(), 3);
    EXPECT_EQ(form->StringGrid1->rowCount(), 2);
}

// ---- Wiring to the commands ----------------------------------------------

TEST_F(MainWindowTest, ButtonsRunTheirCommands) {
    showActive();
    form->Edit1->setText(QStringLiteral("3"));
    press(form->Button2);
    // Three variables make a grid of four columns by three rows, the extra column holding the
    // right-hand sides. Button2 sizes both grids alike.
    for (TStringGrid *grid : {form->Matr, form->StringGrid1}) {
        EXPECT_EQ(grid->colCount(), 4);
        EXPECT_EQ(grid->rowCount(), 3);
    }

    form->Edit1->setText(QStringLiteral("2"));
    press(form->Button2);
    // The system x1 + x2 = 3 and x1 + 2*x2 = 5. Taking the first row from the second leaves 0, 1,
    // 2, the second row expected in StringGrid1 below, where the texts are listed row by row.
    typeRows(*form->Matr, {{"1", "1", "3"}, {"1", "2", "5"}});
    press(form->Button3);
    EXPECT_EQ(testing::gridTexts(*form->StringGrid1, 3, 2), (QStringList{"1", "1", "3", "0", "1", "2"}));

    press(form->Button4);
    // Back substitution finds the last unknown first: x2 = 2, then x1 = 3 - 2 = 1. The memo lists
    // them in that order. This relies on the forward pass having been run before.
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("x2=2\nx1=1\n"));
    EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
}

TEST_F(MainWindowTest, ForwardPassOnAZeroDiagonalShowsTheBoxThenGoesOn) {
    showActive();
    form->Edit1->setText(QStringLiteral("2"));
    press(form->Button2);
    // The zero stands on the diagonal of the second row. The system can still be solved: x1 = 1
    // and x2 = 2.
    typeRows(*form->Matr, {{"1", "1", "3"}, {"1", "0", "1"}});
    int boxes = 0;
    // Set up before the click, because the forward pass waits for the box inside it. The counter
    // then shows that the single zero brings up exactly one box.
    whenMessageBoxShows([&](QMessageBox &box) {
        ++boxes;
        EXPECT_EQ(box.text(), QStringLiteral("Неверно заданна матрица"));
    });
    press(form->Button3);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(form->StringGrid1->cell(0, 1), QStringLiteral("0"));
    // The second row less the first is 0, -1, -2, and divided by -1 it reads 0, 1, 2. Finding the
    // 2 here shows that the pass carried on after the box.
    EXPECT_EQ(form->StringGrid1->cell(2, 1), QStringLiteral("2"));
    // The zero diagonal is announced by its own box and does not count as a failed command, so the
    // recorder stays empty.
    EXPECT_TRUE(failures.messages.isEmpty()) << qPrintable(failures.messages.join(QLatin1Char('\n')));
}

} // namespace
} // namespace gauss
