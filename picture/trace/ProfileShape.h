// Whether a closed loop of ink looks like a profile: one loop, elongated,
// one nose and one tail, thin against its chord, smooth, a real share of the
// ink and clear of the picture's border.
#pragma once

#include "picture/trace/InkContours.h"
#include "picture/trace/TraceTuning.h"

namespace tv {

enum class ShapeVerdict {
    Profile,
    TooSmall,     // chord under the floor, or too small a share of the ink
    NotProfile,   // not elongated, two alike ends, spikes or zigzags
    AlongBorder,  // profile-like, but running along the picture's border
};

struct ProfileShape {
    ShapeVerdict verdict = ShapeVerdict::NotProfile;
    double chord = 0.0;     // pixels
    double thickness = 0.0; // the deepest section across the chord, pixels
    double tailToNose = 0.0;
    double extraTurning = 0.0; // radians beyond one turn
    double sharpestBend = 0.0; // radians, away from the ends
    double borderRun = 0.0;    // pixels along the border
};

// The loop's shape; lineWidth is the drawn line's (0 for a filled shape),
// boundaryShare the share of all the ink's boundary that the loop and its
// holes make, width and height the picture's.
ProfileShape MeasureProfileShape(const InkLoop& loop, double lineWidth, double boundaryShare, int width, int height,
                                 const TraceTuning& tuning = DefaultTraceTuning);

} // namespace tv
