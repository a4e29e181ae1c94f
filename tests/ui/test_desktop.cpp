// The program as a desktop application: its icon, its menu entry's name, the
// decimal separator following the user's locale, the close picture on dense
// screens, and what a screen reader finds in the window.
#include "app/icon.h"
#include "app/startup.h"
#include "numbers/numtext.h"
#include "tests/ui/support.h"
#include "ui/button.h"
#include "ui/failure.h"
#include "ui/glyphs.h"
#include "ui/groupbox.h"
#include "ui/mainwindow.h"
#include "ui/stringgrid.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace gauss {
namespace {

const QList<QSize> kIconSizes = {QSize(16, 16),   QSize(24, 24),   QSize(32, 32),  QSize(48, 48),
                                 QSize(64, 64),   QSize(128, 128), QSize(256, 256)};

QList<QSize> sorted(QList<QSize> sizes) {
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    return sizes;
}

// Returns how many pixels of image are not fully transparent.
int opaquePixels(const QImage &image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) count += qAlpha(argb.pixel(x, y)) != 0;
    return count;
}

TEST(ApplicationIconTest, EverySizeOfTheMenuEntryIsBuiltIn) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull()) << "the icon resources are not linked in";
    EXPECT_EQ(sorted(icon.availableSizes()), kIconSizes);
    for (const QSize &size : kIconSizes) {
        const QPixmap pixmap = icon.pixmap(size, 1.0);
        EXPECT_EQ(pixmap.size(), size);
        // Drawn for that size, not a blank square.
        EXPECT_GT(opaquePixels(pixmap.toImage()), size.width() * size.height() / 2) << size.width();
    }
}

// --- Start-up: the icon, the entry's name and the locale ----------------------

// Sets LC_ALL for one test and puts the old value back.
class LcAll {
public:
    LcAll() {
        if (const char *value = std::getenv("LC_ALL")) saved_ = value;
    }
    ~LcAll() {
        if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
        else unsetenv("LC_ALL");
    }
    LcAll(const LcAll &) = delete;
    LcAll &operator=(const LcAll &) = delete;

    void set(const char *value) { setenv("LC_ALL", value, 1); }

private:
    std::optional<std::string> saved_;
};

// Runs the program's own start-up on the test's application, then puts back
// what it changed that other tests rely on.
class PreparedApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { separator_ = decimalSeparator(); }
    void TearDown() override {
        if (prepared_) setFailureReporter(reporter_);
        setDecimalSeparator(separator_);
    }

    void prepare() {
        reporter_ = setFailureReporter({});
        prepared_ = true;
        prepareApplication(*qApp);
    }

    static char afterLocaleChange() {
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(qApp, &change);
        return decimalSeparator();
    }

    LcAll lcAll;

private:
    char separator_ = '.';
    FailureReporter reporter_;
    bool prepared_ = false;
};

TEST_F(PreparedApplicationTest, WindowsCarryTheIconAndTheEntrysName) {
    prepare();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("gauss"));
    EXPECT_EQ(sorted(QApplication::windowIcon().availableSizes()), kIconSizes);
    // The window has no icon of its own: its title bar shows the application's.
    TForm1 form;
    EXPECT_EQ(form.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(PreparedApplicationTest, SeparatorFollowsTheLocaleAtStartAndAtEveryChange) {
    setDecimalSeparator('#');
    lcAll.set("ru_RU.UTF-8");
    prepare();
    EXPECT_EQ(decimalSeparator(), ',');

    lcAll.set("C");
    EXPECT_EQ(afterLocaleChange(), '.');
    lcAll.set("ru_RU.UTF-8");
    EXPECT_EQ(afterLocaleChange(), ',');
    // A posted change, as the event loop delivers it, just the same. Only
    // that event: whatever else earlier tests left queued stays there.
    lcAll.set("C.UTF-8");
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QCoreApplication::sendPostedEvents(qApp, QEvent::LocaleChange);
    EXPECT_EQ(decimalSeparator(), '.');
}

TEST_F(PreparedApplicationTest, CommandsUseTheSeparatorOfTheLatestChange) {
    lcAll.set("C");
    prepare();
    testing::FailureRecorder failures;
    TForm1 form;
    form.Edit1->setText(QStringLiteral("1"));
    form.Button2Click();
    form.Matr->setCell(0, 0, QStringLiteral("2"));
    form.Matr->setCell(1, 0, QStringLiteral("5"));
    form.Button3Click();
    EXPECT_EQ(form.StringGrid1->cell(1, 0), QStringLiteral("2.5"));

    lcAll.set("ru_RU.UTF-8");
    afterLocaleChange();
    form.Button3Click();
    EXPECT_EQ(form.StringGrid1->cell(1, 0), QStringLiteral("2,5"));
    form.Matr->setCell(0, 0, QStringLiteral("0,5"));
    form.Button3Click();
    EXPECT_EQ(form.StringGrid1->cell(1, 0), QStringLiteral("10"));
    EXPECT_TRUE(failures.messages.isEmpty()) << failures.messages.join(QLatin1Char('\n')).toStdString();
}

// --- The close picture on dense screens ---------------------------------------

// The door's own colours: anything else would be a blend from scaling.
const QSet<QRgb> kDoorColours = {qRgb(64, 40, 0), qRgb(24, 24, 24), qRgb(224, 176, 32)};
const QSet<QRgb> kGreyedColours = {qRgb(128, 128, 128), qRgb(255, 255, 255)};

// Returns the colours of the opaque pixels; a half-transparent one counts as a blend.
QSet<QRgb> coloursOf(const QImage &image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            if (qAlpha(p) == 255) colours.insert(qRgb(qRed(p), qGreen(p), qBlue(p)));
            else if (qAlpha(p) != 0) colours.insert(p);
        }
    }
    return colours;
}

TEST(CloseGlyphTest, IsDrawnSharpForEveryDevicePixelRatio) {
    const QIcon glyph = closeGlyph();
    const QSize logical(kCloseGlyphSize, kCloseGlyphSize);
    const QImage unit = glyph.pixmap(logical, 1.0).toImage();
    ASSERT_EQ(unit.size(), logical);
    const int unitArea = opaquePixels(unit);
    ASSERT_GT(unitArea, 18 * 18 / 3);

    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap normal = glyph.pixmap(logical, ratio, QIcon::Normal);
        const QPixmap disabled = glyph.pixmap(logical, ratio, QIcon::Disabled);
        const QSize device(qRound(kCloseGlyphSize * ratio), qRound(kCloseGlyphSize * ratio));
        for (const QPixmap &pixmap : {normal, disabled}) {
            // As many device pixels as the screen has for 18 x 18, taking 18 x 18 on screen.
            EXPECT_EQ(pixmap.size(), device);
            EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), logical);
        }
        // The same picture, grown with the ratio and drawn in its own colours only.
        EXPECT_NEAR(opaquePixels(normal.toImage()), unitArea * ratio * ratio, unitArea * ratio * ratio * 0.15);
        EXPECT_TRUE(coloursOf(normal.toImage()).subtract(kDoorColours).isEmpty());
        EXPECT_TRUE(coloursOf(disabled.toImage()).subtract(kGreyedColours).isEmpty());
    }
}

// Returns w painted as on a screen of the given device pixel ratio.
QImage shotAt(QWidget &w, qreal ratio) {
    QPixmap pixmap(w.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::magenta);
    w.render(&pixmap);
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(HighDpiGridTest, LinesAndTheFocusFrameGrowWithThePixelRatio) {
    QWidget window;
    auto *grid = new TStringGrid(&window);
    grid->setSingleBorder(false);
    grid->setGeometry(0, 0, 300, 150);
    grid->setColCount(3);
    grid->setRowCount(3);
    grid->setCurrentCell(1, 1);
    window.resize(320, 170);
    ASSERT_TRUE(testing::showActive(window));
    grid->setFocus();
    QCoreApplication::processEvents();

    const QPalette pal = grid->palette();
    const QRgb base = pal.color(QPalette::Active, QPalette::Base).rgb();
    const QRgb ink = pal.color(QPalette::Active, QPalette::Text).rgb();
    const QRgb silver = qRgb(192, 192, 192);
    // Layout pixels of the current cell (1, 1), which spans x 65..128, y 25..48.
    const struct {
        QPoint at;
        QRgb colour;
    } cases[] = {
        {{65, 25}, ink},     // the dotted frame: a dot,
        {{66, 25}, base},    // a gap,
        {{67, 25}, ink},     // a dot
        {{65, 26}, base},
        {{128, 48}, ink},    // the frame's far corner
        {{100, 36}, base},   // inside the cell
        {{129, 30}, silver}, // the line after the column
        {{100, 49}, silver}, // the line after the row
    };
    for (const int ratio : {1, 2, 3}) {
        const QImage shot = shotAt(*grid->viewport(), ratio);
        for (const auto &c : cases) {
            // Every device pixel of that layout pixel, none thinner.
            for (int dy = 0; dy < ratio; ++dy) {
                for (int dx = 0; dx < ratio; ++dx) {
                    EXPECT_EQ(shot.pixel(c.at * ratio + QPoint(dx, dy)), c.colour)
                        << "ratio " << ratio << " at " << c.at.x() << "," << c.at.y() << " + " << dx << "," << dy;
                }
            }
        }
    }
}

// --- What a screen reader finds ----------------------------------------------

// Every interface below root, depth first.
QList<QAccessibleInterface *> descendants(QAccessibleInterface *root) {
    QList<QAccessibleInterface *> all;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child) continue;
        all.append(child);
        all.append(descendants(child));
    }
    return all;
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        root = QAccessible::queryAccessibleInterface(form.get());
        ASSERT_NE(root, nullptr);
    }

    // The interface of w as found by walking down from the window, or nullptr.
    QAccessibleInterface *reached(QWidget *w) const {
        for (QAccessibleInterface *iface : descendants(root)) {
            if (iface->object() == w) return iface;
        }
        return nullptr;
    }

    QAccessibleTableInterface *table(TStringGrid *grid) const {
        QAccessibleInterface *iface = reached(grid);
        return iface ? iface->tableInterface() : nullptr;
    }

    static QString cellText(QAccessibleTableInterface *table, int row, int column) {
        QAccessibleInterface *cell = table->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
    }

    // Types a system into Matr and runs the commands, as the buttons would.
    void solve(const testing::Rows &rows) {
        form->Edit1->setText(QString::number(rows.size()));
        form->Button2Click();
        testing::typeRows(*form->Matr, rows);
        form->Button3Click();
        form->Button4Click();
        lookAfresh();
    }

    // Qt passes a view's changes on to its table interface only while a
    // screen reader listens, and the offscreen platform has none. Drops the
    // grids' interfaces so that the next look makes new ones, as a screen
    // reader arriving now would.
    void lookAfresh() {
        for (QWidget *grid : {static_cast<QWidget *>(form->Matr), static_cast<QWidget *>(form->StringGrid1)})
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(grid)));
    }

    testing::FailureRecorder failures;
    std::unique_ptr<TForm1> form;
    QAccessibleInterface *root = nullptr;
};

TEST_F(AccessibilityTest, EveryControlIsNamedAndHasItsRole) {
    EXPECT_EQ(root->role(), QAccessible::Window);
    EXPECT_EQ(root->text(QAccessible::Name), QStringLiteral("Системы линейных уравнений"));

    struct Case {
        QWidget *control;
        QAccessible::Role role;
        const char *name;
        const char *description; // the hint, or nothing
    };
    const Case cases[] = {
        {form->Matr, QAccessible::Table, "Исходная матрица",
         "Введите сюда нужную Вам матрицу, предварительно установив её размер"},
        {form->StringGrid1, QAccessible::Table, "Треугольная матрица", "Здесь вы видите треугольную матрицу"},
        {form->Edit1, QAccessible::EditableText, "Количество переменных",
         "Здесь Вы можете установить размер матрицы, подтвердив его кнопкой установить"},
        {form->Memo1, QAccessible::EditableText, "Результат", "Конечный результат"},
        {form->Button2, QAccessible::Button, "Установить", "нажмите эту кнопку, чтобы установить размер матрицы"},
        {form->BitBtn1, QAccessible::Button, "Выход", ""},
        {form->Button3, QAccessible::Button, "Прямой ход", ""},
        {form->Button4, QAccessible::Button, "Обратный ход", ""},
        {form->GroupBox1, QAccessible::Grouping, "Метод Гаусса", ""},
        {form->Label1, QAccessible::StaticText, "Количество переменных", ""},
        {form->Label2, QAccessible::StaticText, "Исходная матрица", ""},
        {form->Label3, QAccessible::StaticText, "Треугольная матрица", ""},
        {form->Label4, QAccessible::StaticText, "Результат", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        QAccessibleInterface *iface = reached(c.control);
        ASSERT_NE(iface, nullptr) << "not reachable from the window";
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(c.description));
    }

    // The cell editor is announced as its grid.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Matr->setFocus();
    QTest::keyClick(form->Matr, Qt::Key_F2);
    ASSERT_NE(form->Matr->editor(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Matr->editor())->text(QAccessible::Name),
              QStringLiteral("Исходная матрица"));

    // No control that takes the focus is left without a name.
    for (QAccessibleInterface *iface : descendants(root)) {
        auto *w = qobject_cast<QWidget *>(iface->object());
        if (w && w->focusPolicy() != Qt::NoFocus && w->isVisible()) {
            EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
        }
    }
}

// Returns the objects that iface names for relation.
QList<QObject *> related(QAccessibleInterface *iface, QAccessible::Relation relation) {
    QList<QObject *> objects;
    for (const auto &[other, kind] : iface->relations(relation)) objects.append(other->object());
    return objects;
}

TEST_F(AccessibilityTest, CaptionsAreTheLabelsOfTheirControls) {
    const std::pair<QLabel *, QWidget *> pairs[] = {
        {form->Label2, form->Matr},
        {form->Label3, form->StringGrid1},
        {form->Label1, form->Edit1},
        {form->Label4, form->Memo1},
    };
    for (const auto &[label, control] : pairs) {
        SCOPED_TRACE(control->objectName().toStdString());
        QAccessibleInterface *caption = reached(label);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(related(caption, QAccessible::Labelled), QList<QObject *>{control});
    }
    // The fields name their captions back; Qt's table interface reports no relations of its own.
    EXPECT_EQ(related(reached(form->Edit1), QAccessible::Label), QList<QObject *>{form->Label1});
    EXPECT_EQ(related(reached(form->Memo1), QAccessible::Label), QList<QObject *>{form->Label4});
}

TEST_F(AccessibilityTest, GridsExposeTheirCellTexts) {
    solve({{"1", "1", "1", "6"}, {"1", "2", "2", "11"}, {"1", "2", "3", "14"}});

    QAccessibleTableInterface *input = table(form->Matr);
    QAccessibleTableInterface *output = table(form->StringGrid1);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    for (QAccessibleTableInterface *grid : {input, output}) {
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->columnCount(), 4);
    }
    const char *const triangular[3][4] = {{"1", "1", "1", "6"}, {"0", "1", "1", "5"}, {"0", "0", "1", "3"}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(cellText(output, row, col), QString::fromUtf8(triangular[row][col])) << row << "," << col;
        }
    }
    EXPECT_EQ(cellText(input, 2, 3), QStringLiteral("14"));
    EXPECT_EQ(reached(form->Memo1)->text(QAccessible::Value), QStringLiteral("x3=3\nx2=2\nx1=1\n"));

    // A smaller system: the tables shrink, and the cells tell the new numbers.
    solve({{"2", "5"}});
    input = table(form->Matr);
    output = table(form->StringGrid1);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    for (QAccessibleTableInterface *grid : {input, output}) {
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->columnCount(), 2);
    }
    EXPECT_EQ(cellText(input, 0, 1), QStringLiteral("5"));
    EXPECT_EQ(cellText(output, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cellText(output, 0, 1), QString::fromStdString(RealToText(2.5L)));
    EXPECT_TRUE(failures.messages.isEmpty()) << failures.messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace gauss
