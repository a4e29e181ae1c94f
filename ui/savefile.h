// Files the program writes, whole or not at all: the text goes to a new
// file beside the old one, every write checked, synced to the disk, and
// only then put in the old one's place. On any failure the old file is as
// it was and the message says why.
#ifndef GAUSS_UI_SAVEFILE_H
#define GAUSS_UI_SAVEFILE_H

#include <QByteArray>
#include <QString>

#include <functional>
#include <iosfwd>

namespace gauss {

// Writes bytes to path. Returns the message of a failure, «Файл «name» не
// сохранён: reason.», or an empty string.
QString saveFile(const QString &path, const QByteArray &bytes);

// The same for a text written piece by piece into a stream, so that a long
// one is never held whole in memory.
QString saveFile(const QString &path, const std::function<void(std::ostream &)> &write);

} // namespace gauss

#endif // GAUSS_UI_SAVEFILE_H
