// The application's title: the caption of the error box.
#ifndef GAUSS_APP_TITLE_H
#define GAUSS_APP_TITLE_H

#include <QString>

namespace gauss {

// Returns the title for an executable at path: the file name after the last
// "/", cut at its first full stop, every character but the first in lower
// case. "GAUSS.EXE" gives "Gauss", "LinSys.New.exe" gives "Linsys".
QString titleFromExecutablePath(const QString &path);

// Returns the title of this running program, from its executable's file name.
QString applicationTitle();

} // namespace gauss

#endif // GAUSS_APP_TITLE_H
