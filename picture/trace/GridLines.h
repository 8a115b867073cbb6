// A printed grid cut as ink (grid paper as dark as the drawing): its two
// families of evenly spaced straight lines found across the whole picture
// and made paper, except where other ink meets them.
#pragma once

#include "picture/trace/TraceTuning.h"
#include "state/TracePicture.h"

#include <functional>
#include <optional>

namespace tv {

struct GridCleaning {
    bool cancelled = false;
    int linesTakenOut = 0; // of both directions
    // The picture with the grid's lines made paper; none when no grid was
    // found (the picture is then not copied).
    std::optional<TracePicture> picture;
};

// Looks at a few rows first: a picture that no grid crosses costs those
// rows. Otherwise the lines are found by the projections of the ink along
// each direction at angles up to the tuning's turn (the angle whose
// projection is sharpest), and a family counts only when its lines are
// many and evenly spaced, and both families do. A line's ink is made
// paper across its band except where ink outside every band lies just
// beside it (the profile's line crossing it or running along it: its own
// ink stays whole there). Linear in the picture's pixels and in the lines'
// lengths times the angles tried. goOn is asked between the stages.
GridCleaning TakeOutGrid(const TracePicture& picture, const std::function<bool()>& goOn,
                         const GridTuning& tuning = DefaultGridTuning);

} // namespace tv
