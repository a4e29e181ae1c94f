// The program around the window: its title, the error box, start-up failures,
// the end of the event loop and the decimal separator's re-reading.
#include "app/errorbox.h"
#include "app/startup.h"
#include "app/title.h"

#include "numbers/errors.h"
#include "numbers/numtext.h"
#include "tests/support/fullstopcases.h"
#include "tests/ui/support.h"
#include "ui/button.h"
#include "ui/failure.h"
#include "ui/mainwindow.h"
#include "ui/stringgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTranslator>
#include <QScreen>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace gauss {
namespace {

using testing::FailureRecorder;
using testing::runWithActions;
using testing::whenMessageBoxShows;

// The rows pin the order of the steps: drop the folders, cut the file name, then lower-case what
// follows the first character. "/home/u/LinSys.New.exe" goes to "LinSys.New.exe", to "LinSys", to
// "Linsys". A name that starts with a full stop, or a path that ends in a slash, leaves an empty
// title.
TEST(TitleTest, ExecutableNameBecomesTheTitle) {
    struct Case {
        const char *path;
        const char *title;
    };
    const Case cases[] = {
        {"/usr/bin/gauss", "gauss"},
        {"/opt/GAUSS.EXE", "Gauss"},
        {"/opt/gauss.exe", "gauss"},
        {"/home/u/LinSys.New.exe", "Linsys"}, // cut at the first full stop
        {"/home/u.v/my.dir/gauss", "gauss"},  // full stops in folders do not count
        {"GAUSS", "Gauss"},                   // no folder at all
        {"/x/ГАУСС.exe", "Гаусс"},            // Cyrillic lower-cases too
        {"/x/gAUSS", "gauss"},                // the first character keeps its case
        {"/x/.hidden", ""},
        {"/x/", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(titleFromExecutablePath(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
    }
}

TEST(TitleTest, RunningProgramIsTitledAfterItsFile) {
    // The expected text is the file name of the test binary itself, so renaming that build target
    // means changing this line too.
    EXPECT_EQ(applicationTitle(), QStringLiteral("ui_tests"));
}

// The same table as the UTF-8 messages': the box decides on a QString's last unit.
TEST(ErrorBoxTextTest, FullStopIsAddedAfterCharactersAboveTheFullStop) {
    for (const auto &c : testing::kFullStopCases) {
        EXPECT_EQ(errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
    }
}

// Returns the longest stretch of text that the box cannot wrap.
qsizetype longestUnbreakable(const QString &text) {
    qsizetype longest = 0, run = 0;
    for (const QChar c : text) {
        // The condition of the ?: is the whole "or" expression. U+200B, the zero-width space, is
        // tested apart because Qt does not class it as a space. Lengths are in UTF-16 units: "ab
        // cde" gives runs of 1, 2, 0, 1, 2, 3 and so a longest of 3.
        run = c.isSpace() || c == QChar(0x200B) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// Takes the text by value, so the caller's copy keeps its break chances. It lets a shown text be
// compared with the message it came from.
QString withoutBreakChances(QString text) { return text.remove(QChar(0x200B)); }

TEST(ErrorBoxTextTest, LongMessageIsShownByItsEnds) {
    const QString shortText = QStringLiteral("'12345' is not a valid integer value.");
    EXPECT_EQ(errorBoxSummary(shortText), shortText);

    // 1 << 20 is 1,048,576 digits without a space, so this text needs both shortening and places
    // to wrap.
    const QString cell(1 << 20, QLatin1Char('9'));
    const QString text = QStringLiteral("'") + cell + QStringLiteral("' is not a valid floating point value.");
    const QString summary = errorBoxSummary(text);
    EXPECT_LT(summary.size(), 600);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("'999")));
    // The tail is compared without break chances because one may fall among its last digits. The
    // bound on the length above counts them, as it measures the summary as shown.
    EXPECT_TRUE(withoutBreakChances(summary).endsWith(QStringLiteral("999' is not a valid floating point value.")));
    EXPECT_TRUE(summary.contains(QStringLiteral(" … ")));
    EXPECT_LE(longestUnbreakable(summary), 64);

    // Never half a character at either cut: "a" and "b" put the pairs off the even positions.
    QString wide = QStringLiteral("a");
    // Each of these characters takes two UTF-16 units, so with "a" at 0 the pairs start at 1, 3, 5
    // and so on. The text has 2002 units, and a head or a tail of an even length would split a
    // pair.
    for (int i = 0; i < 1000; ++i) wide += QString::fromUcs4(U"\U0001F600");
    wide += QStringLiteral("b");
    const QString cut = errorBoxSummary(wide);
    // Both directions are checked: a high half needs its low half after it, and a low half its
    // high half before it. A break chance put inside a pair would fail here as well as a bad cut.
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (cut.at(i).isHighSurrogate()) {
            EXPECT_TRUE(i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate()) << i;
        }
        if (cut.at(i).isLowSurrogate()) {
            EXPECT_TRUE(i > 0 && cut.at(i - 1).isHighSurrogate()) << i;
        }
    }
}

TEST(ErrorBoxTextTest, UnbreakableRunsGetPlacesToWrapAndNothingElseChanges) {
    const QString digits =
        QStringLiteral("'") + QString(400, QLatin1Char('7')) + QStringLiteral("' is not a valid integer value.");
    const QString shown = errorBoxSummary(digits);
    EXPECT_LE(longestUnbreakable(shown), 64);
    // Equality with the input shows that this text, long enough to need wrapping, was not
    // shortened to its ends.
    EXPECT_EQ(withoutBreakChances(shown), digits);
}

TEST(ErrorBoxTextTest, DetailsOfAVeryLongTextAreItsEndsWithTheLengthsSaid) {
    const QString limit = QString(99'999, QLatin1Char('1')) + QLatin1Char('.');
    EXPECT_EQ(errorBoxDetails(limit), limit);

    const QString text = QStringLiteral("'") + QStringLiteral("1,2.3").repeated(200'000) +
                         QStringLiteral("' is not a valid floating point value.");
    const QString details = errorBoxDetails(text);
    EXPECT_LT(details.size(), 100'200);
    EXPECT_TRUE(details.startsWith(text.left(80'000)));
    EXPECT_TRUE(details.endsWith(text.right(20'000)));
    EXPECT_TRUE(details.contains(
        QStringLiteral("[… пропущено знаков: 900039 из 1000039; Ctrl+C копирует сообщение целиком …]")))
        << qPrintable(details.mid(80'000, 120));

    // Never half a character at either cut: "a" puts the pairs off the even positions.
    const QString wide = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600").repeated(60'000);
    const QString cut = errorBoxDetails(wide);
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (cut.at(i).isHighSurrogate()) { ASSERT_TRUE(i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate()) << i; }
        if (cut.at(i).isLowSurrogate()) { ASSERT_TRUE(i > 0 && cut.at(i - 1).isHighSurrogate()) << i; }
    }
}

class ErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        // Focus and clicks in these tests depend on an active window. A fatal failure here makes
        // the framework skip the test body.
        ASSERT_TRUE(testing::showActive(*form));
    }
    // Declared before the form and so destroyed after it: the recorder is still in place while the
    // window is torn down.
    FailureRecorder failures;
    std::unique_ptr<TForm1> form;
};

// showErrorBox returns only after the box is answered, so the checks are scheduled first and run
// from a timer inside the box's own event loop. The helper then presses OK, which lets the call
// return.
TEST_F(ErrorBoxTest, ShowsTheMessageUnderTheTitleAndBlocksTheProgram) {
    form->Edit1->setFocus();
    int clicks = 0;
    QObject::connect(form->Button2, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Without this flag the test could pass with the checks in the lambda never run, for instance
    // if showErrorBox came back without a box.
    bool inspected = false;
    whenMessageBoxShows([&](QMessageBox &box) {
        inspected = true;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Gauss"));
        EXPECT_EQ(box.text(), QStringLiteral("Floating point division by zero."));
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_NE(box.button(QMessageBox::Ok), nullptr);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(QApplication::activeModalWidget(), &box);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        // A click on the window reaches nothing while the box is up.
        testing::clickThroughWindow(form->Button2);
        EXPECT_EQ(clicks, 0);
    });
    showErrorBox(form.get(), QStringLiteral("Gauss"), QStringLiteral("Floating point division by zero"));
    EXPECT_TRUE(inspected);
    // Gives the events that follow the closing of the box time to run before activation and focus
    // are looked at.
    QTest::qWait(20);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    // The same click that had no effect under the box must arrive now. This shows that the earlier
    // zero came from the blocking and not from a click that missed the button.
    testing::clickThroughWindow(form->Button2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ErrorBoxTest, MegabyteMessageGivesAScreenSizedBoxKeepingTheWholeText) {
    const QString message = QStringLiteral("'") + QString(1 << 20, QLatin1Char('1')) +
                            QStringLiteral("' is not a valid floating point value");
    whenMessageBoxShows([&](QMessageBox &box) {
        // The details show its ends; Ctrl+C copies it whole.
        EXPECT_EQ(box.detailedText(), errorBoxDetails(message + QLatin1Char('.')));
        // Emptied first, so that text left by an earlier copy cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(message + QStringLiteral(".\n")));
        EXPECT_LT(box.text().size(), 600);
        const QRect screen = box.screen()->availableGeometry();
        EXPECT_LE(box.width(), screen.width());
        EXPECT_LE(box.height(), screen.height());
        // The whole text, shown on request, comes up too.
        for (QAbstractButton *button : box.buttons()) {
            // The details button is found by its role, which does not depend on the language of
            // its caption.
            if (box.buttonRole(button) == QMessageBox::ActionRole) button->click();
        }
        QCoreApplication::processEvents();
        auto *details = box.findChild<QTextEdit *>();
        // A failed ASSERT leaves only this lambda. The helper still presses OK afterwards, so
        // showErrorBox returns and the test ends.
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(details->isVisible());
        EXPECT_LE(box.height(), screen.height());
    });
    showErrorBox(form.get(), QStringLiteral("gauss"), message);
}

TEST_F(ErrorBoxTest, MessageWrappedAtAddedPlacesKeepsItsExactTextInTheDetails) {
    const QString message =
        QStringLiteral("'") + QString(400, QLatin1Char('7')) + QStringLiteral("' is not a valid integer value");
    whenMessageBoxShows([&](QMessageBox &box) {
        // The two texts differ on purpose: the one in the box carries break chances in its run of
        // 400 digits, while the details must match the message as it stands, with just the full
        // stop added.
        EXPECT_EQ(withoutBreakChances(box.text()), message + QLatin1Char('.'));
        EXPECT_EQ(box.detailedText(), message + QLatin1Char('.')); // for copying, without the break chances
    });
    showErrorBox(form.get(), QStringLiteral("gauss"), message);
}

TEST_F(ErrorBoxTest, CellTextThatLooksLikeMarkupIsShownAsTyped) {
    whenMessageBoxShows([&](QMessageBox &box) {
        // With Qt's automatic format the tags would be taken as rich text, and the user would see
        // a bold 1 instead of what the cell holds.
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), QStringLiteral("'<b>1</b>' is not a valid floating point value."));
    });
    showErrorBox(form.get(), QStringLiteral("gauss"), QStringLiteral("'<b>1</b>' is not a valid floating point value"));
}

// Ctrl+C in a box copies what a standard box copies: caption, text and
// buttons between rules; the text whole, as it came, without break chances.
TEST_F(ErrorBoxTest, CtrlCCopiesCaptionAndTheWholeText) {
    const QString rule = QStringLiteral("---------------------------\n");
    const QString run =
        QStringLiteral("'") + QString(400, QLatin1Char('7')) + QStringLiteral("' is not a valid integer value");
    QString words;
    // There is a space after each word, so no run here needs a break chance. At about 2,600
    // characters the text is shortened for its length alone, the opposite of the case with 400
    // digits.
    for (int i = 0; i < 300; ++i) words += QStringLiteral("слово%1 ").arg(i);
    words += QStringLiteral("конец");
    struct Case {
        const char *name;
        // Kept as a function because the box must open only after the checks have been scheduled,
        // and because the zero-diagonal box is opened by a method of the form.
        std::function<void()> open;
        QString caption;
        QString text;
        bool details; // the box offers the whole text behind "Show Details..."
    };
    const Case cases[] = {
        {"zero-diagonal box", [&] { form->showZeroDiagonalBox(); }, QStringLiteral("Error"),
         QStringLiteral("Неверно заданна матрица"), false},
        {"short failure",
         [&] { showErrorBox(form.get(), QStringLiteral("gauss"), QStringLiteral("Floating point overflow")); },
         QStringLiteral("gauss"), QStringLiteral("Floating point overflow."), false},
        {"run wrapped at added places", [&] { showErrorBox(form.get(), QStringLiteral("gauss"), run); },
         QStringLiteral("gauss"), run + QLatin1Char('.'), true},
        {"long text shown by its ends", [&] { showErrorBox(form.get(), QStringLiteral("Gauss"), words); },
         QStringLiteral("Gauss"), words + QLatin1Char('.'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected copy is built from the full text of the case, not from what the box
        // displays, so a shortened or wrapped display cannot leak into it unnoticed.
        const QString copied = rule + c.caption + QLatin1Char('\n') + rule + c.text + QLatin1Char('\n') + rule +
                               QStringLiteral("OK   \n") + rule;
        bool inspected = false;
        whenMessageBoxShows([&](QMessageBox &box) {
            inspected = true;
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied.toStdString());
            EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QChar(0x200B)));
            QAbstractButton *showDetails = nullptr;
            for (QAbstractButton *button : box.buttons()) {
                if (box.buttonRole(button) == QMessageBox::ActionRole) showDetails = button;
            }
            // Compares both ways: it fails if the button is missing where details are due, and
            // also if it is offered where the box already shows the exact text.
            ASSERT_EQ(showDetails != nullptr, c.details);
            if (!showDetails) return;
            showDetails->click();
            QCoreApplication::processEvents();
            auto *details = box.findChild<QTextEdit *>();
            ASSERT_NE(details, nullptr);
            // Both cases with details stay far below the 100,000 characters that errorBoxDetails
            // keeps unchanged, so the whole text is expected here and not its ends.
            EXPECT_EQ(details->toPlainText().toStdString(), c.text.toStdString());
            // With the details open and nothing selected there, the box is copied as before.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied.toStdString());
        });
        // Blocks until the helper has run the checks and pressed OK, so the flag below is final
        // once this returns.
        c.open();
        EXPECT_TRUE(inspected);
    }
}

// A showing hint goes at once at any key or mouse-button press, wherever it lands.
TEST(HintHiderTest, AnyPressHidesAShowingHint) {
    // Owned by the test, because the application object lives on for the tests that follow and
    // must not keep this watcher.
    const std::unique_ptr<QObject> hider(hideHintsOnPresses(*qApp));
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("b"), &window);
    // Moved below the edit, so that presses on the button land on a widget other than the one the
    // hint belongs to.
    button->move(0, 40);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    struct Case {
        const char *name;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"letter", [&] { QTest::keyPress(edit, Qt::Key_A); }},
        {"Shift alone", [&] { QTest::keyPress(edit, Qt::Key_Shift); }},
        {"Escape", [&] { QTest::keyPress(edit, Qt::Key_Escape); }},
        {"left button elsewhere", [&] { QTest::mousePress(button, Qt::LeftButton); }},
        {"right button", [&] { QTest::mousePress(button, Qt::RightButton); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), QStringLiteral("hint"), edit);
        // Makes sure that there is a hint to hide; otherwise the check after the press would prove
        // nothing.
        ASSERT_TRUE(QToolTip::isVisible());
        c.press();
        EXPECT_FALSE(QToolTip::isVisible()); // at once, not after a fade
        // Both buttons are released whichever one the case pressed, so the next case does not
        // start with a button held down.
        QTest::mouseRelease(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::RightButton);
        QCoreApplication::processEvents();
    }
}

TEST(StartupTest, FailureWhileTheWindowIsBuiltEndsWithOne) {
    QString caption, text;
    whenMessageBoxShows([&](QMessageBox &box) {
        caption = box.windowTitle();
        text = box.text();
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
    });
    // The return type is written out because a lambda that only throws would be deduced to return
    // void. The exception must be caught inside runMainWindow and turned into a box and the code
    // 1, not reach the test.
    const int code = runMainWindow([]() -> std::unique_ptr<TForm1> { throw EConvertError("Cannot build the window"); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(caption, QStringLiteral("Application Error"));
    EXPECT_EQ(text, QStringLiteral("Cannot build the window."));
    // The global pointer must stay null when no window was built, since other code and tests read
    // it to find the window.
    EXPECT_EQ(Form1, nullptr);
}

TEST(StartupTest, ExitButtonEndsTheLoopWithZero) {
    bool shown = false;
    const int code = runWithActions([&] {
        // A failure here leaves only the action, not the test. The loop then runs on until the
        // timer in runWithActions ends it with 99.
        ASSERT_NE(Form1, nullptr);
        // Read while the loop runs, as Form1 is null again once runMainWindow has returned.
        shown = Form1->isVisible();
        testing::clickThroughWindow(Form1->BitBtn1);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Form1, nullptr);
}

TEST(StartupTest, ClosingTheWindowDuringAZeroDiagonalBoxEndsWithZero) {
    bool passReturned = false;
    const int code = runWithActions([&] {
        // Three loops nest here: the program's, the action inside it, and the box's own wait.
        // Unlike the box of showErrorBox, this one lets a click through to the window; otherwise
        // BitBtn1 would not get it and the box would stay visible. The helper sees that the box is
        // gone and does not press OK.
        whenMessageBoxShows([](QMessageBox &box) {
            testing::clickThroughWindow(Form1->BitBtn1);
            EXPECT_FALSE(box.isVisible());
        });
        Form1->showZeroDiagonalBox(); // the pass waits here until the window closes
        // The rest of the pass may still fail; its error box must not hold the program.
        showErrorBox(Form1, QStringLiteral("gauss"), QStringLiteral("Invalid floating point operation"));
        passReturned = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(passReturned);
    EXPECT_EQ(testing::visibleMessageBox(), nullptr);
}

// gauss FILE: the file opens once the window shows, its system set; a file
// that cannot be opened gives its box over the shown window.
TEST(StartupTest, FileNamedAtStartOpensOnceTheWindowShows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("система.csv"));
    {
        // The inner block closes the file, and so writes it out, before the program opens it.
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A heading line and two equations. The heading is not counted, so Edit1 must read 2, and
        // cell (1, 1), the second column of the second equation, must hold 3.
        file.write("x1;x2;b\n2;1;5\n1;3;10\n");
    }
    const struct {
        const char *name;
        QString file;
        QString failure; // the start of the box's text; empty: opened
    } cases[] = {
        {"a system", good, QString()},
        {"a missing file", dir.filePath(QStringLiteral("нет.txt")), QStringLiteral("Файл «нет.txt» не открыт: ")},
        {"a folder", dir.path(),
         QStringLiteral("Файл «%1» не открыт: это папка.").arg(QFileInfo(dir.path()).fileName())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList failures;
        bool shownAtFailure = false;
        // This reporter takes the place of the box, so nothing waits for an answer. Visibility is
        // noted at the moment of the failure, because the window no longer exists when the results
        // are checked.
        const FailureReporter previous = setFailureReporter([&](QWidget *window, const QString &message) {
            failures << message;
            shownAtFailure = window && window->isVisible();
        });
        QString edit1, cell;
        // Queued behind the open, which runs once the loop starts.
        QTimer::singleShot(0, [&] {
            // The outer call runs when the loop starts; the inner one is queued only then, and so
            // comes after an open that was already waiting. The texts are copied before close,
            // since the form does not outlive the loop.
            QTimer::singleShot(0, [&] {
                edit1 = Form1->Edit1->text();
                cell = Form1->Matr->cell(1, 1);
                Form1->close();
            });
        });
        QTimer::singleShot(15000, [] { QCoreApplication::exit(99); });
        const int code = runMainWindow([] { return std::make_unique<TForm1>(); }, c.file);
        // Put back before the checks: the ASSERT below may leave the test early, and the reporter
        // holds references to locals of this pass.
        setFailureReporter(previous);
        EXPECT_EQ(code, 0);
        if (c.failure.isEmpty()) {
            EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(QLatin1Char('\n')));
            EXPECT_EQ(edit1, QStringLiteral("2"));
            EXPECT_EQ(cell, QStringLiteral("3"));
        } else {
            // Must be fatal, because the next line reads the first element.
            ASSERT_EQ(failures.size(), 1);
            EXPECT_TRUE(failures[0].startsWith(c.failure)) << qPrintable(failures[0]);
            EXPECT_TRUE(shownAtFailure);
            EXPECT_EQ(cell, QString());
        }
    }
}

TEST(StartupTest, LocaleChangeReadsTheSeparatorAgain) {
    const std::unique_ptr<QObject> watcher(watchLocaleChanges(*qApp));
    const char original = decimalSeparator();
    // A mark that no locale uses as its separator, so the check can hold only if the event caused
    // a new reading.
    setDecimalSeparator('#');
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers before it returns, so there is no need to run the event loop.
    QApplication::sendEvent(qApp, &change);
    EXPECT_EQ(decimalSeparator(), localeDecimalSeparator());
    // The separator is shared by the whole program, and later tests read numbers with it. The
    // check above is not fatal, so this line is reached even when it fails.
    setDecimalSeparator(original);
}

TEST(StartupTest, QtsOwnTextsFollowTheLocale) {
    EXPECT_EQ(loadQtTranslations(*qApp, QLocale(QLocale::C)), nullptr);

    // Deleting a QTranslator takes it out of the application, so the Russian texts end with this
    // test. It is declared before the form, the menu and the box and so outlives them.
    const std::unique_ptr<QObject> russian(loadQtTranslations(*qApp, QLocale(QLocale::Russian, QLocale::Russia)));
    ASSERT_NE(russian, nullptr) << "qtbase_ru.qm is missing: install qt6-translations-l10n";
    TForm1 form;
    const std::unique_ptr<QMenu> menu(form.Memo1->createStandardContextMenu());
    QStringList texts;
    // The mark for the access key and the shortcut after the tab are stripped, so "&Копировать", a
    // tab and "Ctrl+C" become "Копировать".
    for (QAction *a : menu->actions())
        if (!a->isSeparator()) texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Копировать"))) << qPrintable(texts.join(QLatin1Char('|')));
    EXPECT_TRUE(texts.contains(QStringLiteral("Вставить"))) << qPrintable(texts.join(QLatin1Char('|')));
    // Never shown; it is built just to read the caption that Qt gives its standard Cancel button.
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
}

} // namespace
} // namespace gauss
