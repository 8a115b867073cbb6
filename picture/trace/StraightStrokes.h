// Straight construction lines (chord and datum lines, axes, grid lines,
// leaders) found among the ink and taken out where they run beside or
// through the outline, before the tracer chooses its loop.
#pragma once

#include "picture/trace/InkContours.h"
#include "picture/trace/OutlineTracer.h"
#include "picture/trace/TraceTuning.h"

#include <functional>
#include <optional>
#include <vector>

namespace tv {

struct StrokeCleaning {
    bool cancelled = false;
    bool gaveUp = false; // more line than the tuning allows: nothing taken out
    int linesTakenOut = 0; // runs of line ink taken out
    // The boxes (picture pixels) of line taken out where it ran alone
    // between a surface beside it and another place the outline touches:
    // what comes back of a surface hidden there is a guess, and an outline
    // running through one is refused.
    struct Box {
        double minX, minY, maxX, maxY;
    };
    std::vector<Box> hiddenSurfaces;
    // The picture with the lines' ink taken out; none when nothing was.
    std::optional<TracePicture> picture;
};

// Finds long straight strokes from the straight stretches of the loops
// (TraceInkContours' on the same picture), follows each along its whole
// length on the picture and takes out, as paper, the parts that run alone
// on a line that has a free end and touches other ink; what it crosses or
// touches is kept. Linear in the loops' points and in the lines' lengths,
// which the tuning bounds; never copies the picture unless a line is taken
// out. goOn is asked now and then; false ends it with cancelled.
StrokeCleaning TakeOutStraightStrokes(const TracePicture& picture, const std::vector<InkLoop>& loops,
                                      const std::function<bool()>& goOn, const StraightStrokeTuning& tuning = {});

// Whether a stretch of the closed outline longer than `longest` px runs off
// the cleaned picture's ink and within `reach` px of line ink taken out: an
// outline closed across a gap that the taking-out made, guessing a surface
// it erased.
bool BridgedOverTakenOut(const TracePicture& original, const StrokeCleaning& cleaning,
                         const std::vector<ContourPoint>& outline, double reach, double longest);

} // namespace tv
