#include "ui/mainwindow.h"

#include "exact/program.h"
#include "solver/commands.h"
#include "numbers/numerals.h"
#include "numbers/numtext.h"
#include "solver/state.h"
#include "solver/steps.h"
#include "ui/agree.h"
#include "ui/button.h"
#include "ui/checkpage.h"
#include "ui/edit.h"
#include "ui/failure.h"
#include "ui/filechooser.h"
#include "ui/glyphs.h"
#include "ui/groupbox.h"
#include "ui/helpwindow.h"
#include "ui/hintstyle.h"
#include "ui/memo.h"
#include "ui/messagebox.h"
#include "ui/notetip.h"
#include "ui/outsidetext.h"
#include "ui/stepswindow.h"
#include "ui/stringgrid.h"
#include "ui/stringgridmodel.h"
#include "ui/systemfile.h"
#include "ui/utf8text.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace gauss {

TForm1 *Form1 = nullptr;

namespace {

const QString kCaption = QStringLiteral("Системы линейных уравнений");

// The largest block a paste fills: the largest system the passes solve, 254
// equations of 255 columns each. A cell takes up to a megabyte of text: the
// forward pass reads it, and the error box quotes it, within half a second.
// All cells together take up to 32 million characters (64 MB as the grid
// holds them): a paste of that much lands within about a second, and the
// program stays under 500 MB; 254 × 255 cells of 4,900 digits (317 million)
// froze the window for 20 s at 1.9 GB.
constexpr PasteLimits kPasteLimits{255, 254, 1'000'000, 32'000'000};

// Why a paste (file empty) or the opening of the file named file changed
// nothing, by the grid's limits; source: where a paste's text came from.
QString pasteRefusalText(PasteRefusal why, QSize size, PasteSource source, const QString &file,
                         const PasteLimits &limits) {
    const QLocale russian(QLocale::Russian);
    const QString largest =
        QStringLiteral("Наибольший блок — %1 %2 × %3 %4, считая от первой ячейки таблицы.")
            .arg(QString::number(limits.rows), agreeing(limits.rows, {"строка", "строки", "строк"}),
                 QString::number(limits.cols), agreeing(limits.cols, {"столбец", "столбца", "столбцов"}));
    const bool dropped = file.isEmpty() && source == PasteSource::Drop;
    const QString failed =
        file.isEmpty() ? QStringLiteral("Вставка не выполнена: ") : QStringLiteral("Файл «%1» не открыт: ").arg(file);
    switch (why) {
    case PasteRefusal::NoText:
        if (!file.isEmpty()) return failed + QStringLiteral("в нём нет ни одной строки с числами.");
        if (dropped) return failed + QStringLiteral("в перетащенном тексте нет ни одной ячейки. ") + largest;
        return failed + QStringLiteral("в буфере обмена нет текста для вставки. ") + largest;
    case PasteRefusal::CellTooLong:
        return failed + QStringLiteral("в ячейке может быть не больше %1 %2, а текст для неё длиннее.")
                            .arg(russian.toString(qint64(limits.longestCell)),
                                 agreeing(limits.longestCell, {"знака", "знаков", "знаков"}));
    case PasteRefusal::TextTooLong:
        if (dropped)
            return failed + QStringLiteral("перетащенный текст длиннее %1 %2, а больше окно за один раз не примет.")
                                .arg(russian.toString(qint64(limits.longestText)),
                                     agreeing(limits.longestText, {"знака", "знаков", "знаков"}));
        return failed + QStringLiteral("%1 длиннее %2 %3, а больше окно за один раз не примет.")
                            .arg(file.isEmpty() ? QStringLiteral("текст в буфере обмена") : QStringLiteral("его текст"),
                                 russian.toString(qint64(limits.longestText)),
                                 agreeing(limits.longestText, {"знака", "знаков", "знаков"}));
    default:
        if (dropped)
            return failed +
                   QStringLiteral("перетащенный блок, вставленный от ячейки, на которую его перетащили, занял бы ") +
                   QStringLiteral("строк: %1, столбцов: %2. ").arg(size.height()).arg(size.width()) + largest;
        return failed +
               (file.isEmpty() ? QStringLiteral("блок из буфера обмена, вставленный от текущей ячейки, занял бы ")
                               : QStringLiteral("система из него заняла бы ")) +
               QStringLiteral("строк: %1, столбцов: %2. ").arg(size.height()).arg(size.width()) + largest;
    }
}

// A drag offered text and delivered none.
const QString kDropBroughtNoText =
    QStringLiteral("Вставка не выполнена: перетаскивание не передало текст — программа, из которой его перетащили, "
                   "не отдала его (так бывает с очень длинным текстом). Скопируйте текст и вставьте его (Ctrl+V) "
                   "или сохраните в файл и откройте через «Открыть…».");

// Positions and sizes are those of a 96-dpi screen; Qt scales them on denser ones.
constexpr QPoint kOuterPosition(191, 154);
constexpr QSize kOuterSize(708, 534);
// The right edge of Memo1 and the bottom edge of GroupBox1: below this the window scrolls.
constexpr QSize kCanvasSize(697, 465);

// clGradientInactiveCaption as a classic Windows desktop has it; no Linux desktop offers the colour.
const QColor kWindowColour(215, 228, 242);

QFont windowFont() {
    QFont font(QString::fromLatin1(kSansFace));
    font.setPixelSize(11);
    return font;
}

QFont palatinoFont(int pixelSize, bool bold, bool italic, bool underline) {
    QFont font(QString::fromLatin1(kPalatinoFace));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Labels fit their captions; their left and top edges stay where they were put.
QLabel *makeLabel(const QString &name, const QString &caption, QPoint topLeft, const QFont &font, QWidget *parent) {
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAutoFillBackground(true); // opaque, in the window's colour
    const QFontMetrics metrics(font);
    label->setGeometry(QRect(topLeft, QSize(metrics.horizontalAdvance(caption), metrics.height())));
    return label;
}

TButton *makeButton(const QString &name, const QString &caption, QRect geometry, QWidget *parent) {
    auto *button = new TButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// Returns the window's outer rectangle as stored. Only where the stored size
// exceeds the screen's available area (a dense or small screen), it is shrunk
// to the area and moved as little as needed to lie wholly within it; the
// window then scrolls.
QRect outerRectOnScreen() {
    QRect outer(kOuterPosition, kOuterSize);
    QScreen *screen = QGuiApplication::screenAt(outer.topLeft());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return outer;
    const QRect area = screen->availableGeometry();
    if (area.width() >= outer.width() && area.height() >= outer.height()) return outer;
    outer.setSize(outer.size().boundedTo(area.size()));
    outer.moveLeft(std::clamp(outer.left(), area.left(), area.right() + 1 - outer.width()));
    outer.moveTop(std::clamp(outer.top(), area.top(), area.bottom() + 1 - outer.height()));
    return outer;
}

void nameAfterLabel(QWidget *control, QLabel *label) {
    control->setAccessibleName(label->text());
    label->setBuddy(control);
}

void setHint(QWidget *control, const QString &hint) {
    control->setToolTip(hint);
    // Not every control offers its tool tip to a screen reader by itself; the grids do not.
    control->setAccessibleDescription(hint);
    control->setToolTipDuration(kHintHidePauseMs);
}

} // namespace

TForm1::TForm1() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setFont(windowFont());
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, kWindowColour);
    setPalette(windowPalette);
    setAutoFillBackground(true);

    // The controls sit on a canvas of fixed size; a window smaller than it scrolls, nothing moves.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("scrollArea"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea_->viewport()->setBackgroundRole(QPalette::Window);
    scrollArea_->viewport()->setAutoFillBackground(true);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("canvas"));
    canvas_->setFixedSize(kCanvasSize);
    canvas_->setAutoFillBackground(true);
    scrollArea_->setWidget(canvas_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);

    createControls();

    // «Ход решения…»: in the menus of StringGrid1 and Memo1, and by its key anywhere.
    steps_ = new SolutionSteps(this, record_, [this] { return systemStamp(); });
    StringGrid1->addContextAction(steps_->action());
    // The pivoting pass's steps read Matr as the forward pass does.
    steps_->setSystemCells([this](std::int32_t n) {
        std::vector<std::string> cells, row;
        cells.reserve(std::size_t(n) * std::size_t(n + 1));
        for (std::int32_t r = 0; r < n; ++r) {
            matrRow(r, n + 1, row);
            cells.insert(cells.end(), row.begin(), row.begin() + (n + 1));
        }
        return cells;
    });
    connect(this, &TForm1::recordChanged, steps_, &SolutionSteps::refresh);
    // Any text of Matr, shown or hidden, is part of the system the views measure against.
    connect(&Matr->cells(), &StringGridModel::textsChanged, this, &TForm1::recordChanged);
    connect(steps_, &SolutionSteps::windowMade, this, &TForm1::addCheckPage);
    connect(this, &TForm1::closed, steps_, &SolutionSteps::closeWindow);
    createEntryButtons();

    // For a window, move() places the outer corner. The outer size needs the
    // frame, which only the window manager knows once the window is up.
    const QRect outer = outerRectOnScreen();
    move(outer.topLeft());
    resize(outer.size());

    Matr->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::createControls() {
    QWidget *const form = canvas_;
    const QFont labelFont = palatinoFont(13, false, false, true);
    const QFont headingFont = palatinoFont(16, false, true, true);

    // In the order the window creates them: later ones lie on top.
    Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("Количество переменных"), {64, 328}, labelFont, form);
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Исходная матрица"), {24, 16}, headingFont, form);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Треугольная матрица"), {296, 16}, headingFont, form);
    Label4 = makeLabel(QStringLiteral("Label4"), QStringLiteral("Результат"), {552, 16}, headingFont, form);

    Matr = new TStringGrid(form);
    Matr->setObjectName(QStringLiteral("Matr"));
    Matr->setGeometry(16, 40, 257, 289);
    Matr->setEditable(true);
    Matr->setSingleBorder(true);
    Matr->setPasteLimits(kPasteLimits);

    Button2 = makeButton(QStringLiteral("Button2"), QStringLiteral("Установить"), {176, 368, 121, 25}, form);

    BitBtn1 = makeButton(QStringLiteral("BitBtn1"), QStringLiteral("Выход"), {176, 392, 121, 25}, form);
    BitBtn1->setIcon(closeGlyph());
    BitBtn1->setIconSize(QSize(kCloseGlyphSize, kCloseGlyphSize));

    Edit1 = new TEdit(form);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    QPalette editPalette = Edit1->palette();
    editPalette.setColor(QPalette::Base, kWindowColour);
    Edit1->setPalette(editPalette);
    // The field's height follows its font: a line and 8 px of border.
    Edit1->setGeometry(216, 328, 121, QFontMetrics(Edit1->font()).height() + 8);

    GroupBox1 = new TGroupBox(QStringLiteral("Метод Гаусса"), form);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(24, 360, 145, 105);
    Button3 = makeButton(QStringLiteral("Button3"), QStringLiteral("Прямой ход"), {16, 16, 105, 25}, GroupBox1);
    Button4 = makeButton(QStringLiteral("Button4"), QStringLiteral("Обратный ход"), {16, 56, 105, 25}, GroupBox1);

    StringGrid1 = new TStringGrid(form);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(296, 40, 241, 289);
    StringGrid1->setEditable(false);
    StringGrid1->setSingleBorder(false);

    Memo1 = new QPlainTextEdit(form);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(552, 40, 145, 289);
    Memo1->setFont(palatinoFont(16, true, true, false));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both bars always, also while the box is empty.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // WinPanel is the classic 2-pixel sunken edge, whatever the style.
    Memo1->setFrameShape(QFrame::WinPanel);
    Memo1->setFrameShadow(QFrame::Sunken);
    Memo1->setTabChangesFocus(true);
    // Qt's own text menu, with «Ход решения…» and «Проверка…» added.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        QMenu *menu = createMemo1Menu(pos);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Memo1->viewport()->mapToGlobal(pos));
    });

    setHint(Matr, QStringLiteral("Введите сюда нужную Вам матрицу, предварительно установив её размер"));
    setHint(Button2, QStringLiteral("нажмите эту кнопку, чтобы установить размер матрицы"));
    setHint(Edit1, QStringLiteral("Здесь Вы можете установить размер матрицы, подтвердив его кнопкой установить"));
    setHint(StringGrid1, QStringLiteral("Здесь вы видите треугольную матрицу"));
    setHint(Memo1, QStringLiteral("Конечный результат"));
    showCutLinesWhole(*Memo1);

    // Screen readers announce each control by the caption beside it (buttons
    // and the group by their own captions); the buddies tie the captions to
    // their controls as labels. No caption has an accelerator character, so
    // the buddies add no shortcut.
    nameAfterLabel(Matr, Label2);
    nameAfterLabel(StringGrid1, Label3);
    nameAfterLabel(Edit1, Label1);
    nameAfterLabel(Memo1, Label4);

    QWidget::setTabOrder(Matr, Button2);
    QWidget::setTabOrder(Button2, BitBtn1);
    QWidget::setTabOrder(BitBtn1, Edit1);
    QWidget::setTabOrder(Edit1, Button3);
    QWidget::setTabOrder(Button3, Button4);
    QWidget::setTabOrder(Button4, StringGrid1);
    QWidget::setTabOrder(StringGrid1, Memo1);

    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    // A block larger than the grid: one press of "Установить" shows all of it,
    // its last row and its last column (the free terms' column is n + 1), and
    // never fewer rows than are shown now.
    connect(Matr, &TStringGrid::pasteReachesBeyond, this, [this](QSize reach) {
        // An opened file sets the size itself, to its own system.
        if (!openingFile_.isEmpty()) {
            openedReach_ = reach;
            return;
        }
        Matr->addToPasteUndo([edit = QPointer<QLineEdit>(Edit1), text = Edit1->text()] {
            if (edit) edit->setText(text);
        });
        Edit1->setText(QString::number(std::max({Matr->rowCount(), reach.height(), reach.width() - 1})));
        Edit1->selectAll();
    });
    // The box comes later: a refused drop shows it after the drag has ended.
    // Its text now, while it is known whether a file is being opened.
    connect(Matr, &TStringGrid::pasteRefused, this, [this](PasteRefusal why, QSize size, PasteSource source) {
        QTimer::singleShot(0, this,
                           [this, text = pasteRefusalText(why, size, source, openingFile_, Matr->pasteLimits())] {
                               reportFailure(this, text);
                           });
    });
    connect(Matr, &TStringGrid::pasteChangedDecimalMark, this,
            [this](QChar from, QChar to, PasteSource source) { showOpenNote(pasteMarkNote(from, to, source)); });
    connect(Matr, &TStringGrid::dropBroughtNoText, this,
            [this] { QTimer::singleShot(0, this, [this] { reportFailure(this, kDropBroughtNoText); }); });
    createFileActions();
}

void TForm1::createFileActions() {
    const QStringList filters{QStringLiteral("Текстовые файлы (*.txt *.csv *.tsv)"), QStringLiteral("Все файлы (*)")};
    openFileAction = new QAction(QIcon::fromTheme(QStringLiteral("document-open")), QStringLiteral("Открыть…"), this);
    openFileAction->setObjectName(QStringLiteral("openFileAction"));
    connect(openFileAction, &QAction::triggered, this, [this, filters] {
        const FileChoice choice = chooseFile(this, {false, QStringLiteral("Открыть систему"), QString(), filters});
        if (!choice.path.isEmpty()) openSystemFile(choice.path);
    });
    saveSystemAction =
        new QAction(QIcon::fromTheme(QStringLiteral("document-save-as")), QStringLiteral("Сохранить систему…"), this);
    saveSystemAction->setObjectName(QStringLiteral("saveSystemAction"));
    connect(saveSystemAction, &QAction::triggered, this, [this, filters] {
        const FileChoice choice =
            chooseFile(this, {true, QStringLiteral("Сохранить систему"), QStringLiteral("система.txt"), filters});
        if (!choice.path.isEmpty()) saveSystemFile(choice.path);
    });
    Matr->addContextAction(openFileAction);
    Matr->addContextAction(saveSystemAction);
    // Queued, as refusals are: a box is shown after the drag has ended.
    connect(Matr, &TStringGrid::fileDropped, this, &TForm1::openSystemFile, Qt::QueuedConnection);
}

void TForm1::createEntryButtons() {
    // Keys the described window gives no meaning; each reaches its action
    // anywhere in the window, as F7 does.
    const auto keyed = [this](QAction *action, const QKeySequence &key) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);
    };
    checkAction = new QAction(QStringLiteral("Проверка…"), this);
    checkAction->setObjectName(QStringLiteral("checkAction"));
    checkAction->setToolTip(QStringLiteral("Точное решение системы рядом с выведенными числами"));
    connect(checkAction, &QAction::triggered, this, &TForm1::showCheck);
    keyed(checkAction, QKeySequence(Qt::Key_F8));
    keyed(openFileAction, QKeySequence(Qt::CTRL | Qt::Key_O));
    keyed(saveSystemAction, QKeySequence(Qt::CTRL | Qt::Key_S));
    helpAction = new QAction(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("Справка"), this);
    helpAction->setObjectName(QStringLiteral("helpAction"));
    connect(helpAction, &QAction::triggered, this, &TForm1::showHelp);
    keyed(helpAction, QKeySequence(Qt::Key_F1));
    // F1 in «Ход решения» too, where it opens the guide at that window's section.
    connect(steps_, &SolutionSteps::windowMade, this, [this](StepsWindow *window) { window->addAction(helpAction); });
    connect(this, &TForm1::closed, this, [this] {
        if (help_) help_->close();
    });

    // Right of GroupBox1 and the buttons beside it, in two rows: what shows
    // the result, then the files. The rows keep to Button2's and Button4's
    // lines, inside the controls' extent, so that the window scrolls exactly
    // as before.
    struct Entry {
        QPushButton **button;
        const char *name;
        QAction *action;
        QString caption, hint;
        QRect geometry;
    };
    const Entry entries[] = {
        {&stepsButton,
         "stepsButton",
         steps_->action(),
         QStringLiteral("Ход решения…"),
         QStringLiteral("Каждый шаг прямого и обратного хода с матрицей после него (F7)"),
         {312, 368, 121, 25}},
        {&checkButton,
         "checkButton",
         checkAction,
         QStringLiteral("Проверка…"),
         QStringLiteral("Точное решение системы рядом с выведенными числами: сколько цифр верны (F8)"),
         {439, 368, 147, 25}},
        {&helpButton,
         "helpButton",
         helpAction,
         QStringLiteral("Справка"),
         QStringLiteral("Как работать с программой (F1)"),
         {592, 368, 105, 25}},
        {&openButton,
         "openButton",
         openFileAction,
         QStringLiteral("Открыть…"),
         QStringLiteral("Открыть систему из текстового файла в исходную матрицу (Ctrl+O)"),
         {312, 416, 121, 25}},
        {&saveButton,
         "saveButton",
         saveSystemAction,
         QStringLiteral("Сохранить систему…"),
         QStringLiteral("Сохранить исходную матрицу в текстовый файл (Ctrl+S)"),
         {439, 416, 147, 25}},
    };
    for (const Entry &entry : entries) {
        auto *button = new QPushButton(entry.caption, canvas_);
        button->setObjectName(QLatin1String(entry.name));
        button->setGeometry(entry.geometry);
        // Not in the described tab cycle; a click leaves the focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setAccessibleName(entry.caption);
        setHint(button, entry.hint);
        connect(button, &QPushButton::clicked, entry.action, &QAction::trigger);
        *entry.button = button;
    }

    Memo1->installEventFilter(this);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+F10 arrives on X11 as a plain key; the Menu key as a menu request, at the caret.
        if (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            const QPoint caret = Memo1->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, caret, Memo1->mapToGlobal(caret));
            QCoreApplication::sendEvent(Memo1, &request);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showHelp() {
    // Asked for from «Ход решения»: the section on its page.
    QString section;
    if (StepsWindow *steps = steps_->window(); steps && steps->isActiveWindow())
        section = steps->pages()->currentWidget() == checkPage_ ? QStringLiteral("check") : QStringLiteral("steps");
    if (!help_) {
        help_ = new HelpWindow(this);
        help_->placeNear(this);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
    if (!section.isEmpty()) help_->showSection(section);
}

HelpWindow *TForm1::helpWindow() const { return help_; }

void TForm1::openSystemFile(const QString &path) {
    const SystemFile file = readSystemFile(path, decimalSeparator());
    if (!file.error.isEmpty()) {
        reportFailure(this, file.error);
        return;
    }
    // The whole n x (n + 1) area of the file's system is set, so that no
    // earlier system's number is left where the file has no cell.
    std::vector<std::vector<std::string_view>> rows =
        openedRows(file.cells, std::min(Matr->pasteLimits().rows, Matr->pasteLimits().cols - 1));
    openingFile_ = shownFileName(path);
    openedReach_.reset();
    const bool pasted = Matr->pasteCells(std::move(rows), QPoint(0, 0));
    openingFile_.clear();
    if (!pasted) return;
    // A block inside the grid is selected whole, from the top-left cell.
    QSize block = openedReach_.value_or(QSize(1, 1));
    if (!openedReach_) {
        for (const QItemSelectionRange &range : Matr->selectionModel()->selection())
            block = block.expandedTo(QSize(range.right() + 1, range.bottom() + 1));
    }
    // All of the block shows: its rows, and its columns but the free terms'.
    setOpenedSize(std::max(block.height(), block.width() - 1));
    showOpenNote(file.note);
}

void TForm1::showOpenNote(const QString &note) {
    openNote_ = note;
    if (note.isEmpty()) {
        if (noteTip_) noteTip_->hideNote();
        return;
    }
    // A hint, not a box: the file opened as meant, and nothing waits for an
    // answer. Above the grid, over its caption, so that every cell stays in view.
    if (!noteTip_) noteTip_ = new NoteTip(Matr);
    noteTip_->showNote(note, QPoint(0, 0), 10000);
}

void TForm1::setOpenedSize(int n) {
    // Someone who opened a file meant its system: the size command runs as
    // «Установить» would, and the open's undo runs it again with the earlier
    // n. The grids' counts follow n alone, so that brings them back too.
    Matr->addToPasteUndo([this, edit = Edit1->text(), earlier = VarCount] {
        Edit1->setText(QString::number(earlier));
        Button2Click();
        Edit1->setText(edit);
    });
    Edit1->setText(QString::number(n));
    Button2Click();
}

void TForm1::saveSystemFile(const QString &path) {
    QString error;
    const QString text = gridFileText(*Matr, &error);
    if (error.isEmpty()) error = writeTextFile(path, text);
    if (!error.isEmpty()) reportFailure(this, error);
}

void TForm1::Button2Click() {
    record_.sizeStarts();
    runHandler(this, [this] { gauss::Button2Click(*this); });
    // The n is part of the system.
    emit recordChanged();
}

void TForm1::Button3Click() {
    failedCell_.reset();
    PassCapture &capture = record_.forwardStarts(systemStamp());
    bool completed = false;
    runHandler(this, [this, &capture, &completed] {
        gauss::Button3Click(*this, capture);
        completed = true;
    });
    record_.forwardEnds(completed);
    emit recordChanged();
    // The error box has closed: the cell it spoke of is where the user goes next.
    if (const std::optional<QPoint> cell = std::exchange(failedCell_, std::nullopt)) {
        Matr->setCurrentCell(cell->x(), cell->y());
        Matr->scrollTo(Matr->currentIndex());
        Matr->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::matrCellFailed(int col, int row) { failedCell_ = QPoint(col, row); }

void TForm1::Button4Click() {
    const SystemStamp now = systemStamp();
    StepListener &listener = record_.backStarts(now.n, now.separator);
    bool completed = false;
    runHandler(this, [this, &listener, &completed] {
        gauss::Button4Click(*this, listener);
        completed = true;
    });
    record_.backEnds(completed);
    emit recordChanged();
}

std::string TForm1::edit1Text() const { return Edit1->text().toStdString(); }

void TForm1::setMatrColCount(std::int32_t count) { Matr->setColCount(count); }

void TForm1::setMatrRowCount(std::int32_t count) { Matr->setRowCount(count); }

void TForm1::setStringGrid1ColCount(std::int32_t count) { StringGrid1->setColCount(count); }

void TForm1::setStringGrid1RowCount(std::int32_t count) { StringGrid1->setRowCount(count); }

std::string TForm1::matrCell(int col, int row) const { return Matr->cell(col, row).toStdString(); }

void TForm1::setStringGrid1Cell(int col, int row, const std::string &text) {
    StringGrid1->setCell(col, row, QString::fromStdString(text));
}

void TForm1::matrRow(int row, int count, std::vector<std::string> &texts) const {
    if (texts.size() < std::size_t(count)) texts.resize(std::size_t(count));
    const StringGridModel &cells = Matr->cells();
    const std::span<const QString> stored = cells.rowTexts(row);
    for (int c = 0; c < count; ++c)
        assignUtf8(texts[std::size_t(c)],
                   std::size_t(c) < stored.size() ? stored[std::size_t(c)] : cells.cellText(c, row));
}

void TForm1::setStringGrid1Row(int row, std::span<const std::string_view> texts) {
    StringGrid1->cells().setRowTexts(row, texts);
}

void TForm1::appendMemo1Line(const std::string &line) { appendMemoLine(*Memo1, QString::fromStdString(line)); }

void TForm1::showZeroDiagonalBox() {
    // The program is ending: a pass still running finishes without asking anyone.
    if (hasClosed_) return;

    // Owned by no window and modal to none: the main window takes input while
    // the pass waits here, and a command started from it runs to its end.
    TMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kZeroDiagonalCaption), QString::fromUtf8(kZeroDiagonalText),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::NonModal);
    // The pass waits here: the views say so while the box is up.
    emit recordChanged();
    QEventLoop wait;
    connect(&box, &QDialog::finished, &wait, &QEventLoop::quit);
    openBoxes_.append(&box);
    box.show();
    wait.exec();
    openBoxes_.removeAll(&box);
}

bool TForm1::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::LocaleChange:
        // The separator follows the locale; start-up changes it when this event
        // has reached the application, after this window.
        QTimer::singleShot(0, this, &TForm1::recordChanged);
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        fitOuterSize();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm1::fitOuterSize() {
    if (outerSizeFitted_ || windowState() != Qt::WindowNoState || !windowHandle()) return;
    const QMargins frame = windowHandle()->frameMargins();
    // Without a window manager there is no frame, and the client area keeps the outer size.
    if (frame.isNull()) return;
    outerSizeFitted_ = true;
    const QRect outer = outerRectOnScreen();
    move(outer.topLeft());
    resize(outer.size().shrunkBy(frame));
}

void TForm1::closeEvent(QCloseEvent *event) {
    // Closing the main window ends the program: zero-diagonal boxes still
    // waiting go with it, and start-up ends the loops on closed(), the nested
    // ones too, so that a pass finishing after the close shows nothing that
    // waits for the user.
    hasClosed_ = true;
    // A check still running stops at once.
    if (checkPage_) checkPage_->cancel();
    for (const QPointer<QMessageBox> &box : std::as_const(openBoxes_)) {
        if (box) box->done(QMessageBox::Ok);
    }
    event->accept();
    emit closed();
}

// «Проверка»: the system and the printed unknowns the main window hands to
// the check, and what the check is measured against.

namespace {

// The n the passes would use now, within the matrix.
std::int32_t checkedVarCount() { return std::clamp<std::int32_t>(VarCount, 0, kMaxVarCount); }

} // namespace

SystemStamp TForm1::systemStamp() const {
    // The texts by their change count, which costs nothing per pass however large the matrix.
    return SystemStamp{Matr->cells().generation(), checkedVarCount(), decimalSeparator()};
}

QMenu *TForm1::createMemo1Menu(QPoint pos) {
    QMenu *menu = Memo1->createStandardContextMenu(pos);
    menu->addSeparator();
    menu->addAction(steps_->action());
    menu->addAction(checkAction);
    return menu;
}

CheckPage *TForm1::checkPage() const { return checkPage_; }

void TForm1::addCheckPage(StepsWindow *window) {
    auto *page = new CheckPage;
    window->addPage(page, QStringLiteral("Проверка"));
    checkPage_ = page;
    connect(page, &CheckPage::againRequested, this, &TForm1::showCheck);
    // Due while the page is in view: checked where it is, the window left where it is.
    connect(page, &CheckPage::recheckDue, this, &TForm1::startCheck);
    // Nobody sees the result of a closed window: its check stops.
    connect(window, &StepsWindow::closing, page, &CheckPage::cancel);
    connect(this, &TForm1::recordChanged, page, [this, page] { page->systemNow({record_.serial(), systemStamp()}); });
    // The check sets the run chosen in «Ход решения» beside the program's own.
    const auto chosen = [page](const LabChoice &choice) {
        page->setLabChoice(choice == LabChoice{} ? std::nullopt : std::optional<LabChoice>(choice));
    };
    chosen(steps_->choice());
    connect(steps_, &SolutionSteps::choiceChanged, page, chosen);
}

TypedSystem TForm1::typedSystem() const {
    const std::int32_t n = checkedVarCount();
    TypedSystem system;
    system.n = n;
    system.separator = decimalSeparator();
    // References to the grid's texts, a few milliseconds at the largest size
    // however long they are: the worker reads them.
    system.cells.reserve(std::size_t(n) * std::size_t(n + 1));
    const StringGridModel &cells = Matr->cells();
    for (std::int32_t r = 0; r < n; ++r) {
        const std::span<const QString> stored = cells.rowTexts(r);
        for (std::int32_t c = 0; c <= n; ++c)
            system.cells.push_back(std::size_t(c) < stored.size() ? stored[std::size_t(c)] : cells.cellText(c, r));
    }
    return system;
}

void TForm1::showCheck() {
    steps_->ensureWindow();
    steps_->openPage(checkPage_);
    startCheck();
}

void TForm1::startCheck() {
    TypedSystem system = typedSystem();
    const SystemStamp now = systemStamp();
    exact::ProgramResult program = exact::programResult(record_, now);
    checkPage_->start(std::move(system), std::move(program), CheckedState{record_.serial(), now});
}

} // namespace gauss
