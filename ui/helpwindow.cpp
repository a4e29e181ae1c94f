/*
 * Shows the program's guide in a separate window with a find bar below the text, hidden until it
 * is asked for. The arrow buttons, the F3 shortcuts and Enter in the find field go through
 * findNext(), which steps off the current match and then calls find(); typing calls find()
 * directly. The browser's text cursor carries the search position from one call to the next, and a
 * hit is left there as its selection. Placing the window is a separate step for the caller, who
 * passes the window to stand beside.
 */
#include "ui/helpwindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The guide's resources live in a static library: they are registered by hand.
static void initHelpResources() { Q_INIT_RESOURCE(help); }

namespace gauss {

namespace {

// A desktop's usual step for a program's second window.
constexpr int kCascade = 48;

// These buttons show an arrow or an icon and no text, so the hint is also the name a screen reader
// speaks. The parent owns the button.
QToolButton *barButton(QWidget *parent, const char *name, const QString &hint) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoRaise(true);
    return button;
}

// Qt presents a plain QWidget as a client area; to a screen reader this is a
// window of its own.
QAccessibleInterface *accessibleHelpWindow(const QString &className, QObject *object) {
    // The meta-object's name includes the namespace, so it is taken from the class instead of
    // being typed out. For other classes the null result lets Qt go on to its other factories.
    if (className == QLatin1String(HelpWindow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

HelpWindow::HelpWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
    // Must come before setSource(): until the resources are registered, the guide's qrc address
    // leads to nothing.
    initHelpResources();
    // A static local is initialised once, so further windows do not install the factory again; the
    // comma expression only gives it a value to hold.
    static const bool accessibleInstalled = (QAccessible::installFactory(accessibleHelpWindow), true);
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Справка"));
    // Qt leaves this window out when it decides whether the last window has closed, so an open
    // guide does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Справка"));
    // Links to other schemes go to the desktop's handler; qrc links still open in this browser.
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl(QString::fromLatin1(kHelpSource)));

    findBar_ = new QWidget(this);
    findBar_->setObjectName(QStringLiteral("findBar"));
    auto *bar = new QHBoxLayout(findBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Найти:"), findBar_);
    findField_ = new QLineEdit(findBar_);
    findField_->setObjectName(QStringLiteral("findField"));
    findField_->setAccessibleName(QStringLiteral("Найти"));
    findField_->setClearButtonEnabled(true);
    label->setBuddy(findField_);
    QToolButton *previous = barButton(findBar_, "findPrevious", QStringLiteral("Предыдущее совпадение (Shift+F3)"));
    previous->setArrowType(Qt::UpArrow);
    QToolButton *next = barButton(findBar_, "findNext", QStringLiteral("Следующее совпадение (F3)"));
    next->setArrowType(Qt::DownArrow);
    findStatus_ = new QLabel(findBar_);
    findStatus_->setObjectName(QStringLiteral("findStatus"));
    // The word comes from Qt's own translations and stays English where none is loaded.
    QToolButton *close = barButton(findBar_, "findClose", QCoreApplication::translate("QPlatformTheme", "Close"));
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    bar->addWidget(label);
    bar->addWidget(findField_, 1);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(findStatus_);
    bar->addWidget(close);
    findBar_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(browser_, 1);
    layout->addWidget(findBar_);

    connect(previous, &QToolButton::clicked, this, [this] { findNext(true); });
    connect(next, &QToolButton::clicked, this, [this] { findNext(false); });
    connect(close, &QToolButton::clicked, this, &HelpWindow::closeFindBar);
    // Found as it is typed, from where the last find stood.
    connect(findField_, &QLineEdit::textEdited, this, [this] { find({}, false); });
    findField_->installEventFilter(this);

    auto *findAction = new QAction(this);
    findAction->setShortcuts(QKeySequence::Find);
    connect(findAction, &QAction::triggered, this, &HelpWindow::openFindBar);
    auto *nextAction = new QAction(this);
    QList<QKeySequence> nextKeys = QKeySequence::keyBindings(QKeySequence::FindNext);
    // The standard bindings differ between platforms, while the button's hint promises F3, so it
    // is added wherever it is missing.
    if (!nextKeys.contains(QKeySequence(Qt::Key_F3))) nextKeys.prepend(QKeySequence(Qt::Key_F3));
    nextAction->setShortcuts(nextKeys);
    connect(nextAction, &QAction::triggered, this, [this] { findNext(false); });
    auto *previousAction = new QAction(this);
    QList<QKeySequence> previousKeys = QKeySequence::keyBindings(QKeySequence::FindPrevious);
    if (!previousKeys.contains(QKeySequence(Qt::SHIFT | Qt::Key_F3)))
        previousKeys.prepend(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    previousAction->setShortcuts(previousKeys);
    connect(previousAction, &QAction::triggered, this, [this] { findNext(true); });
    for (QAction *action : {findAction, nextAction, previousAction}) {
        // The keys work wherever the focus is in this window, the find field included. An action
        // answers its shortcut only once a widget holds it, hence addAction().
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

void HelpWindow::placeNear(QWidget *owner) {
    const QRect area = owner->screen()->availableGeometry();
    // resize() sets the inside and move() the frame's corner: the window
    // manager's frame, as the owner has it, must fit on the screen too, or at
    // 1024 x 768 the find bar ends below the screen's edge.
    const QSize frame = (owner->frameGeometry().size() - owner->geometry().size()).expandedTo(QSize(0, 0));
    // With 1024 x 600 available and a frame adding 2 x 30, the inside becomes 760 x 570.
    const QSize size = QSize(760, 640).boundedTo(area.size() - frame);
    QRect place(owner->frameGeometry().topLeft() + QPoint(kCascade, kCascade), size + frame);
    // QRect::right() is left + width - 1, hence the + 1: in an area 1024 wide starting at 0, a
    // place 762 wide can start at 262 at most. The size was bounded with the frame counted, so the
    // upper limit never falls below the lower one, as std::clamp requires.
    place.moveLeft(std::clamp(place.left(), area.left(), area.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), area.top(), area.bottom() + 1 - place.height()));
    resize(size);
    move(place.topLeft());
}

void HelpWindow::showSection(const QString &anchor) { browser_->scrollToAnchor(anchor); }

void HelpWindow::openFindBar() {
    findBar_->show();
    findField_->setFocus(Qt::ShortcutFocusReason);
    findField_->selectAll();
}

void HelpWindow::closeFindBar() {
    findBar_->hide();
    // An old "not found" must not greet the next opening. The field keeps its text, so F3 can
    // search for it again.
    findStatus_->clear();
    browser_->setFocus(Qt::OtherFocusReason);
}

bool HelpWindow::findNext(bool backward) {
    if (!findBar_->isVisible()) {
        // F3 before any Ctrl+F: the bar comes up, to type what to find.
        if (findField_->text().isEmpty()) {
            openFindBar();
            return false;
        }
        // Shown without taking the focus, so the reader stays in the text.
        findBar_->show();
    }
    // This is a copy: the view follows only after setTextCursor().
    QTextCursor cursor = browser_->textCursor();
    // Past the match in view: the next one, not the same again.
    if (!backward && cursor.hasSelection()) cursor.setPosition(cursor.selectionEnd());
    // For a match spanning positions 10 to 15, a forward search resumes at 15 and a backward one
    // at 10.
    if (backward && cursor.hasSelection()) cursor.setPosition(cursor.selectionStart());
    browser_->setTextCursor(cursor);
    return find(backward ? QTextDocument::FindBackward : QTextDocument::FindFlags(), true);
}

// Returns whether a match is now selected. Case is ignored, since no caller passes
// FindCaseSensitively.
bool HelpWindow::find(QTextDocument::FindFlags flags, bool again) {
    const QString text = findField_->text();
    findStatus_->clear();
    if (text.isEmpty()) return false;
    if (!again) {
        // Typing on from the start of the match, so that it grows in place.
        QTextCursor cursor = browser_->textCursor();
        // With two letters matched at 10 to 12, a third is searched for from 10; starting at 12
        // would miss the longer match there.
        cursor.setPosition(cursor.selectionStart());
        browser_->setTextCursor(cursor);
    }
    if (browser_->find(text, flags)) return true;
    // Round the end (or the beginning) once.
    QTextCursor cursor = browser_->textCursor();
    // The second search covers the whole guide, so a sole match is found again. After a miss the
    // cursor stays at this end, and the next search starts from it.
    cursor.movePosition(flags & QTextDocument::FindBackward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(cursor);
    if (browser_->find(text, flags)) return true;
    findStatus_->setText(QStringLiteral("Не найдено"));
    return false;
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == findField_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the keypad carries KeypadModifier, which would make Shift+Enter there fail the
        // comparison with Shift alone.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        // Returning true keeps the key from the field and from the window.
        case Qt::Key_Enter: findNext(modifiers == Qt::ShiftModifier); return true;
        case Qt::Key_Escape: closeFindBar(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Receives keys the focused child left unhandled. With the bar open, a first Escape hides it and a
// second closes the window.
void HelpWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (findBar_->isVisible()) closeFindBar();
        else close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace gauss
