// Another program's drag of text, for the X-session tests: a small window at
// the screen's top-left corner that, pressed, drags the text its argument
// names out of it as a copy, as a Qt program does. "block": a 2 x 2 system;
// a number: that many characters, rows of 999,999 sevens.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString textFor(const char *what) {
    if (std::strcmp(what, "block") == 0) return QStringLiteral("1\t2\n3\t4\n");
    const qsizetype length = std::atoll(what);
    const QString row = QString(999'999, QLatin1Char('7')) + QLatin1Char('\n');
    QString text;
    text.reserve(length + row.size());
    while (text.size() < length) text += row;
    text.truncate(length);
    return text;
}

class DragSource : public QWidget {
public:
    explicit DragSource(QString text) : text_(std::move(text)) {
        setWindowTitle(QStringLiteral("dragsource"));
        setGeometry(0, 0, 100, 100);
    }

protected:
    void mousePressEvent(QMouseEvent *) override {
        auto *mime = new QMimeData;
        mime->setText(text_);
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::fprintf(stderr, "dragsource: the drag ended with action %d\n", int(done));
    }

private:
    QString text_;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dragsource block|CHARACTERS\n");
        return 2;
    }
    DragSource source(textFor(argv[1]));
    source.show();
    return QApplication::exec();
}
