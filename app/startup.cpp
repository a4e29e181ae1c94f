#include "app/startup.h"

#include "app/errorbox.h"
#include "app/icon.h"
#include "app/title.h"
#include "numbers/errors.h"
#include "numbers/locale.h"
#include "numbers/numtext.h"
#include "ui/failure.h"
#include "ui/hintstyle.h"
#include "ui/mainwindow.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QObject>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWidget>

#include <exception>

#include <malloc.h>

namespace gauss {

namespace {

// The user may change the number format while the program runs; the next
// conversion uses the new separator.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // The filter is installed on the application, so events for other objects pass through it too.
    // Comparing with parent(), the application itself, gives one reread per change rather than one
    // per receiving object.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parent() && event->type() == QEvent::LocaleChange) updateDecimalSeparatorFromLocale();
        return QObject::eventFilter(watched, event);
    }
};

class HintHider : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            // One press can pass here several times, on its way to a window, a widget and the
            // widget's parents; once the hint is hidden, the later passes do nothing.
            if (QToolTip::isVisible()) hideHintNow();
            break;
        default:
            break;
        }
        // The base class returns false, so the press that hides a hint still reaches its target.
        return QObject::eventFilter(watched, event);
    }

private:
    static void hideHintNow() {
        // hideText() lets the tip fade for a moment; the press hides it at once.
        QToolTip::hideText();
        // QToolTip gives no access to its own widget, so it is looked up among the top-level ones
        // by window type.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowType() == Qt::ToolTip && w->isVisible()) w->hide();
        }
    }
};

// Qt presents a plain QWidget as a client area; to a screen reader the main
// window is the program's window.
QAccessibleInterface *accessibleMainWindow(const QString &className, QObject *object) {
    // Qt asks with the name of the object's class and then of its base classes, so a class derived
    // from TForm1 matches too. For other names the nullptr below lets Qt look further.
    if (className == QLatin1String(TForm1::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void installWindowSupport() {
    QFont::insertSubstitutions(QString::fromLatin1(kSansFace),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QString::fromLatin1(kPalatinoFace),
                               {QStringLiteral("P052"), QStringLiteral("URW Palladio L"),
                                QStringLiteral("TeX Gyre Pagella"), QStringLiteral("DejaVu Serif")});
    // Once, though both the program's start-up and the tests' main call this.
    static const bool accessibleMainWindowInstalled = (QAccessible::installFactory(accessibleMainWindow), true);
    Q_UNUSED(accessibleMainWindowInstalled);
}

void keepFreedBlocksForReuse() {
    // glibc gives blocks of 128 KiB and more their own mapping, and trims a
    // heap top of 128 KiB, until the first such block is freed raises both:
    // depending on when that happened, each largest paste or open paid about
    // a millisecond of page faults, one run in two. The largest block's
    // texts and cells take about 2.5 MiB at a time.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
}

void prepareApplication(QApplication &app) {
    installWindowSupport();
    // setStyle() destroys the application's previous style, so HintStyle is given a new instance
    // created from that style's name.
    QApplication::setStyle(new HintStyle(QStyleFactory::create(QApplication::style()->name())));
    QApplication::setWindowIcon(applicationIcon());
    // Desktops match the window to the installed gauss.desktop by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("gauss"));

    loadQtTranslations(app, QLocale());
    // The watcher acts on changes only, so the first reading is made here.
    updateDecimalSeparatorFromLocale();
    watchLocaleChanges(app);
    hideHintsOnPresses(app);

    // The reporter outlives this call and therefore holds its own copy of the title.
    const QString title = applicationTitle();
    setFailureReporter([title](QWidget *window, const QString &message) { showErrorBox(window, title, message); });
}

QObject *loadQtTranslations(QCoreApplication &app, const QLocale &locale) {
    auto *translator = new QTranslator(&app);
    // qt_xx is a bundle that not every language has; qtbase_xx holds the widgets' texts.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Without this the unused translator would stay a child of app until the program ends.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

QObject *watchLocaleChanges(QCoreApplication &app) {
    // The parent must be the same app the filter is installed on: eventFilter() compares the two.
    auto *watcher = new LocaleWatcher(&app);
    app.installEventFilter(watcher);
    return watcher;
}

QObject *hideHintsOnPresses(QCoreApplication &app) {
    auto *hider = new HintHider(&app);
    app.installEventFilter(hider);
    return hider;
}

int runMainWindow(const MainWindowFactory &create, const QString &file) {
    std::unique_ptr<TForm1> form;
    try {
        form = create();
    } catch (const Exception &failure) {
        showStartupFailureBox(QString::fromStdString(failure.message()));
        return 1;
    } catch (const std::exception &failure) {
        showStartupFailureBox(QString::fromUtf8(failure.what()));
        return 1;
    }
    Form1 = form.get();
    QObject::connect(form.get(), &TForm1::closed, qApp, [] { QCoreApplication::exit(0); });
    form->show();
    // A zero timer fires only once exec() is running, after show(). The lambda copies file, and
    // form as the context object drops the call if the window is gone by then.
    if (!file.isEmpty())
        QTimer::singleShot(0, form.get(), [window = form.get(), file] { window->openSystemFile(file); });
    const int code = QApplication::exec();
    // Cleared before form's destructor runs at the return, so that Form1 is not left pointing at a
    // destroyed window.
    Form1 = nullptr;
    return code;
}

} // namespace gauss
