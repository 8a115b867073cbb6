// Small marks touching a profile's outline — text, a speck, an arrow's head
// — cut off where they meet it: they are not part of a smooth curve.
#pragma once

#include "picture/trace/InkContours.h"
#include "picture/trace/TraceTuning.h"

#include <cstddef>
#include <vector>

namespace tv {

// The two ends of the loop's longest span (found from the point farthest
// from its centre, then the point farthest from that) and the span.
struct LoopEnds {
    std::size_t first = 0;
    std::size_t second = 0;
    double chord = 0.0;
};
LoopEnds EndsOfLoop(const std::vector<ContourPoint>& points);

// The loop's area, perimeter and box, as the contour scan gives them.
InkLoop LoopOf(std::vector<ContourPoint> points);

// A drawn line's outside with the marks joined to it from outside cut off:
// where something touches only the line's outer side its inside is clean,
// and the outside there is the inside carried out by the line's width on
// either side of the mark. Its ends (the tail's single stroke) stay as
// they are.
struct LineMarks {
    std::vector<ContourPoint> points; // the outside as cut, when cut > 0
    int cut = 0;
    // Something touches the line over more than a short neck (a line
    // running along it), or the inside is not clean across a mark: no cut.
    bool alongLine = false;
    bool insideNotClean = false;
    // The share of the outside where nothing touches it that lies the
    // line's width from its inside: near 1 for a pen or a print, less for a
    // pencil's uneven line.
    double evenShare = 0.0;
    // Stretches of the outside where something touches it, its ends aside.
    int touchedRuns = 0;
};
// With cutThem false it only looks for a line along it (and how even it is).
LineMarks CutMarksOffLine(const std::vector<ContourPoint>& outside, const std::vector<ContourPoint>& inside,
                          double lineWidth, bool cutThem, const TraceTuning& tuning = DefaultTraceTuning);

// A filled shape's boundary with each small bump of ink joined to it at a
// short neck replaced by a curve carried on smoothly from both sides of the
// neck (points: the boundary as it was when none was cut).
struct ShapeMarks {
    std::vector<ContourPoint> points;
    int cut = 0;
    // A sharp inward corner is left: where something not cut off meets the
    // outline (or a spar notch).
    bool cornerLeft = false;
    // A slit of paper is left: a line joined along the outline at a
    // shallow angle, the paper between them narrowing to nothing.
    bool slitLeft = false;
    // A spike is left away from the shape's ends: the end of a thin line
    // joined to it (a profile turns that sharply only at its tail).
    bool spikeLeft = false;
    // Two of those corners hold a bump of ink between them: a mark standing
    // on the outline on a neck too wide to cut.
    bool markLeft = false;
};
ShapeMarks CutMarksOffShape(const std::vector<ContourPoint>& boundary, const TraceTuning& tuning = DefaultTraceTuning);

} // namespace tv
