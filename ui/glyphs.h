// Pictures drawn by the program itself: the exit button's close picture and
// the application's icon.
#ifndef GAUSS_UI_GLYPHS_H
#define GAUSS_UI_GLYPHS_H

#include <QIcon>

namespace gauss {

inline constexpr int kCloseGlyphSize = 18;

// An open door on a transparent ground, 18 x 18, with a greyed twin for the
// disabled state.
QIcon closeGlyph();

// A small matrix sheet with its diagonal marked, in several sizes.
QIcon applicationIcon();

} // namespace gauss

#endif // GAUSS_UI_GLYPHS_H
