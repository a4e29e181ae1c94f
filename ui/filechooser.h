// The one place where the window asks the user for a file: Qt's file dialog,
// unless a test has put a chooser of its own in its place.
#ifndef GAUSS_UI_FILECHOOSER_H
#define GAUSS_UI_FILECHOOSER_H

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace gauss {

// What the dialog asks: a file to open or one to save into, under title,
// with name suggested and filters offered, the first chosen at first.
struct FileQuestion {
    bool save = false;
    QString title;
    QString name;
    QStringList filters;
};

// The user's answer: the path, empty when cancelled, and the filter chosen with it.
struct FileChoice {
    QString path;
    QString filter;
};

using FileChooser = std::function<FileChoice(QWidget *parent, const FileQuestion &question)>;

// Asks parent's user question, with the dialog or the chooser put in its place.
FileChoice chooseFile(QWidget *parent, const FileQuestion &question);

// Makes chooseFile ask chooser instead of the dialog, as tests do; an empty
// one brings the dialog back. Returns the one replaced.
FileChooser setFileChooser(FileChooser chooser);

} // namespace gauss

#endif // GAUSS_UI_FILECHOOSER_H
