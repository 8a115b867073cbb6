// Thinning the ink to its one-pixel centre line.
#pragma once

#include "picture/InkMask.h"

#include <cstdint>

namespace tv {

// Guo and Hall's two-pass parallel thinning, then the corner pixels of
// staircases removed, so that every line is one pixel wide and 8-connected.
// Each island stays one island, no hole opens or closes, a line's ends stay
// where they are (a lone pixel or a 2 x 2 square keeps one pixel), and what
// remains lies inside the ink. Thinning the result again changes nothing.
// Work and memory follow the ink's area (a few bytes a pixel of its bounding
// box). Refuses, leaving the mask as it was and returning false, ink of more
// than MaxThinnedInk pixels (no outline has that much) or a bounding box of
// 2^32 pixels or more.
bool ThinLines(InkMask& mask);

// Far more than any drawn outline, and more than a filled disc across the
// whole of a 4000 x 3000 photo.
constexpr std::uint64_t MaxThinnedInk = 16'000'000;

} // namespace tv
