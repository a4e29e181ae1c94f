// «Справка»: the program's guide, built into it, in a window of its own with
// its table of contents and a find bar.
#ifndef GAUSS_UI_HELPWINDOW_H
#define GAUSS_UI_HELPWINDOW_H

#include <QTextDocument>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace gauss {

// Where the guide lives among the program's resources.
inline constexpr char kHelpSource[] = "qrc:/help/guide.html";

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by owner (goes with it).
    explicit HelpWindow(QWidget *owner);

    QTextBrowser *browser() const { return browser_; }
    QWidget *findBar() const { return findBar_; }
    QLineEdit *findField() const { return findField_; }
    // «Не найдено» while the last search found nothing, else empty.
    QLabel *findStatus() const { return findStatus_; }

    // Offset from owner's corner, within owner's screen.
    void placeNear(QWidget *owner);
    // Scrolls the guide to the section of the anchor, at the top.
    void showSection(const QString &anchor);

public slots:
    // Ctrl+F: the find bar, its text selected to type over.
    void openFindBar();
    // Esc in the bar: the bar goes, the text keeps the focus.
    void closeFindBar();
    // The next (backward: previous) place of the bar's text, round the end.
    bool findNext(bool backward = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape closes the find bar, else the window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // again: past the match in view; else from its start, as the text is typed.
    bool find(QTextDocument::FindFlags flags, bool again);

    QTextBrowser *browser_;
    QWidget *findBar_;
    QLineEdit *findField_;
    QLabel *findStatus_;
};

} // namespace gauss

#endif // GAUSS_UI_HELPWINDOW_H
