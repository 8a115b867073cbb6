// An 8-bit grey picture and the evening-out of its paper before the threshold.
#pragma once

#include "core/GreyImage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tv {

using GreyHistogram = std::array<std::uint64_t, 256>;

GreyHistogram HistogramOf(const GreyImage& image);

// Divides each pixel by the paper's brightness around it and scales the
// quotient to 255, so that uneven light (a photo's vignette, a shadow) leaves
// the paper near white and the ink as dark as its contrast with the paper.
// The paper's brightness is a bright percentile over cells much wider than
// any line, interpolated between cell centres; a cell that ink fills (inside
// a filled rib or a solid print, however large) takes the paper of the paper
// cells round it, so that filled shapes stay ink. A picture whose pixels are
// not width x height bytes gives no pixels.
GreyImage EvenOutPaper(const GreyImage& image);

// The same over the picture's own pixels, for a picture too large to copy;
// with histogram, also the histogram of the result (HistogramOf's, counted
// in the same pass).
void EvenOutPaperInPlace(GreyImage& image, GreyHistogram* histogram = nullptr);

// Otsu's method: the level k that best splits the histogram into the
// classes 0..k and k+1..255 (largest between-class variance); where empty
// levels make several k give that same split, the middle one. Pixels at or
// below k are ink. A histogram of one level v gives v - 1 (no ink) or 0 when
// v is 0; an empty one gives 127.
int OtsuThreshold(const GreyHistogram& histogram);

// The picture command's automatic threshold on an evened-out histogram:
// Otsu's, but never inside the paper's own grain, at most the paper's level
// (its fullest grey above the median) less six times its spread (from the
// half height of its dark side). Where the ink is a tiny share of the page
// (a thin line on a noisy photo) Otsu alone splits the grain; elsewhere it
// is Otsu's. A grain floor below 0 leaves Otsu's.
int AutomaticThreshold(const GreyHistogram& histogram);

} // namespace tv
