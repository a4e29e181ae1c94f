// Where «Ход решения» opens: beside the main window when the screen has room,
// else where it leaves the main window's grids in sight.
#ifndef GAUSS_UI_STEPSPLACEMENT_H
#define GAUSS_UI_STEPSPLACEMENT_H

#include <QRect>
#include <QSize>

namespace gauss {

// The window's outer rectangle, all in screen coordinates, frames included.
// owner: the main window; grids: the part of it to keep uncovered; size: the
// window's outer size wanted; minimum: the smallest it may be made; available:
// the screen's available geometry. Right of owner, else left of it, at full
// size; else offset from owner's corner, right of or below the grids,
// narrowed or shortened to fit (down to minimum), whichever covers least of
// the grids. Always inside available when minimum fits in it.
QRect stepsWindowPlace(const QRect &owner, const QRect &grids, QSize size, QSize minimum, const QRect &available);

} // namespace gauss

#endif // GAUSS_UI_STEPSPLACEMENT_H
