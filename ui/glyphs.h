// The exit button's close picture, drawn by the program itself.
#ifndef GAUSS_UI_GLYPHS_H
#define GAUSS_UI_GLYPHS_H

#include <QIcon>

namespace gauss {

inline constexpr int kCloseGlyphSize = 18;

// An open door on a transparent ground, 18 x 18, with a greyed twin for the
// disabled state. Drawn afresh for each device pixel ratio, so it stays
// sharp on a dense screen instead of being blown up from 18 x 18 pixels.
QIcon closeGlyph();

} // namespace gauss

#endif // GAUSS_UI_GLYPHS_H
