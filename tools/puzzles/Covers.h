// The covers of the nine fragments of a picture: face-down jigsaw pieces. Neighbouring pieces
// interlock (a knob of one fills a hole of the other), so the nine covers laid at their places
// hide the whole picture, and lifting one leaves the knobs of its neighbours standing over it.
#pragma once

#include "Canvas.h"

namespace mw::puzzles {

// A fragment is a third of the picture; its cover is larger by the knobs that reach into its
// neighbours, centred on the fragment.
inline constexpr int kFragmentSize = 180;
inline constexpr int kCoverSize = 310;

// The cover of fragment `index` (row index / 3 from the top, column index % 3), straight RGBA.
RgbaImage DrawCover(int index);

// Whether a point of the cover lies on the piece: `x`, `y` in final pixels from the cover's top
// left corner. The cover image is this shape, smoothed.
bool OnPiece(int index, double x, double y);

}  // namespace mw::puzzles
