// Straightening a photographed page: the sheet of paper found in the photo and mapped to a rectangle of its proportions.
#pragma once

#include "picture/GreyImage.h"
#include "picture/trace/OutlineTracer.h"

#include <array>
#include <optional>

namespace tv {

// The four corners of a page in picture pixels (a pixel's centre at +0.5),
// as seen: top left, top right, bottom right, bottom left.
struct PageQuad {
    std::array<PicturePoint, 4> corners;
};

// The largest bright quadrilateral of the photo: the sheet of paper on a
// darker ground, each side found to a fraction of a pixel (the steepest step
// of the grey across it, on a line fitted through some sixty points of it).
// nullopt unless it is found with confidence: a bright region of at least a
// sixth of the photo, within the photo (a page whose edge is cut off by the
// frame is not found), filling its quadrilateral, with a clear step along
// most of each side and straight sides. A photo without a page edge (a scan,
// a cut-out drawing) is never taken for a page. Linear in the pixels: the
// search runs on a copy of at most 1000 pixels a side.
std::optional<PageQuad> FindPage(const GreyImage& photo);

// Four corners in any order put as seen (top left first, clockwise); nullopt
// when they do not make a convex quadrilateral.
std::optional<PageQuad> OrderCorners(std::array<PicturePoint, 4> corners);

enum class PaperShape { A4, Letter, Own };

struct StraightenedPage {
    GreyImage grey;
    PaperShape paper = PaperShape::Own;
};

// The paper a quadrilateral shows: A4 (1 : 1.414) or Letter (1 : 1.294) when
// its sides' proportion is near one of them (a keystone of up to some 10 %
// stays near), else its own. aspect gets the proportion used, long side
// over short.
PaperShape PaperOf(const PageQuad& quad, double& aspect);

// The page inside quad mapped by the homography onto a rectangle of its
// paper's proportions, at the resolution of its longer sides, each pixel
// read on a cubic through the photo's sixteen nearest; a border of a few
// pixels is left out so that no ground shows at the edges. nullopt when the
// quadrilateral is degenerate or the result would pass the picture limits,
// and when progress returns false: it is asked after every row with the
// share done (a row of the largest picture takes a few milliseconds), so a
// cancel stops the work at once.
// paper, when given, is the paper to map to instead of the one PaperOf
// sees (Own: the quadrilateral's own proportions).
std::optional<StraightenedPage> StraightenPage(const GreyImage& photo, const PageQuad& quad,
                                               const TraceProgress& progress = {},
                                               std::optional<PaperShape> paper = std::nullopt);

} // namespace tv
