/*
 * Sends each question for a file to one replaceable chooser, at first Qt's dialog.
 */
#include "ui/filechooser.h"

#include <QFileDialog>

#include <utility>

namespace gauss {

namespace {

FileChoice askWithDialog(QWidget *parent, const FileQuestion &question) {
    FileChoice choice;
    // Qt's dialogs expect filters parted by two semicolons.
    const QString filters = question.filters.join(QStringLiteral(";;"));
    // The dialog writes the filter picked into choice.filter; a cancelled one returns an empty
    // path.
    choice.path = question.save
                      ? QFileDialog::getSaveFileName(parent, question.title, question.name, filters, &choice.filter)
                      : QFileDialog::getOpenFileName(parent, question.title, question.name, filters, &choice.filter);
    return choice;
}

FileChooser &installedChooser() {
    static FileChooser chooser = askWithDialog;
    return chooser;
}

} // namespace

FileChoice chooseFile(QWidget *parent, const FileQuestion &question) { return installedChooser()(parent, question); }

FileChooser setFileChooser(FileChooser chooser) {
    // An empty chooser is never stored, so chooseFile can call it untested.
    return std::exchange(installedChooser(), chooser ? std::move(chooser) : FileChooser(askWithDialog));
}

} // namespace gauss
