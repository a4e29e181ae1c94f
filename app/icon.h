// The program's icon: the same pictures the menu entry installs, built into
// the program so that the title bar and the taskbar show them too.
#ifndef GAUSS_APP_ICON_H
#define GAUSS_APP_ICON_H

#include <QIcon>

namespace gauss {

// Every size drawn for the desktop, 16 to 256 pixels.
QIcon applicationIcon();

} // namespace gauss

#endif // GAUSS_APP_ICON_H
