// Straight construction lines (chord and datum lines, axes, grid lines,
// leaders) found among the ink and taken out where they run beside or
// through the outline, before the tracer chooses its loop.
#pragma once

#include "picture/trace/InkContours.h"
#include "picture/trace/OutlineTracer.h"

#include <functional>
#include <optional>
#include <vector>

namespace tv {

// The tuning of the stage, in units of the stroke's own measured width (w)
// unless a pixel unit is said.
struct StraightStrokeTuning {
    // A straight edge shorter than this many widths is not looked at: a
    // letter's stem, a tick, a short leader's end.
    double minEdgeWidths = 12.0;
    // ... and never shorter than this many pixels (a 1 px line would
    // otherwise make every short piece of a curve a line).
    double minEdgePixels = 24.0;
    // A loop longer than this many times its box's half perimeter is not
    // looked at: grain grown into one cluster (salt and pepper past 41 %
    // ink) has hundreds; a line, a letter, an outline, a grid's cell under 4.
    double grainLoopShare = 40.0;
    // How far (px) the points of a straight edge may stray from it: a
    // one-bit staircase strays half a pixel, a photo's grain a little more.
    double straightTolerance = 0.75;
    // Strokes wider than this (px) are the side of a filled shape, not a
    // drawn line (2 mm at 600 dpi is 47 px; a printed line is under 1 mm).
    double maxWidthPixels = 24.0;
    // The band taken out reaches this far (px) beyond half the width: the
    // staircase and an antialiased edge.
    double bandMargin = 0.75;
    // Ink this many widths beside the band (at least 2 px) and joined to it
    // is something the line touches or crosses; as far, the width of the
    // outline's own line beside it is measured (up to three times the
    // line's).
    double besideWidths = 3.0;
    // Past a free end, the line's path is paper for this many pixels: a gap
    // in the outline's own line (bridged up to 16 px) is not a free end.
    double clearPixels = 20.0;
    // A line is construction when it runs on, alone, this many widths (and
    // at least 6 px) past the outline's end it touched: less is the tail of
    // a straight stretch of the outline itself, whose last pixels the other
    // surface hides in the band.
    double stubWidths = 2.0;
    // A run whose ink across the band is thinner, over the half toward its
    // free end, than over the half toward what it touched, by this many
    // widths (and at least this many pixels: the half-pixel sampling, a
    // photo's grain), is a profile's thin tail thinning out (a filled cusp
    // falls from 3 to 2 px over its last 30 px at a chord of 300 px), not
    // a line: a line keeps its width to its end.
    double taperWidths = 0.25;
    double taperPixels = 0.75;
    // Past ink touching one side only (a surface tangent to a chord line at
    // a concave tail), a line that crosses something elsewhere is taken out
    // when it runs on this many widths and pixels: a straight stretch's own
    // tail hides up to some 25 px of its end in the band (a cusp closing at
    // 3 degrees on a 3 px line).
    double loneStubWidths = 10.0;
    double loneStubPixels = 30.0;
    // Where two surfaces close in on the line (a tail on a chord line), the
    // band is kept up to where their outer edges meet, extrapolated, at
    // most this many widths.
    double tipWidths = 8.0;
    // ... when ink has touched the band for at least this many widths: a
    // line crossing it touches it for about the crossing line's width.
    double closingWidths = 3.0;
    // Where the outline's line crosses the band at a shallow angle it hides
    // in it between its traces on the two sides; over at most this many
    // widths (a crossing at a third of a degree on a 3 px line) it is kept
    // on the straight path between them.
    double crossingWidths = 100.0;
    // The same where it dips into the band and out on the same side (a
    // surface tangent to the line).
    double dipWidths = 20.0;
    // The most pixels of lines followed (each up to three times, to refit
    // it): some tens of thousands on a plan with its chord, datum and
    // axis lines; a page of grid paper cut as ink holds millions, and is
    // left as it is (some tenths of a second's work, then the trace goes on).
    double mostLinePixels = 400'000.0;
    // The most straight edges looked at, for the same reason: a plan has
    // some hundreds, a page of grid paper at 600 dpi sixty thousand.
    double mostEdges = 20'000.0;
};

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

} // namespace tv
