// Thinning the ink to its one-pixel centre line.
#pragma once

#include "picture/InkMask.h"

namespace tv {

// Guo and Hall's two-pass parallel thinning, then the corner pixels of
// staircases removed, so that every line is one pixel wide and 8-connected.
// Each island stays one island, no hole opens or closes, a line's ends stay
// where they are (a lone pixel or a 2 x 2 square keeps one pixel), and what
// remains lies inside the ink. Thinning the result again changes nothing.
void ThinLines(InkMask& mask);

} // namespace tv
