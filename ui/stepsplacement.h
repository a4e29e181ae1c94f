// Where «Ход решения» opens: beside the main window when the screen has room,
// else where it leaves the main window's buttons, and as much of its grids as
// it can, in sight.
#ifndef GAUSS_UI_STEPSPLACEMENT_H
#define GAUSS_UI_STEPSPLACEMENT_H

#include <QRect>
#include <QSize>

namespace gauss {

// The window's outer rectangle, all in screen coordinates, frames included.
// owner: the main window; grids: the part of it to keep uncovered where the
// screen allows; buttons: the part never to cover where the screen allows;
// size: the window's outer size wanted; minimum: the smallest it may be made
// (wide enough to be of use); available: the screen's available geometry.
// Right of owner, else left of it, at full size; else offset from owner's
// corner, right of or below the grids, or above or below the buttons,
// narrowed or shortened to fit (down to minimum): of those, the one that
// covers least of the buttons, then least of the grids, then the largest.
// Always inside available when minimum fits in it.
QRect stepsWindowPlace(const QRect &owner, const QRect &grids, const QRect &buttons, QSize size, QSize minimum,
                       const QRect &available);

} // namespace gauss

#endif // GAUSS_UI_STEPSPLACEMENT_H
